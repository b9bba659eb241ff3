#pragma once

#include "export/ExportRun.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>

// Runs chosen generators of the export on a test installation and reads back
// what they wrote.
namespace sigap::test {

class ListPort : public ExportPort {
public:
    QList<FileRow> rows;
    QStringList messages;
    bool stop = false;
    qint64 stopAtRow = -1; // "Cancela&r" once the current file reaches this row
    void message(const QString&, const QString& text, Icon) override { messages << text; }
    bool ask(const QString&, const QString&) override { return true; }
    bool stopRequested() const override { return stop; }
    void fileAdded(int index, const FileRow& row) override { rows.insert(index, row); }
    void fileUpdated(int index, const FileRow& row) override { rows[index] = row; }
    void fileProgress(qint64 done, qint64) override {
        if (done == stopAtRow) stop = true;
    }
};

// A log entry as the tests compare it.
struct Entry {
    QString arquivo;
    qint64 linha;
    QString descricao;
    QString resolver;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Entry& e) {
        return os << e.arquivo.toStdString() << " #" << e.linha << " [" << e.descricao.toStdString()
                  << "] [" << e.resolver.toStdString() << "]";
    }
};

inline QList<Entry> entries(const RecordSet& log) {
    QList<Entry> out;
    for (qsizetype r = 0; r < log.rowCount(); ++r)
        out.append({log.text(r, "ARQUIVO"), log.value(r, "LINHA").toInt(), log.text(r, "DESCRICAO"),
                    log.text(r, "RESOLVER")});
    return out;
}

inline QList<Entry> entriesOf(const RecordSet& log, const QString& arquivo) {
    QList<Entry> out;
    for (const Entry& e : entries(log))
        if (e.arquivo == arquivo) out.append(e);
    return out;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A reviewed SIGAP file kept next to the tests.
inline QByteArray expectedFile(const QString& name) {
    const QString dir = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath();
    const QByteArray bytes = readAll(dir + "/expected/" + name);
    EXPECT_FALSE(bytes.isEmpty()) << "missing expected file " << name.toStdString();
    return bytes;
}

class ExportHarness {
public:
    explicit ExportHarness(const QString& data) : inst(data) {
        out = inst.dir() + "/saida/";
        QDir().mkpath(out);
        req.entityItem = "01 - PREFEITURA MUNICIPAL DE TESTE";
        req.monthItem = "03 - MARÇO";
        req.orgao = "2";
        req.unidade = "1";
        req.outputFolder = out;
        // The cross-file checks have tests of their own; samples keep
        // reinforcements and auxiliary files that would stop these runs.
        req.preRunCheck = {};
        req.postRunAnalysis = {};
    }

    // Runs only the named generators; their groups are ticked.
    ExportResult run(const QStringList& generators) {
        req.generators.clear();
        req.groups = {};
        for (const QString& g : generators) {
            req.generators.insert(g, builtInGenerators().value(g));
            for (const RunStep& s : runSteps())
                if (s.generator == g) req.groups[size_t(s.group)] = true;
        }
        port = ListPort();
        return gerar(inst.dm(), port, req);
    }

    QByteArray written(const QString& root) const { return readAll(out + root + ".xml"); }
    QString programFile(const QString& name) const { return inst.dir() + "/" + name; }

    TestInstallation inst;
    QString out;
    ExportRequest req;
    ListPort port;
};

} // namespace sigap::test
