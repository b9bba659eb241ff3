// The demo of --faults as the export run meets it: each seeded fault stops the
// run (or is logged) on its own month and groups although the checks are
// global and run in a fixed order, a stop writes nothing, and the clean demo
// made with the same options passes the same combinations.
#include "data/DataModule.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/run/ExportRun.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace sigap;
using namespace sigap::test;

namespace {

using Kind = demo::Fault::Kind;
using Outcome = ExportResult::Outcome;

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

const QString kPayments = QStringLiteral(
    "Foram encontrados alguns pagamentos sem especificação do empenho!\rEntre no módulo contas, "
    "no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ "
    "empenhos\"");
const QString kRestos =
    QStringLiteral("Existem Empenhos de Restos à Pagar sem a Unidade Orçamentária do Exercício "
                   "Anterior!!!\rEntre em Parâmetros > Restos à Pagar e verifique!!!");
const QString kRevenueHeading = QStringLiteral(
    "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\rEfetue "
    "novamente no diário razão os lançamentos de rotina do periodo ! \r\r-----------------TOTAL "
    "ORÇAMENTÁRIO DE RECEITAS------------------------\rMÓDULO CONTAS           = ");
const QString kExpenseHeading = QStringLiteral(
    "Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário "
    "Razão. \rEfetue novamente no diário razão os lançamentos de rotina do periodo ! "
    "\r\r-----------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------------\rMÓDULO CONTAS  "
    "         = ");
const QString kForecastResolver =
    QStringLiteral("MÓDULO ORÇAMENTO - CRONOGRAMA - PREVISÃO DE ARRECADAÇÃO");

QString journalMessage(const QString& heading, Amount module, Amount journal) {
    return heading + module.toBrazilian(2) + QStringLiteral("\rMÓDULO DIÁRIO-SIGAP = ") +
           journal.toBrazilian(2) + QStringLiteral("\r") + QString(87, u'-');
}

class DemoFaultsTest : public DemoTest {
public:
    static void SetUpTestSuite() {
        DemoTest::SetUpTestSuite();
        if (!faulty_) faulty_ = make(1, demo::Options().seed, &faults_);
    }

protected:
    static const demo::Fault* fault(Kind kind) {
        for (const demo::Fault& f : faults_)
            if (f.kind == kind) return &f;
        return nullptr;
    }
    static QString iniOf(bool faulty) { return faulty ? faulty_->ini : demo_->ini; }
    static QString currentDatabase(bool faulty) {
        return PathResolver(iniOf(faulty)).currentDatabase();
    }

    static ExportResult run(bool faulty, int month, const QString& groups, bool check,
                            const QString& out, RecordingPort& port) {
        return exportEntity01(iniOf(faulty), month, groups, check, out, port);
    }

