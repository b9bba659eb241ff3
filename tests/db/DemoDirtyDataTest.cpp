// Host data as a careless import leaves it: control characters in names and
// histories, commitments without their date or ficha. Every file the run
// writes still parses, the problems are logged where the user can fix them,
// and the lock is not set.
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

void execute(const QString& ini, const QStringList& statements) {
    TDM dm(ini);
    dm.connectCurrent();
    db::Transaction tr(dm.Conexao);
    for (const QString& sql : statements)
        db::Query(tr, sql).execute();
    tr.commit();
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return true;
    return false;
}

// Every file of the folder parses; no value holds a character XML refuses.
void expectEveryFileClean(const QString& folder) {
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const Parsed p = parse(QDir(folder).filePath(name));
        EXPECT_EQ(p.error, QString());
        for (const auto& record : p.records)
            for (const QString& value : record)
                EXPECT_FALSE(hasControlCharacter(value)) << value;
    }
}

class DemoControlCharacters : public OwnDemoTest<DemoControlCharacters> {};

TEST_F(DemoControlCharacters, NeverReachAFile) {
    // NUL, SOH, BEL, VT, ESC and US in names, addresses, histories and codes.
    const QString dirt =
        QStringLiteral("ASCII_CHAR(1) || %1 || ASCII_CHAR(0) || ASCII_CHAR(7) || ' ' || "
                       "ASCII_CHAR(11) || ASCII_CHAR(27) || ASCII_CHAR(31)");
    const auto dirty = [&](const char* table, const char* column) {
        return QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, dirt.arg(column));
    };
    execute(demo_->ini,
            {dirty("DESFOR", "NOME"), dirty("DESFOR", "ENDER"), dirty("DESFOR", "CEPCI"),
             dirty("DESPES", "PRODU"), dirty("DESPES", "LICIT"), dirty("DESPES", "PROC"),
             dirty("DESLIQ", "PRODU"), dirty("RECEIT", "HISTO")});
    DecemberExport run(demo_->ini, QStringLiteral("01"));
    // Nothing here is a problem of the data: the run is clean.
    EXPECT_EQ(run.result.outcome, Outcome::Success)
        << (run.port.shown.isEmpty() ? QString() : run.port.shown.last().text);
    ASSERT_NO_FATAL_FAILURE(expectEveryFileClean(run.out.path()));
    // The names themselves are there, only without the control characters.
    const Parsed credores = parse(QDir(run.out.path()).filePath(QStringLiteral("Credor.xml")));
    ASSERT_FALSE(credores.records.isEmpty());
    for (const QString& nome : credores.values(QStringLiteral("creNomeCredor")))
        EXPECT_FALSE(nome.trimmed().isEmpty());
    // The auxiliary files and the log read back as well.
    const QString program = QFileInfo(demo_->ini).absolutePath();
    for (const QString& aux : {QStringLiteral("empro.xml"), QStringLiteral("liqro.xml")})
        EXPECT_NO_THROW(datapacket::load(QDir(program).filePath(aux))) << aux;
    EXPECT_NO_THROW(datapacket::load(PathResolver(demo_->ini).retornaCaminho("D") + "ERROLOG.XML"));
}

class DemoMissingDates : public OwnDemoTest<DemoMissingDates> {};

TEST_F(DemoMissingDates, AreLoggedWithTheTableAndColumnNotAStoppedRun) {
    // Two January commitments liquidated in March: one loses its date, the
    // other its ficha.
    const QString liquidatedInMarch =
        QStringLiteral("EXTRACT(MONTH FROM DATAE) = 1 AND PKEMP IN (SELECT PKEMP FROM DESLIQ "
                       "WHERE EXTRACT(MONTH FROM DATAE) = 3)");
    execute(demo_->ini,
            {QStringLiteral("UPDATE DESPES SET DATAE = NULL WHERE PKEMP = (SELECT MIN(PKEMP) FROM "
                            "DESPES WHERE %1)")
                 .arg(liquidatedInMarch),
             QStringLiteral("UPDATE DESPES SET FICHA = NULL WHERE PKEMP = (SELECT MAX(PKEMP) FROM "
                            "DESPES WHERE %1)")
                 .arg(liquidatedInMarch)});
    QTemporaryDir out;
    RecordingPort port;
    const ExportResult r =
        exportEntity01(demo_->ini, 3, QStringLiteral("negocios"), false, out.path() + u'/', port);
    EXPECT_EQ(r.outcome, Outcome::WithErrors)
        << (port.shown.isEmpty() ? QString() : port.shown.last().text);
    QStringList logged;
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        logged << r.log.text(i, "ARQUIVO") + QStringLiteral(": ") + r.log.text(i, "DESCRICAO");
    const auto hasEntry = [&](const QString& file, const QString& text) {
        return std::any_of(logged.cbegin(), logged.cend(), [&](const QString& l) {
            return l.startsWith(file + QStringLiteral(": ")) && l.contains(text);
        });
    };
    for (const char* file : {"LIQUIDACAO.XML", "COMPROVANTELIQUIDACAO.XML"})
        EXPECT_TRUE(hasEntry(file, "SEM DATA DE EMISSÃO (DESPES.DATAE VAZIA)"))
            << file << "\n"
            << logged.join('\n').toStdString();
    EXPECT_TRUE(hasEntry("BALANCETEDESPESA.XML", "DE EMPENHOS SEM FICHA (DESPES.FICHA VAZIA)"))
        << logged.join('\n');
    ASSERT_NO_FATAL_FAILURE(expectEveryFileClean(out.path()));
    // The log of the run is saved with them.
    EXPECT_EQ(
        datapacket::load(PathResolver(demo_->ini).retornaCaminho("D") + "ERROLOG.XML").rowCount(),
        r.log.rowCount());
}

} // namespace
