#pragma once

#include "data/DataModule.h"
#include "db/DemoSupport.h"
#include "export/files/Catalogue.h"
#include "export/run/ExportRun.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace sigap::test {

// Keeps every message and answers Yes to the December question, as `--yes` does.
class RecordingPort : public ExportPort {
public:
    struct Shown {
        QString title, text;
    };
    QList<Shown> shown;
    bool started = false;

    void message(const QString& title, const QString& text, Icon) override {
        shown.append({title, text});
    }
    bool ask(const QString&, const QString&) override { return true; }
    void runStarted() override { started = true; }
};

// The request of an entity's run ("01", "02", ...) as the command line makes
// it: the entity item as listed, body and unit 1. Tests add their options.
inline ExportRequest entityRequest(TDM& dm, const QString& entity, int month,
                                   const QString& groups) {
    RecordingPort listing;
    ExportRequest req;
    for (const EntityItem& e : loadEntities(dm, listing).items)
        if (e.code == entity) req.entityItem = e.item;
    req.monthItem = monthItems().at(month - 1);
    req.groups = groupsOfList(groups);
    req.orgao = QStringLiteral("1");
    req.unidade = QStringLiteral("1");
    return req;
}

// The run of an entity as the command line starts it; `check` runs without
// writing.
inline ExportResult exportEntity(const QString& ini, const QString& entity, int month,
                                 const QString& groups, bool check, const QString& out,
                                 ExportPort& port) {
    TDM dm(ini);
    dm.connectCurrent();
    ExportRequest req = entityRequest(dm, entity, month, groups);
    req.outputFolder = out;
    req.check = check;
    return gerar(dm, port, req);
}

inline ExportResult exportEntity01(const QString& ini, int month, const QString& groups, bool check,
                                   const QString& out, ExportPort& port) {
    return exportEntity(ini, QStringLiteral("01"), month, groups, check, out, port);
}

// A full December export of an entity, every group, written into a folder of
// its own.
struct DecemberExport {
    DecemberExport(const QString& ini, const QString& entity)
        : result(exportEntity(ini, entity, 12, QStringLiteral("all"), false, out.path() + u'/',
                              port)) {}

    QTemporaryDir out;
    RecordingPort port;
    ExportResult result;
};

// A written file read back: its root, every element it holds, and one map of
// tag to text per record (an empty element is there with empty text).
struct Parsed {
    QString root;
    qsizetype elements = 0;
    QList<QMap<QString, QString>> records;
    QString error;

    // The values of one tag, record by record, where the record has it.
    QStringList values(const QString& tag) const {
        QStringList out;
        for (const auto& record : records)
            if (record.contains(tag)) out << record.value(tag);
        return out;
    }
};

inline Parsed parse(const QString& path) {
    Parsed p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        p.error = QStringLiteral("ausente");
        return p;
    }
    QXmlStreamReader xml(&f);
    int depth = 0;
    QString tag;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            ++p.elements;
            if (depth == 1) p.root = xml.name().toString();
            if (depth == 2) p.records.append(QMap<QString, QString>());
            if (depth == 3) {
                tag = xml.name().toString();
                p.records.last()[tag];
            }
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters() && depth == 3) {
            p.records.last()[tag] += xml.text().toString();
        }
    }
    if (xml.hasError()) p.error = xml.errorString();
    return p;
}

// No entry of the run's log names one of `files`.
inline void expectNothingLoggedFor(const ExportResult& r, const QStringList& files) {
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        EXPECT_FALSE(files.contains(r.log.text(i, "ARQUIVO")))
            << r.log.text(i, "ARQUIVO") << ": " << r.log.text(i, "DESCRICAO");
}

// The file `name` as the run wrote it into `folder`: listed, well-formed under
// its layout's root, one element per row listed. Call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void readListed(const ExportResult& r, const QString& folder, const QString& name,
                       Parsed& parsed, FileRow& listed) {
    const FileLayout& l = layout(name);
    const auto row = std::find_if(r.files.cbegin(), r.files.cend(),
                                  [&](const FileRow& f) { return f.name == name; });
    ASSERT_NE(row, r.files.cend()) << name;
    listed = *row;
    parsed = parse(QDir(folder).filePath(l.fileName()));
    ASSERT_EQ(parsed.error, QString()) << name;
    EXPECT_EQ(parsed.root, l.root) << name;
    EXPECT_EQ(QString::number(parsed.records.size()), listed.rows) << name;
}

// The run's files that must have rows, read back (see readListed): none
// logged, each written with rows and nothing to correct. Call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void readFilesWithRows(const DecemberExport& run, const QStringList& files,
                              QMap<QString, Parsed>& parsed) {
    expectNothingLoggedFor(run.result, files);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        FileRow listed;
        ASSERT_NO_FATAL_FAILURE(readListed(run.result, run.out.path(), name, parsed[name], listed));
        EXPECT_GT(parsed[name].records.size(), 0);
        EXPECT_EQ(listed.status, FileRow::Status::Generated);
    }
}

// A demo of its own for each suite that uses it: the runs that write set the
// daily lock, which the shared demo's readers must not meet.
template <class Suite> class OwnDemoTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (!demo_) demo_ = make(1);
    }

protected:
    static inline std::unique_ptr<Made> demo_;
};

} // namespace sigap::test