    static inline std::unique_ptr<Made> faulty_;
    static inline QList<demo::Fault> faults_;
};

// The stop a journal fault gives: the month's module total against the
// journal's, which lacks exactly the value of the row whose postings went.
QString journalStop(Kind kind, const demo::Fault& f, HostDb& db, int month) {
    const QDate first(db.year(), month, 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    if (kind == Kind::ExpenseJournal) {
        const Amount committed =
            db.amount("select sum(D.VADEM) from DESPES D join DESDIS F on F.FICHA = D.FICHA "
                      "where F.EXTRA = 'N' and D.TPEM in ('OR', 'GL', 'ES', 'AD') and D.VADEM > 0 "
                      "and D.DATAE between ? and ?",
                      {first, last});
        const Amount missing =
            db.amount("select VADEM from DESPES where PKEMP = ?", {f.key.toInt()});
        return journalMessage(kExpenseHeading, committed, committed - missing);
    }
    const Amount collected =
        db.amount("select sum(E.VAREC) from RECEIT E join RECDIS F on F.FICHA = E.FICHA where "
                  "F.EXTRA = 'N' and F.CODRE not like '9%' and E.DTLAN between ? and ?",
                  {first, last});
    const Amount missing = db.amount("select VAREC from RECEIT where NLANC = ?", {f.key.toInt()});
    return journalMessage(kRevenueHeading, collected, collected - missing);
}

// Month by month, the first check of the run that meets a fault; the months
// between them pass every check that does not depend on the groups.
struct Case {
    int month;
    const char* groups;
    std::optional<Kind> stop; // none: the checks let the run through
    const char* title = "";
    QString text = {}; // empty for the journal stops, whose amounts are read
};

const Case kCases[] = {
    {1, "complementares", std::nullopt},
    {1, "negocios", Kind::RestosUnit, "Atenção", kRestos},
    {2, "all", Kind::ExpenseJournal, "Atenção"},
    {3, "all", Kind::RevenueJournal, "Atenção"},
    {4, "complementares", std::nullopt},
    {9, "complementares", std::nullopt},
    {10, "all", Kind::MonthRoutine, "Geração Interrompida!!!",
     QStringLiteral("Lançamento de Rotina do Mês 10 - OUTUBRO não efetuado!!!")},
    {11, "all", Kind::UnapportionedPayment, "Atenção", kPayments},
    {12, "complementares", Kind::UnapportionedPayment, "Atenção", kPayments},
};

TEST_F(DemoFaultsTest, EachStopShowsAloneOnItsMonthAndWritesNothing) {
    HostDb db(currentDatabase(true));
    const QString errolog =
        PathResolver(faulty_->ini).retornaCaminho(QStringLiteral("D")) + "ERROLOG.XML";
    for (const Case& c : kCases) {
        SCOPED_TRACE(QStringLiteral("mês %1, grupos %2").arg(c.month).arg(c.groups).toStdString());
        if (!c.stop) {
            RecordingPort port;
            const ExportResult r = run(true, c.month, c.groups, true, {}, port);
            EXPECT_TRUE(port.started) << r.message;
            EXPECT_NE(r.outcome, Outcome::Refused) << r.message;
            continue;
        }
        const demo::Fault* f = fault(*c.stop);
        if (!f) {
            ADD_FAILURE() << "not seeded";
            continue;
        }
        const QString text = c.text.isEmpty() ? journalStop(*c.stop, *f, db, c.month) : c.text;

        // A real run, not a dry one, so that "nothing written" means something.
        const QByteArray logBefore = contentOf(errolog);
        const QString lockBefore = db.one("select TRAVADIARIO from CADCLI").toString();
        QTemporaryDir out;
        RecordingPort port;
        const ExportResult r = run(true, c.month, c.groups, false, out.path() + u'/', port);
        EXPECT_EQ(r.outcome, Outcome::Refused);
        EXPECT_EQ(port.shown.size(), 1) << r.message;
        if (!port.shown.isEmpty()) {
            EXPECT_EQ(port.shown.last().title, QString::fromUtf8(c.title));
            EXPECT_EQ(port.shown.last().text, text);
        }
        EXPECT_EQ(r.log.rowCount(), 0);
        EXPECT_TRUE(r.files.isEmpty());
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(contentOf(errolog), logBefore);
        EXPECT_EQ(db.one("select TRAVADIARIO from CADCLI").toString(), lockBefore);
    }
}

TEST_F(DemoFaultsTest, CleanDemoPassesTheSameCombinations) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(QStringLiteral("mês %1, grupos %2").arg(c.month).arg(c.groups).toStdString());
        RecordingPort port;
        const ExportResult r = run(false, c.month, c.groups, true, {}, port);
        EXPECT_EQ(r.outcome, Outcome::Success) << r.message;
        EXPECT_EQ(r.log.rowCount(), 0);
    }
    RecordingPort port;
    EXPECT_EQ(run(false, 1, "orcamento", true, {}, port).outcome, Outcome::Success);
}

