/*
 * Tests razao and ledgerPeriod against a small journal that SetUp posts through the fixture's
 * post(). The helper ledger() renders each LedgerAccount as one summary line (code, nature,
 * opening with letter, totals, movement with letter and current balance), followed by one line per
 * posting with its running balance. Each case compares these lines for one LedgerRequest. Account
 * 111 ends up debit and 211 credit, and posting 8 uses a code that is not in the chart.
 */
#include "balance/Ledger.h"
#include "balance/TrialBalance.h"

#include "balance/BalanceFixture.h"

using namespace sigap;
using namespace sigap::balance;
using namespace sigap::test;

namespace {

class LedgerTest : public BalanceFixture {
protected:
    void SetUp() override {
        post(1, 1, "2011-01-01", "111", "100", "0", "ABERTURA");
        post(2, 1, "2011-02-10", "111", "0", "30", "PAGAMENTO");
        post(3, 2, "2011-02-05", "111", "20", "0", "RECEBIMENTO DA CÂMARA");
        post(4, 1, "2011-03-01", "111", "5", "0", "MARÇO");
        post(5, 1, "2011-01-15", "211", "0", "150", "FORNECEDOR");
        post(6, 1, "2011-02-20", "211", "40", "0", "PAGO");
        post(7, 1, "2011-02-21", "211", "0", "40", "ESTORNO");
        post(8, 1, "2011-02-21", "999999999999999", "1", "0", "SEM PLANO");
    }

    // One line per account, then one per posting.
    QStringList ledger(const LedgerRequest& r) {
        // The movement letter and the current letter are appended directly after their amounts, so
        // an empty letter leaves just the number.
        QStringList out;
        for (const LedgerAccount& a : razao(dm(), r)) {
            out << QStringLiteral("%1 %2 anterior %3 %4 | mov %5 %6 %7%8 | atual %9%10")
                       .arg(a.balco.left(3), a.nature, a.saldoAnterior.toString(), a.dcAnterior(),
                            a.debitTotal.toString(), a.creditTotal.toString(),
                            a.movement().toString(), a.movementLetter(), a.saldoAtual().toString())
                       .arg(a.dcAtual());
            for (const LedgerPosting& p : a.postings)
                out << QStringLiteral("  %1 %2 %3 %4%5")
                           .arg(p.datae.toString("dd/MM"))
                           .arg(p.ug)
                           .arg(p.discri, p.saldo.toString(), p.dc);
        }
        return out;
    }
};

// In the first case the running balance goes 100 → 70 → 90 and is shared across entities. Rows are
// sorted by entity before date, so 10/02 of entity 1 comes before 05/02 of entity 2.
TEST_F(LedgerTest, RunningBalanceAndPeriodTotals) {
    struct Case {
        const char* what;
        LedgerRequest request;
        QStringList lines;
    };
    // The last case gets opening balances from the postings before 21/02: 111 is 100-30+20=90 and
    // 211 is -150+40=-110. The unposted 111 still gets its summary, while the code outside the
    // chart gets none.
    const Case cases[] = {
        {"no start date: every account opens at zero; the entities share one running balance, "
         "entity then date",
         {{}, "111000000000000", {}, QDate(2011, 2, 28)},
         {"111 D anterior 0.00 D | mov 120.00 30.00 90.00D | atual 90.00D",
          "  01/01 1 ABERTURA 100.00D", "  10/02 1 PAGAMENTO 70.00D",
          "  05/02 2 RECEBIMENTO DA CÂMARA 90.00D"}},
        {"a credit opening shows as C; equal totals have no letter",
         {{}, "211000000000000", QDate(2011, 2, 1), QDate(2011, 2, 28)},
         {"211 C anterior -150.00 C | mov 40.00 40.00 0.00 | atual -150.00C",
          "  20/02 1 PAGO -110.00C", "  21/02 1 ESTORNO -150.00C"}},
        {"one entity: its own opening and postings",
         {"2", "111000000000000", QDate(2011, 2, 1), QDate(2011, 2, 28)},
         {"111 D anterior 0.00 D | mov 20.00 0.00 20.00D | atual 20.00D",
          "  05/02 2 RECEBIMENTO DA CÂMARA 20.00D"}},
        {"an account with an opening and no postings in the range keeps its group",
         {"1", "211000000000000", QDate(2011, 3, 1), QDate(2011, 3, 31)},
         {"211 C anterior -150.00 C | mov 0.00 0.00 0.00 | atual -150.00C"}},
        {"every account of the chart posted in the range; none missing from the chart",
         {{}, {}, QDate(2011, 2, 21), QDate(2011, 2, 21)},
         {"111 D anterior 90.00 D | mov 0.00 0.00 0.00 | atual 90.00D",
          "211 C anterior -110.00 C | mov 0.00 40.00 40.00C | atual -150.00C",
          "  21/02 1 ESTORNO -150.00C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ledger(c.request), c.lines);
    }
}

// An entity text that is not a code must throw Error, both with an account and without one.
TEST_F(LedgerTest, AnEntityThatIsNoCodeNeverReachesTheDatabase) {
    EXPECT_THROW(razao(dm(), {"1 OR 1=1", "111000000000000", {}, {}}), Error);
    EXPECT_THROW(razao(dm(), {"1'", {}, {}, {}}), Error);
}

// Period 0 covers 1 January only, period 1 starts on 2 January, and other months end on their last
// day. Periods 13 and 14 are refused until a closing posting (IE 33) or a finalisation posting (IE
// 34) exists. After that they end on the date of that posting.
TEST_F(LedgerTest, PeriodDatesOfTheTrialBalance) {
    struct Case {
        int period;
        QDate from, to;
    };
    const Case cases[] = {
        {0, QDate(2011, 1, 1), QDate(2011, 1, 1)},
        {1, QDate(2011, 1, 2), QDate(2011, 1, 31)},
        {2, QDate(2011, 2, 1), QDate(2011, 2, 28)},
        {12, QDate(2011, 12, 1), QDate(2011, 12, 31)},
    };
    for (const Case& c : cases) {
        const LedgerPeriod p = ledgerPeriod(dm(), c.period);
        EXPECT_EQ(p.from, c.from) << c.period;
        EXPECT_EQ(p.to, c.to) << c.period;
        EXPECT_TRUE(p.refusal.isEmpty());
    }
    EXPECT_EQ(ledgerPeriod(dm(), 13).refusal, kSemEncerramento);
    EXPECT_EQ(ledgerPeriod(dm(), 14).refusal, kSemFinalizacao);
    // The closing posting makes period 13 run from 1 January to 30 December, but period 14 is
    // still refused until the IE 34 posting below.
    post(20, 1, "2011-12-30", "211", "1", "0", "ENCERRAMENTO", 33);
    const LedgerPeriod closing = ledgerPeriod(dm(), 13);
    EXPECT_TRUE(closing.refusal.isEmpty());
    EXPECT_EQ(closing.from, QDate(2011, 1, 1));
    EXPECT_EQ(closing.to, QDate(2011, 12, 30));
    EXPECT_EQ(ledgerPeriod(dm(), 14).refusal, kSemFinalizacao);
    post(21, 1, "2011-12-31", "211", "0", "1", "FINALIZAÇÃO", 34);
    EXPECT_EQ(ledgerPeriod(dm(), 14).to, QDate(2011, 12, 31));
}

} // namespace
