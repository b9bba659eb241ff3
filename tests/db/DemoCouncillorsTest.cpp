// The câmara's councillors as the councillor window shows them are exactly
// what its December export sends, before and after a confirmation in the
// window.
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "registers/CouncillorSubsidies.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

const QString kSubsidios = QStringLiteral("SUBSIDIOVEREADORES.XML");

class DemoCouncillorsTest : public OwnDemoTest<DemoCouncillorsTest> {};

// Joins the six fields with '|' so window rows and exported records compare as plain strings;
// order matters because the lists are compared element by element.
QString line(const QString& nome, const QString& cpf, const QString& referencia,
             const QString& mensal, const QString& extra, const QString& total) {
    return QStringList{nome, cpf, referencia, mensal, extra, total}.join(u'|');
}

// Yields an empty array when the file cannot be opened, so two missing files would compare equal;
// the check on the first run's bytes below guards against that.
QByteArray bytes(const DecemberExport& run) {
    QFile f(QDir(run.out.path()).filePath(layout(kSubsidios).fileName()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(DemoCouncillorsTest, DecemberOfTheCamaraSendsTheCouncillorsTheWindowShows) {
    const PathResolver paths(demo_->ini);
    HostDb db(paths.currentDatabase());
    // Entity 2's audit code is left-padded with zeros to four characters (for example "7" becomes
    // "0007") to match the text the window shows for subCodigoEntidade.
    const QString camara = db.one(QStringLiteral("select CODAUDESP from TABEMPRESA where "
                                                 "EMPRESA = 2"))
                               .toString()
                               .rightJustified(4, u'0');
    const QDate december(db.year(), 12, 31);
    const QString data = paths.retornaCaminho(QStringLiteral("D"));

    TableEditor window(params::councillorSubsidies());
    params::openCouncillors(window, data);
    QStringList shown;
    for (qsizetype r = 0; r < window.rowCount(); ++r) {
        const auto text = [&](const char* field) {
            return window.value(r, QString::fromLatin1(field)).toString();
        };
        const QDate referencia = window.value(r, QStringLiteral("subMesAnoReferencia")).toDate();
        // Keeps only rows of that entity whose reference date falls on or before December 31 of
        // the exercise.
        if (text("subCodigoEntidade") != camara || referencia > december) continue;
        shown << line(text("subNomeVereador"), text("subCPF"),
                      referencia.toString(QStringLiteral("yyyy-MM-dd")), text("subMensal"),
                      text("subExtraordinario"), text("subTotal"));
    }
    // Expects 108 rows (9 × 12) before any comparison, so an empty window cannot match an empty
    // export.
    ASSERT_EQ(shown.size(), 9 * 12);

    const DecemberExport run(demo_->ini, QStringLiteral("02"));
    ASSERT_TRUE(run.port.started) << run.result.message;
    Parsed sent;
    FileRow listed;
    ASSERT_NO_FATAL_FAILURE(readListed(run.result, run.out.path(), kSubsidios, sent, listed));
    QStringList exported;
    for (const auto& v : sent.records)
        exported << line(v.value("subNomeVereador"), v.value("subCPF"),
                         v.value("subMesAnoReferencia"), v.value("subMensal"),
                         v.value("subExtraordinario"), v.value("subTotal"));
    // The window's row order must equal the exported record order.
    EXPECT_EQ(exported, shown);

    // The demo's file is as a confirmation leaves it: confirming sends the same.
    ScriptedPort port;
    // The confirmation must save before a second December export is compared byte for byte with
    // the first.
    ASSERT_EQ(params::confirmCouncillors(window, data, port), params::Outcome::Saved);
    const DecemberExport again(demo_->ini, QStringLiteral("02"));
    EXPECT_EQ(bytes(again), bytes(run));
    EXPECT_FALSE(bytes(run).isEmpty());
}

} // namespace