// What --faults prints is what the run shows: each stop names a combination
// the cases above stop on with its own message; every kind is seeded once.
TEST_F(DemoFaultsTest, EachFaultNamesTheCombinationThatShowsIt) {
    QMap<Kind, int> seeded;
    for (const demo::Fault& f : faults_) {
        SCOPED_TRACE(f.text.toStdString());
        ++seeded[f.kind];
        if (f.kind == Kind::EntityWithoutCode || f.kind == Kind::RevenueForecast) continue;
        const auto shown = std::find_if(std::begin(kCases), std::end(kCases), [&](const Case& c) {
            return c.stop == f.kind && c.month == f.month &&
                   QString::fromUtf8(c.groups) == f.groups.join(u',');
        });
        EXPECT_NE(shown, std::end(kCases));
    }
    for (Kind k :
         {Kind::EntityWithoutCode, Kind::UnapportionedPayment, Kind::MonthRoutine,
          Kind::RevenueJournal, Kind::ExpenseJournal, Kind::RestosUnit, Kind::RevenueForecast})
        EXPECT_EQ(seeded.value(k), 1) << int(k);
}

// Group 3 alone: the difference is logged, the run goes on to its end and
// reports its files with errors.
TEST_F(DemoFaultsTest, ForecastDifferenceIsLoggedAndTheRunGoesOn) {
    const demo::Fault* f = fault(Kind::RevenueForecast);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->groups, QStringList{"orcamento"});
    HostDb db(currentDatabase(true));
    const Amount budget = db.amount("select sum(TOTOR) from RECDIS where CODRE = ?", {f->key});
    const Amount forecast = db.amount("select sum(TOTAL) from PREREC where CODRE = ?", {f->key});
    // The row of the code among the budget's codes, in code order.
    const qint64 linha = db.one("select count(distinct CODRE) from RECDIS where CODRE not like "
                                "'9%' and CODRE < ?",
                                {f->key})
                             .toInt() +
                         1;

    RecordingPort port;
    const ExportResult r = run(true, f->month, f->groups.join(u','), true, {}, port);
    EXPECT_EQ(r.outcome, Outcome::WithErrors);
    EXPECT_EQ(r.message, QStringLiteral("Existem Arquivos Gerados com Erro!"));
    QStringList logged;
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        if (r.log.text(i, "RESOLVER") == kForecastResolver)
            logged << r.log.text(i, "ARQUIVO") + u'|' + r.log.text(i, "LINHA") + u'|' +
                          r.log.text(i, "DESCRICAO");
    EXPECT_EQ(logged,
              QStringList{QStringLiteral("LOARECEITA.XML|%1|Código de receita %2 - O "
                                         "valor %3 da previsão de receita está diferente "
                                         "do valor %4 da receita orçada!!!\r verifique!!!")
                              .arg(linha)
                              .arg(f->key, forecast.toString(2, u','), budget.toString(2, u','))});
}

// The export window lists TABEMPRESA in table order and stops at the entity
// without its audit-court code: the three entities before it stay listed.
TEST_F(DemoFaultsTest, EntityListEndsAtTheEntityWithoutCode) {
    const demo::Fault* f = fault(Kind::EntityWithoutCode);
    ASSERT_NE(f, nullptr);
    const QString name = HostDb(currentDatabase(true))
                             .one("select NOME from TABEMPRESA where EMPRESA = ?", {f->key.toInt()})
                             .toString();
    ASSERT_FALSE(name.isEmpty());
    for (bool faulty : {true, false}) {
        SCOPED_TRACE(faulty);
        TDM dm(iniOf(faulty));
        dm.connectCurrent();
        RecordingPort port;
        QStringList codes;
        for (const EntityItem& e : loadEntities(dm, port).items)
            codes << e.code;
        EXPECT_EQ(codes, (QStringList{"01", "02", "03"}));
        if (!faulty) {
            EXPECT_TRUE(port.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(port.shown.size(), 1);
        EXPECT_EQ(port.shown[0].title, QStringLiteral("Atenção"));
        EXPECT_EQ(port.shown[0].text,
                  QStringLiteral("A entidade ") + name +
                      QStringLiteral(" não possui código do TCE informado em seu cadastro. \r "
                                     "Verifique em Parâmetros, Config. da Entidade!"));
    }
}

} // namespace
