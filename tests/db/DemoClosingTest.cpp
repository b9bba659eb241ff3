#include "DemoExport.h"
#include "DemoSupport.h"

#include "balance/TrialBalance.h"
#include "data/DataModule.h"

using namespace sigap;
using namespace sigap::test;

namespace {

// Accounts the closing of the exercise brings to zero: expense, revenue and
// its deductions, transfers, and the budget system.
const char* const kClosed =
    "(BALCO like '3%' or BALCO like '4%' or BALCO like '5%' or BALCO like '6%' or BALCO like '9%' "
    "or ((BALCO like '19%' or BALCO like '29%') and not BALCO like '199%' and not BALCO like "
    "'299%'))";

} // namespace

TEST_F(DemoTest, ClosingPostingsCloseTheExerciseOn31December) {
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current);
        HostDb db(databaseOf(current));
        const QDate dec31(db.year(), 12, 31);
        EXPECT_EQ(db.rows("select distinct IE from CONDIA_TCE where IE >= 32 order by IE"),
                  (QStringList{"32", "33", "34"}));
        EXPECT_EQ(
            db.rows("select SEQUENCIA from CONDIA_TCE where IE >= 32 and DATAE <> ?", {dec31}),
            QStringList());
        EXPECT_EQ(db.one("select first 1 DATAE from CONDIA_TCE where IE = 34").toDate(), dec31);
        // Before the closing the accounts had balances; after it none is left.
        EXPECT_FALSE(db.rows(QStringLiteral("select UG, BALCO from CONDIA_TCE where IE < 32 and %1 "
                                            "group by UG, BALCO having sum(DEBIT) <> sum(CREDI)")
                                 .arg(QLatin1String(kClosed)))
                         .isEmpty());
        EXPECT_EQ(db.rows(QStringLiteral("select UG, BALCO, sum(DEBIT) - sum(CREDI) from "
                                         "CONDIA_TCE where %1 group by UG, BALCO having "
                                         "sum(DEBIT) <> sum(CREDI)")
                              .arg(QLatin1String(kClosed))),
                  QStringList());
        // The finalisation inscribes the year's unpaid commitments.
        EXPECT_GT(db.amount("select sum(DEBIT) from CONDIA_TCE where IE = 34"), Amount());
    }
}

// The calculation of the closing periods on the demo: period 13 starts where
// December ends and leaves the closed analytic accounts at zero (their
// synthetic tops also hold the compensation accounts); period 14 starts where
// 13 ends.
TEST(DemoClosing, TrialBalanceOfTheClosingPeriods) {
    const auto made = make(1);
    TDM dm(made->ini);
    dm.connectCurrent();
    ScriptedPort port;
    for (const int mes : {12, 13, 14})
        ASSERT_TRUE(
            balance::calculaBalancete(dm, port, mes, balance::BalanceType::Conjunto, "0").stored())
            << mes;
    HostDb db(PathResolver(made->ini).currentDatabase());
    const auto mismatched = [&](int from, int to) {
        return db.rows("select A.UG, A.BALCO from CONPLA_TCE_MES A left join CONPLA_TCE_MES B on "
                       "B.MES = ? and B.UG = A.UG and B.BALCO = A.BALCO where A.MES = ? and "
                       "A.SALDO_FINAL <> coalesce(B.SALDO_INICIAL, 0)",
                       {to, from});
    };
    EXPECT_EQ(mismatched(12, 13), QStringList());
    EXPECT_EQ(mismatched(13, 14), QStringList());
    EXPECT_EQ(
        db.rows(QStringLiteral("select UG, BALCO, SALDO_FINAL from CONPLA_TCE_MES where "
                               "MES = 13 and SALDO_FINAL <> 0 and %1 and exists (select 1 from "
                               "CONPLA_TCE C where C.BALCO = CONPLA_TCE_MES.BALCO and "
                               "C.TIPO = 'A')")
                    .arg(QLatin1String(kClosed))),
        QStringList());
    EXPECT_GT(db.one("select count(*) from CONPLA_TCE_MES where MES = 13 and (DEBIT <> 0 or "
                     "CREDI <> 0)")
                  .toInt(),
              0);
    EXPECT_GT(db.one("select count(*) from CONPLA_TCE_MES where MES = 14 and DEBIT <> 0").toInt(),
              0);
}

// December with every group, open and closed: the files of the trial
// balances and of the accounts are written, well-formed, and nothing is logged.
TEST(DemoClosing, DecemberExportOpenAndClosed) {
    const auto made = make(1);
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        QTemporaryDir out;
        TDM dm(made->ini);
        dm.connectCurrent();
        RecordingPort port;
        ExportRequest req = entityRequest(dm, "01", 12, "all");
        req.balancoFechado = closed;
        req.outputFolder = out.path() + u'/';
        const ExportResult r = gerar(dm, port, req);
        QStringList logged;
        for (qsizetype i = 0; i < r.log.rowCount(); ++i)
            if (r.log.text(i, "ARQUIVO").startsWith("BALANCETE") ||
                r.log.text(i, "ARQUIVO").startsWith("CONTA"))
                logged << r.log.text(i, "ARQUIVO") + ": " + r.log.text(i, "DESCRICAO");
        EXPECT_EQ(logged, QStringList());

        QStringList rows;
        for (const FileRow& f : r.files)
            rows << f.name + u'=' + f.rows;
        for (const char* name : {"BalanceteDespesa.xml", "BalanceteVerificacao.xml",
                                 "ContaDisponibilidade.xml", "ContaOperacao.xml"}) {
            const Parsed p = parse(out.path() + u'/' + QLatin1String(name));
            ASSERT_NE(p.error, u"ausente") << name << rows.join(' ');
            EXPECT_EQ(p.error, QString()) << name;
            if (QLatin1String(name) != QLatin1String("ContaOperacao.xml")) {
                EXPECT_GT(p.elements, 10) << name;
            }
        }
    }
}
