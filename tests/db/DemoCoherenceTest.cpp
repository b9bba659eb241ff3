// The sample municipality holds together the way the export expects the
// host's data to: every check the export run makes before generating passes
// in every month of both exercises, the books balance, and one stage of the
// expense never overtakes the one before.
#include "data/Amount.h"
#include "db/DemoSupport.h"
#include "db/demo/Catalog.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

// Both databases must pass, each in its own year.
template <typename Check> void forEachExercise(Check check) {
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "exercício" : "exercício anterior");
        HostDb db(DemoTest::databaseOf(current));
        check(db);
    }
}

// The export run's checks before it generates anything, month by month with
// the reference month's first and last day bound as parameters.
TEST_F(DemoTest, EveryMonthPassesTheExportChecks) {
    forEachExercise([](HostDb& db) {
        const int year = db.year();
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(month);
            const QDate first(year, month, 1);
            const QDate last = first.addDays(first.daysInMonth() - 1);

            const Amount revenue =
                db.amount("SELECT SUM(VAREC)TOTAL FROM RECEIT INNER JOIN RECDIS ON "
                          "RECDIS.FICHA=RECEIT.FICHA WHERE RECEIT.DTLAN>=? AND RECEIT.DTLAN<=? AND "
                          "EXTRA='N' AND NOT RECDIS.CODRE LIKE '9%' ",
                          {first, last});
            EXPECT_GT(revenue, Amount());
            EXPECT_EQ(revenue, db.amount("SELECT SUM(CREDI)-SUM(DEBIT) TOTAL FROM CONDIA_TCE "
                                         "WHERE DATAE>=? AND DATAE<=? AND (BALCO LIKE '4%') AND "
                                         "IE NOT IN ('33','34')",
                                         {first, last}));

            const Amount committed =
                db.amount("SELECT SUM(DESPES.VADEM)TOTAL FROM DESPES INNER JOIN DESDIS ON "
                          "DESDIS.FICHA=DESPES.FICHA WHERE DESPES.DATAE>=? AND DESPES.DATAE<=? AND "
                          "EXTRA='N'  AND TPEM IN ('OR','GL','ES','AD')  AND VADEM>0 ",
                          {first, last});
            EXPECT_GT(committed, Amount());
            EXPECT_EQ(committed, db.amount("SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE "
                                           "WHERE DATAE>=? AND DATAE<=? AND BALCO LIKE "
                                           "'192410101%' AND IE NOT IN ('33','34')",
                                           {first, last}));

            EXPECT_EQ(db.rows("SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON "
                              "RP.ORDPG=ORDPAG.ORDPG WHERE ID IS NULL AND ORDPAG.COMP='S' AND "
                              "EXTRACT(MONTH FROM ORDPAG.DTPAG) <= ? AND EXTRACT(YEAR FROM "
                              "ORDPAG.DTPAG)=?",
                              {month, year}),
                      QStringList());

            // The monthly routine must not be behind the reference month.
            const qint64 routine =
                db.one("SELECT COALESCE(EXTRACT(MONTH FROM TRAVA),0) AS MES FROM CADCLI ").toInt();
            EXPECT_FALSE(routine >= 1 && routine < month);
        }
        EXPECT_GT(db.one("select count(*) from ORDPAG where COMP = 'S'").toInt(), 0);

        // Duplicated liquidation numbers of restos, and reinforcements, block every month.
        EXPECT_EQ(db.rows("SELECT A.NEMPG, EXTRACT(YEAR FROM A.DATAE) AS ANO_RESTO, A.CODIF, "
                          "A.DATAE, B.EMPRESA, C.NUMSUB, COUNT(*) AS QUANTOS FROM DESPES A INNER "
                          "JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN VIEWLIQ C ON C.PKEMP = "
                          "A.PKEMP WHERE B.BALCO LIKE '3211%' GROUP BY 1,2,3,4,5,6 HAVING "
                          "COUNT(*) > 1 ORDER BY 2,1"),
                  QStringList());
        EXPECT_EQ(db.rows("SELECT C.NEMPG, C.TPEM, B.EMPRESA FROM DESPES A INNER JOIN DESDIS B "
                          "ON B.FICHA = A.FICHA INNER JOIN DESPES C ON C.PKEMP = A.PKEMPA WHERE "
                          "A.REFORCO = 'S' "),
                  QStringList());
        // An entity without its audit-court code stops the listing of entities.
        EXPECT_EQ(db.rows("select EMPRESA from TABEMPRESA where CODAUDESP is null"), QStringList());
    });
}

