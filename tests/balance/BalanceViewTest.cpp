/*
 * Tests loadBalance and the helpers around the trial-balance screen. It checks how the joint,
 * consolidated and isolated views select and sum the stored period rows, and how tipo, dc and sign
 * mark a row as analytic or inverted. It also covers which opening balance is offered, the order
 * in which missing inputs are reported, the account search and the text formatting helpers.
 * Database tests derive from BalanceFixture and insert rows through its stored(period, entity,
 * digits, amounts...). Pure tests build BalanceRow values directly.
 */
#include "balance/BalanceView.h"

#include "balance/BalanceFixture.h"
#include "balance/BalanceTexts.h"

using namespace sigap;
using namespace sigap::balance;
using namespace sigap::test;

namespace {

class BalanceViewTest : public BalanceFixture {
protected:
    // "UG BALCO SI D C SF" per row, then the totals.
    static QStringList shown(const BalanceView& v) {
        // Each row is rendered as one line holding the entity, the first three code digits and the
        // four amounts, followed by a line for the totals. Three digits are enough because the
        // codes used here differ within them.
        QStringList out;
        for (const BalanceRow& r : v.rows)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.ug)
                       .arg(r.balco.left(3), r.saldoInicial.toString(), r.debit.toString(),
                            r.credi.toString(), r.saldoFinal.toString());
        const BalanceTotals& t = v.totals;
        out << QStringLiteral("= %1 %2 %3 %4")
                   .arg(t.saldoInicial.toString(), t.debit.toString(), t.credi.toString(),
                        t.saldoFinal.toString());
        return out;
    }
};

// The joint and consolidated views ignore entity 0's stored rows (99/-99) and replace them with
// their own per-account sum over the entities. For account 111 that is 10+1=11, 5+1=6, 2+0=2 and
// 13+2=15. The totals equal that account-111 line alone, so the synthetic account-100 rows do not
// add to them. Rows are ordered by account, then by entity, and the period-4 row is left out.
TEST_F(BalanceViewTest, JointViewsShowEveryEntityAndTheirSumNeverTheStoredConsolidation) {
    stored(3, 1, "111", "10", "5", "2", "13");
    stored(3, 2, "111", "1", "1", "0", "2");
    stored(3, 1, "1", "10", "5", "2", "13");
    stored(3, 0, "111", "99", "0", "0", "99"); // stored by a consolidated calculation
    stored(3, 0, "211", "-99", "0", "0", "-99");
    stored(4, 1, "111", "13", "0", "0", "13"); // another period
    const QStringList joint{"0 100 10.00 5.00 2.00 13.00", "1 100 10.00 5.00 2.00 13.00",
                            "0 111 11.00 6.00 2.00 15.00", "1 111 10.00 5.00 2.00 13.00",
                            "2 111 1.00 1.00 0.00 2.00",   "= 11.00 6.00 2.00 15.00"};
    for (const BalanceType type : {BalanceType::Conjunto, BalanceType::Consolidado}) {
        SCOPED_TRACE(int(type));
        // The view for entity "1" still lists every entity and leaves v.entity empty.
        const BalanceView v = loadBalance(dm(), 3, 3, type, "1");
        EXPECT_EQ(shown(v), joint);
        EXPECT_EQ(v.entity, QString());
        // The synthetic row has no nature; it is neither analytic nor inverted.
        EXPECT_FALSE(v.rows[0].isAnalytic());
        EXPECT_TRUE(v.rows[2].isAnalytic());
    }
    // The isolated view trims the blanks around " 1 " and keeps only that entity's rows.
    EXPECT_EQ(shown(loadBalance(dm(), 3, 3, BalanceType::Isolado, " 1 ")),
              (QStringList{"1 100 10.00 5.00 2.00 13.00", "1 111 10.00 5.00 2.00 13.00",
                           "= 10.00 5.00 2.00 13.00"}));
    // Entity 0 as an isolated balance shows the consolidated rows themselves.
    EXPECT_EQ(shown(loadBalance(dm(), 3, 3, BalanceType::Isolado, "0")),
              (QStringList{"0 111 99.00 0.00 0.00 99.00", "0 211 -99.00 0.00 0.00 -99.00",
                           "= 0.00 0.00 0.00 0.00"}));
    // Period 5 has no stored rows, so the view is empty.
    EXPECT_TRUE(loadBalance(dm(), 5, 5, BalanceType::Conjunto, {}).isEmpty());
}

// A row is analytic only when tipo is "A" and dc is not empty. It is inverted only when it is
// analytic and its final balance has the sign opposite to its nature. A 0.01 credit excess on a
// "C" row counts, and so does -0.0001 on a "D" row, while zero never does.
TEST_F(BalanceViewTest, NatureAndTypeTellAnalyticAndInvertedRows) {
    struct Case {
        const char *tipo, *dc, *sf;
        bool analytic, inverted;
    };
    const Case cases[] = {
        {"A", "C", "0", true, false},      {"A", "C", "0.01", true, true},
        {"A", "D", "-0.0001", true, true}, {"A", "D", "5", true, false},
        {"A", "", "-5", false, false},     {"S", "D", "-5", false, false},
        {"S", "", "5", false, false},
    };
    for (const Case& c : cases) {
        BalanceRow r;
        r.tipo = c.tipo;
        r.dc = c.dc;
        r.saldoFinal = money(c.sf);
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.dc + "/" + c.sf);
        EXPECT_EQ(r.isAnalytic(), c.analytic);
        EXPECT_EQ(r.isInverted(), c.inverted);
    }
}

