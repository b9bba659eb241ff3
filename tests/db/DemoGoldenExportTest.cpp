// The December export of the clean demo, compared byte for byte with a
// reviewed export: every SIGAP file, every auxiliary record-set file the run
// leaves in the program folder and the file listing (name, rows, status) of
// four runs: the prefeitura, the consolidated remittance, the câmara and the
// prefeitura's closed balance. Work on speed must leave all of it as it was.
//
// The reviewed digests are in golden/december-export.sha256. When a change of
// the files is intended, look at the new files first (the failure names each
// one that differs), then rewrite the digests with
//
//     SIGAP_UPDATE_GOLDEN=1 ctest --test-dir build -R DemoGoldenExport
//
// and commit the digest file with the change, saying in the commit message
// which files changed and why.
#include "db/DemoExport.h"
#include "db/DemoSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

const QString kGolden = QStringLiteral(SIGAP_TESTS_DIR "/db/golden/december-export.sha256");

// The record-set files the generators leave for the checks after the run.
const QStringList kAuxiliary = {"baldesro.xml", "empro.xml", "liqro.xml", "Compliqro.xml",
                                "pagro.xml",    "pfiro.xml", "rubdes.xml"};

QString digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex()) + u' ' + QString::number(f.size());
}

const char* statusName(FileRow::Status s) {
    switch (s) {
    case FileRow::Status::Filling:
        return "filling";
    case FileRow::Status::Generated:
        return "generated";
    case FileRow::Status::WithErrors:
        return "errors";
    case FileRow::Status::NoRows:
        return "empty";
    }
    return "?";
}

// "run/what" → digest and size of a file, or the listing of a file.
using Digests = QMap<QString, QString>;

struct GoldenRun {
    const char* name;
    const char* entity;
    bool consolidada;
    bool fechado;
};

void exportRun(const QString& ini, const GoldenRun& run, Digests& out) {
    SCOPED_TRACE(run.name);
    QTemporaryDir folder;
    RecordingPort port;
    TDM dm(ini);
    dm.connectCurrent();
    ExportRequest req = entityRequest(dm, QString::fromLatin1(run.entity), 12, "all");
    req.outputFolder = folder.path() + u'/';
    req.consolidada = run.consolidada;
    req.balancoFechado = run.fechado;
    const ExportResult r = gerar(dm, port, req);
    ASSERT_EQ(r.outcome, ExportResult::Outcome::Success) << r.message;

    const QString prefix = QString::fromLatin1(run.name) + u'/';
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files))
        out[prefix + file] = digest(QDir(folder.path()).filePath(file));
    const QString programFolder = QFileInfo(ini).absolutePath();
    for (const QString& file : kAuxiliary)
        out[prefix + QStringLiteral("aux/") + file] = digest(QDir(programFolder).filePath(file));
    for (const FileRow& f : r.files)
        out[prefix + QStringLiteral("list/") + f.name] =
            f.rows + u' ' + QLatin1String(statusName(f.status));
}

Digests readGolden() {
    Digests d;
    QFile f(kGolden);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return d;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype space = line.indexOf(u' ');
        if (space > 0) d[line.left(space)] = line.mid(space + 1);
    }
    return d;
}

void writeGolden(const Digests& d) {
    QSaveFile f(kGolden);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text)) << kGolden;
    for (auto it = d.cbegin(); it != d.cend(); ++it)
        f.write((it.key() + u' ' + it.value() + u'\n').toUtf8());
    ASSERT_TRUE(f.commit()) << kGolden;
}

} // namespace

TEST(DemoGoldenExport, DecemberExportIsTheReviewedOne) {
    const auto demo = make(1);
    const GoldenRun runs[] = {
        {"prefeitura", "01", false, false},
        {"consolidada", "01", true, false},
        {"camara", "02", false, false},
        {"fechado", "01", false, true},
    };
    Digests now;
    for (const GoldenRun& run : runs)
        ASSERT_NO_FATAL_FAILURE(exportRun(demo->ini, run, now));

    if (qEnvironmentVariableIsSet("SIGAP_UPDATE_GOLDEN")) {
        writeGolden(now);
        GTEST_SKIP() << "digests rewritten in " << kGolden.toStdString();
    }
    const Digests golden = readGolden();
    ASSERT_FALSE(golden.isEmpty()) << "no reviewed digests in " << kGolden.toStdString();
    QStringList differ;
    for (auto it = golden.cbegin(); it != golden.cend(); ++it)
        if (now.value(it.key()) != it.value())
            differ << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" → ") +
                          now.value(it.key(), QStringLiteral("absent"));
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!golden.contains(it.key())) differ << it.key() + QStringLiteral(": new ") + it.value();
    EXPECT_TRUE(differ.isEmpty())
        << "The December export differs from the reviewed one:\n"
        << differ.join(u'\n').toStdString()
        << "\nWhen the change is intended, review these files and rewrite the digests with "
           "SIGAP_UPDATE_GOLDEN=1 ctest --test-dir build -R DemoGoldenExport.";
}