TEST_F(DemoTest, RestosCarryTheirPriorYearClassification) {
    HostDb db(databaseOf(true));
    for (const char* column : {"CODLO_ANT", "CATEC_ANT", "CFPRO_ANT"})
        EXPECT_EQ(db.rows(QStringLiteral("SELECT A.* FROM DESPES A INNER JOIN DESDIS B ON "
                                         "B.FICHA = A.FICHA WHERE SUBSTRING(B.BALCO FROM 1 FOR "
                                         "4) = '3211' AND A.%1 IS NULL")
                              .arg(QLatin1String(column))),
                  QStringList())
            << column;
    // The prior-year unit is one of this year's appropriations, the category a
    // registered one, the functional classification complete, the source given.
    EXPECT_EQ(db.rows("SELECT A.PKEMP FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                      "WHERE B.BALCO LIKE '3211%' AND (NOT EXISTS (SELECT 1 FROM DESDIS D WHERE "
                      "D.CODLO = A.CODLO_ANT) OR NOT EXISTS (SELECT 1 FROM TABCATEC T WHERE "
                      "T.CATEC = A.CATEC_ANT) OR CHAR_LENGTH(A.CFPRO_ANT) <> 21 OR A.FRI IS NULL "
                      "OR A.FRG IS NULL OR A.FRC IS NULL OR A.FONRO IS NULL)"),
              QStringList());

    // Each resto is a commitment of the previous year, with what was left unpaid there.
    HostDb before(databaseOf(false));
    const QStringList restos =
        db.rows("SELECT A.NEMPG, A.ANO_RESTO, A.VADEM FROM DESPES A INNER JOIN DESDIS B ON "
                "B.FICHA = A.FICHA WHERE B.BALCO LIKE '3211%' AND A.TPEM = 'EX' ORDER BY 1");
    ASSERT_FALSE(restos.isEmpty());
    for (const QString& r : restos) {
        const QStringList f = r.split(u'|');
        EXPECT_EQ(f[1].toInt(), before.year()) << r;
        const Amount unpaid = before.amount(
            "select D.VADEM + COALESCE((select sum(A.VADEM) from DESPES A where A.PKEMPA = "
            "D.PKEMP), 0) - COALESCE((select sum(S.VAPAG) from DESSUB S where S.PKEMP = "
            "D.PKEMP), 0) from DESPES D join DESDIS F on F.FICHA = D.FICHA where F.EXTRA = 'N' "
            "and D.NEMPG = ? and D.TPEM <> 'AN'",
            {f[0].toInt()});
        EXPECT_EQ(Amount::parse(f[2]), unpaid) << r;
    }
}

TEST_F(DemoTest, BooksBalanceOnAnalyticAccountsOfACompleteChart) {
    forEachExercise([](HostDb& db) {
        EXPECT_GT(db.one("select count(*) from CONDIA_TCE").toInt(), 0);
        EXPECT_EQ(db.rows("select UG, DATAE from CONDIA_TCE group by UG, DATAE "
                          "having sum(DEBIT) <> sum(CREDI)"),
                  QStringList());
        // The budget and compensation systems balance on their own, as the
        // trial balance analysis demands, and budget accounts open at zero.
        EXPECT_EQ(db.rows("select A.UG, A.DATAE, B.GRUPO from CONDIA_TCE A join CONPLA_TCE B "
                          "on B.BALCO = A.BALCO where B.GRUPO in ('O', 'C') group by A.UG, "
                          "A.DATAE, B.GRUPO having sum(A.DEBIT) <> sum(A.CREDI)"),
                  QStringList());
        EXPECT_EQ(db.rows("select A.BALCO from CONDIA_TCE A join CONPLA_TCE B on B.BALCO = "
                          "A.BALCO where B.GRUPO = 'O' and extract(month from A.DATAE) = 1 and "
                          "extract(day from A.DATAE) = 1"),
                  QStringList());

        // Postings go to analytic accounts of the chart only.
        EXPECT_EQ(db.rows("SELECT CONDIA_TCE.* FROM CONDIA_TCE WHERE  NOT EXISTS(SELECT 1 FROM "
                          "CONPLA_TCE WHERE CONPLA_TCE.BALCO=CONDIA_TCE.BALCO) "),
                  QStringList());
        EXPECT_EQ(db.rows("SELECT A.SEQUENCIA,A.UG,A.BALCO FROM CONDIA_TCE A INNER JOIN "
                          "CONPLA_TCE B ON A.BALCO=B.BALCO WHERE B.TIPO='S'"),
                  QStringList());
        // Every ancestor is an account; every account has a title and a nature
        // (the trial balance reads the top level's).
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(db.rows(QStringLiteral("select A.BALCO from CONPLA_TCE A where not exists "
                                             "(select 1 from CONPLA_TCE B where B.BALCO = A.N%1)")
                                  .arg(level)),
                      QStringList())
                << "N" << level;
        EXPECT_EQ(db.rows("select BALCO from CONPLA_TCE where N1 is null or char_length(BALCO) "
                          "<> 15 or char_length(trim(TITCO)) < 3 or D_C not in ('D', 'C')"),
                  QStringList());
        // The rubric of every appropriation has its account "3" + rubric, and
        // every revenue fiche an analytic account.
        EXPECT_EQ(db.rows("select D.FICHA from DESDIS D where D.EXTRA = 'N' and not exists "
                          "(select 1 from CONPLA_TCE C where C.BALCO = '3' || D.CATEGORIA || "
                          "D.GRUPO || D.MODALIDADE || D.ELEMENTO || D.DESDOBRO || '000000')"),
                  QStringList());
        EXPECT_EQ(db.rows("select R.FICHA from RECDIS R where not exists (select 1 from "
                          "CONPLA_TCE C where C.BALCO = R.BALCO_TCE and C.TIPO = 'A')"),
                  QStringList());

        // No analytic account ends a month against its nature (a bank
        // overdrawn, a commitment liquidated beyond its value ...).
        const int year = db.year();
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            EXPECT_EQ(db.rows("select A.UG, A.BALCO, sum(A.DEBIT) - sum(A.CREDI) from "
                              "CONDIA_TCE A join CONPLA_TCE B on B.BALCO = A.BALCO where B.TIPO "
                              "= 'A' and A.DATAE <= ? group by A.UG, A.BALCO, B.D_C having "
                              "(B.D_C = 'D' and sum(A.DEBIT) < sum(A.CREDI)) or (B.D_C = 'C' and "
                              "sum(A.DEBIT) > sum(A.CREDI))",
                              {first.addDays(first.daysInMonth() - 1)}),
                      QStringList())
                << month;
        }
    });
}

// Nothing is liquidated beyond what is committed, nor paid beyond what is
// liquidated or before it; every liquidation has its document; no ficha is
// committed beyond its appropriation.
TEST_F(DemoTest, ExpenseStagesNeverOvertakeEachOther) {
    forEachExercise([](HostDb& db) {
        EXPECT_EQ(db.rows("select D.PKEMP from DESPES D where D.TPEM <> 'AN' and D.VADEM + "
                          "COALESCE((select sum(A.VADEM) from DESPES A where A.PKEMPA = "
                          "D.PKEMP), 0) < COALESCE((select sum(L.VADEM) from VIEWLIQ L where "
                          "L.PKEMP = D.PKEMP), 0)"),
                  QStringList());
        EXPECT_EQ(db.rows("select D.PKEMP from DESPES D join DESDIS F on F.FICHA = D.FICHA "
                          "where (F.EXTRA = 'N' or F.BALCO like '3211%') and COALESCE((select "
                          "sum(L.VADEM) from VIEWLIQ L where L.PKEMP = D.PKEMP), 0) < "
                          "COALESCE((select sum(P.VAPAG) from VIEWVAPAG P where P.PKEMP = "
                          "D.PKEMP), 0)"),
                  QStringList());
        EXPECT_EQ(db.rows("select P.PKEMP, P.NUMSUB from DESSUB P join DESPES D on D.PKEMP = "
                          "P.PKEMP join DESDIS F on F.FICHA = D.FICHA where F.EXTRA = 'N' and "
                          "not exists (select 1 from DESLIQ L where L.PKEMP = P.PKEMP and "
                          "L.NUMSUB = P.NUMLIQ and L.DATAE <= P.DATAE)"),
                  QStringList());
        EXPECT_EQ(db.rows("select L.PKEMP, L.NUMSUB from VIEWLIQ L where not exists (select 1 "
                          "from NOTA N where N.PKEMP = L.PKEMP and N.NUMSUB = L.NUMSUB)"),
                  QStringList());
        EXPECT_EQ(db.rows("select F.FICHA from DESDIS F where F.EXTRA = 'N' and F.DOTAC + "
                          "COALESCE((select sum(A.VALOR) from DESALD A where A.FICHA = "
                          "F.FICHA), 0) < COALESCE((select sum(D.VADEM) from DESPES D where "
                          "D.FICHA = F.FICHA and D.TPEM <> 'AN'), 0)"),
                  QStringList());
        // A payment order's document pays exactly what it apportions.
        EXPECT_EQ(db.rows("select C.ORDPG from CHEQORD C where C.VALOR <> (select sum(R.VALOR) "
                          "from RATEIO_PAGAMENTO R where R.ORDPG = C.ORDPG)"),
                  QStringList());
    });
}

// The check digits recomputed here, independently of the generator.
bool validTaxpayer(const QString& number) {
    QString d;
    for (QChar c : number)
        if (c.isDigit()) d += c;
    if (d.size() != 11 && d.size() != 14) return false;
    const bool cnpj = d.size() == 14;
    for (int k = 0; k < 2; ++k) {
        const int n = int(d.size()) - 2 + k; // digits before the check digit
        int sum = 0;
        for (int i = 0; i < n; ++i) {
            const int weight = cnpj ? ((n - i - 1) % 8) + 2 : n + 1 - i;
            sum += d[i].digitValue() * weight;
        }
        const int rest = sum % 11;
        if (d[n].digitValue() != (rest < 2 ? 0 : 11 - rest)) return false;
    }
    return true;
}

TEST(TaxpayerCheck, KnownNumbers) {
    EXPECT_TRUE(validTaxpayer("111.444.777-35"));
    EXPECT_FALSE(validTaxpayer("111.444.777-36"));
    EXPECT_TRUE(validTaxpayer("11.222.333/0001-81"));
    EXPECT_FALSE(validTaxpayer("11.222.333/0001-82"));
}

TEST_F(DemoTest, RegistriesKeepValidNumbersAndTheirText) {
    HostDb db(databaseOf(true));
    const QStringList creditors = db.rows("select CODIF, INSMF, CODTIP from DESFOR");
    ASSERT_GT(creditors.size(), 20);
    QSet<QString> seen;
    for (const QString& c : creditors) {
        const QStringList f = c.split(u'|');
        EXPECT_TRUE(validTaxpayer(f[1])) << c;
        QString digits = f[1];
        digits.remove(QRegularExpression(QStringLiteral("\\D")));
        EXPECT_EQ(digits.size(), f[2] == u"01" ? 14 : 11) << c;
        EXPECT_FALSE(seen.contains(digits)) << c;
        seen.insert(digits);
    }
    EXPECT_EQ(db.rows("select CODIF from DESFOR where char_length(trim(NOME)) < 10"),
              QStringList());

    // Accents, "Nº" and "&" come back as written, one byte a character: the
    // text is held in the host's code page.
    const QString name = demo::catalog().entity(demo::Prefeitura).name;
    ASSERT_TRUE(name.contains(QStringLiteral("SÃO JOÃO")));
    EXPECT_EQ(db.one("select NOME from TABEMPRESA where EMPRESA = 1").toString(), name);
    EXPECT_EQ(db.one("select CLNT1 from CADCLI").toString(), name);
    EXPECT_EQ(db.one("select octet_length(CLNT1) from CADCLI").toInt(), name.size());
    EXPECT_GT(db.one("select count(*) from DESFOR where NOME like '%&%'").toInt(), 0);
    // Long histories, which the export cuts at 255 characters.
    EXPECT_GT(db.one("select count(*) from DESPES where PRODU like '%Nº%' and "
                     "char_length(PRODU) > 255")
                  .toInt(),
              0);
}

} // namespace