// "Saldo Abertura" of an isolated balance: the loaded opening (-1) when it is
// the only one; with both, the calculated one after 2009, the user's choice
// before.
TEST_F(BalanceViewTest, OpeningToShow) {
    struct Case {
        bool loaded, calculated;
        const char* year;
        Opening opening;
    };
    const Case cases[] = {
        {false, false, "2011", Opening::Calculated}, {false, true, "2011", Opening::Calculated},
        {true, false, "2011", Opening::Loaded},      {true, true, "2011", Opening::Calculated},
        {true, true, "2010", Opening::Calculated},   {true, true, "2009", Opening::Ask},
        {true, false, "2009", Opening::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + std::to_string(c.calculated) + c.year);
        // Each case starts from an empty CONPLA_TCE_MES and sets MEXER to the case's year, which
        // decides between Calculated and Ask when both openings exist.
        inst.exec({"DELETE FROM CONPLA_TCE_MES",
                   QStringLiteral("UPDATE CADCLI SET MEXER = '%1'").arg(c.year)});
        if (c.loaded) stored(-1, 1, "111", "5", "0", "0", "5");
        if (c.calculated) stored(0, 1, "111", "0", "5", "0", "5");
        // Entity 2's period-0 row must not count as a calculated opening for entity "1". In the
        // first case it leaves the answer at Calculated only because nothing else is stored.
        stored(0, 2, "111", "0", "1", "0", "1"); // another entity's opening
        EXPECT_EQ(openingToShow(dm(), "1"), c.opening);
    }
    // The loaded opening, read as such.
    const BalanceView v = loadBalance(dm(), 0, kMesAberturaCarregada, BalanceType::Isolado, "1");
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_EQ(v.rows[0].mes, -1);
    EXPECT_EQ(v.period, 0);
}

// missingInput reports only the first gap, checking the period, then the type, then the entity,
// with -1 meaning unset. The entity must be a plain code, though surrounding blanks are allowed.
// Types 1 and 2 need no entity, so any text passes for them.
TEST(BalanceInputs, TheFirstMissingInputInTheWindowsOrder) {
    using Which = MissingInput::Which;
    struct Case {
        int period, type;
        const char* entity;
        Which which;
        QString message;
    };
    const Case cases[] = {
        {-1, -1, "", Which::Period, "Especifique o Mês de Referência!"},
        {-1, 0, "1", Which::Period, "Especifique o Mês de Referência!"},
        {3, -1, "1", Which::Type, "Especifique o tipo de balancete!"},
        {3, 0, "", Which::Entity, "Especifique a Entidade Contabil!"},
        {3, 0, "1 OR 1=1", Which::Entity, "Especifique a Entidade Contabil!"},
        {3, 0, "1'", Which::Entity, "Especifique a Entidade Contabil!"},
        {0, 0, " 02 ", Which::None, {}},
        {13, 1, "", Which::None, {}},
        {13, 2, "x", Which::None, {}}, // the entity is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        const MissingInput m = missingInput({c.period, c.type, c.entity});
        EXPECT_EQ(m.which, c.which);
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(bool(m), c.which != Which::None);
    }
    // isEntityCode accepts at most nine digits and rejects a sign or a decimal point.
    EXPECT_TRUE(isEntityCode("123456789"));
    EXPECT_FALSE(isEntityCode("1234567890")); // beyond an integer key
    EXPECT_FALSE(isEntityCode("-1"));
    EXPECT_FALSE(isEntityCode("1.0"));
}

// findAccount returns the index of the first row whose code starts with the typed text, or -1 when
// none does. Duplicates resolve to the earlier row ("11" → 1), empty text matches row 0, and text
// longer than a code matches nothing.
TEST(BalanceSearch, FirstAccountBeginningWithTheTypedText) {
    std::vector<BalanceRow> rows(4);
    const char* codes[] = {"100000000000000", "111000000000000", "111000000000000",
                           "211000000000000"};
    for (int i = 0; i < 4; ++i)
        rows[size_t(i)].balco = codes[i];
    const std::pair<const char*, int> cases[] = {{"1", 0},  {"11", 1}, {"2", 3},
                                                 {"3", -1}, {"", 0},   {"1110000000000000", -1}};
    for (const auto& [typed, row] : cases)
        EXPECT_EQ(findAccount(rows, typed), row) << typed;
}

// maskedAccount puts a dot between digit groups of sizes 1,1,1,1,1,2,2,2,2,2, stops early on short
// codes and appends any extra digits as one last group. amountInParentheses rounds to cents first,
// so -0.004 becomes a plain "0,00".
TEST(BalanceTexts, MaskedCodesAndPrintedAmounts) {
    EXPECT_EQ(maskedAccount("111110100000000"), "1.1.1.1.1.01.00.00.00.00");
    EXPECT_EQ(maskedAccount("123"), "1.2.3");
    EXPECT_EQ(maskedAccount("1234567"), "1.2.3.4.5.67");
    EXPECT_EQ(maskedAccount("111110100000000999"), "1.1.1.1.1.01.00.00.00.00.999");
    EXPECT_EQ(amountInParentheses(money("-1234.565")), "(1.234,57)");
    EXPECT_EQ(amountInParentheses(money("1234.5")), "1.234,50");
    EXPECT_EQ(amountInParentheses(money("-0.004")), "0,00");
    EXPECT_EQ(amountWithoutSign(money("-150")), "150,00");
    EXPECT_EQ(recalcularQuestion(BalanceType::Conjunto, 13),
              "Recalcular BALANCETE-CONJUNTO Referente a 13º Mês - Encerramento?");
    EXPECT_EQ(periodText(0), "Saldo Abertura");
    EXPECT_EQ(periodText(3), "Março");
    EXPECT_EQ(periodText(14), QString());
}

} // namespace
