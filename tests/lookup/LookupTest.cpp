/*
 * Checks the lookup queries built by entitySearch, textSearch, classificationByCode and
 * classificationByName. It runs them with runLookup against an installation seeded from kData, and
 * it tests LookupRows' sorting and prefix hiding on its own. Search text is split on ';' into
 * pieces, and quotes or SQL in the text or in names must never change which rows come back.
 * first() reduces each result to its trimmed first column, so cases compare plain lists of codes
 * in result order.
 */
#include "lookup/Lookup.h"

#include "data/DataModule.h"
#include "support/PrintQString.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::lookup;

namespace {

// Names with accents, a quote and a ';' check that search text is matched as plain text; the 9901
// unit, with a NULL UNIDADE, is matched by no code pattern.
const char* kData = R"(
INSERT INTO CADCLI (MEXER, EST) VALUES ('2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA MUNICIPAL');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO MUNICIPAL DE SAÚDE');
INSERT INTO FONINDUSO (FONINDUSO, DESCRICAO) VALUES (1, 'RECURSOS PRÓPRIOS');
INSERT INTO FONINDUSO (FONINDUSO, DESCRICAO) VALUES (2, 'RECURSOS VINCULADOS D''ÁGUA');
INSERT INTO FONINDUSO (FONINDUSO, DESCRICAO) VALUES (3, 'OUTROS RECURSOS');
INSERT INTO FONINDUSO (FONINDUSO, DESCRICAO) VALUES (4, 'CONVÊNIO; REPASSE');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('010101', '01', '01', '01', 'GABINETE DO PREFEITO');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('010102', '01', '01', '02', 'SECRETARIA DE ADMINISTRAÇÃO');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('020101', '02', '01', '01', 'SECRETARIA DE SAÚDE');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('9901', '99', '01', NULL, 'EXTRA');
INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES ('3.3.90.39.01', '3', '3', '90', '39', '01', 'SERVIÇOS DE TERCEIROS');
INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES ('3.3.90.30.00', '3', '3', '90', '30', '00', 'MATERIAL DE CONSUMO');
INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES ('3.1.90.11.00', '3', '1', '90', '11', '00', 'VENCIMENTOS');
)";

class LookupTest : public ::testing::Test {
protected:
    // The first column of every row.
    QStringList first(const LookupQuery& q) {
        const LookupRows rows = runLookup(inst.dm(), q);
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.value(r, 0).toString().trimmed();
        return out;
    }

    test::TestInstallation inst{QString::fromUtf8(kData)};
};

TEST_F(LookupTest, EntitiesByName) {
    // Entities come ordered by NOME: CÂMARA (2), FUNDO (3), PREFEITURA (1).
    const LookupRows rows = runLookup(inst.dm(), entitySearch());
    EXPECT_EQ(rows.columns(), (QStringList{"EMPRESA", "NOME"}));
    EXPECT_EQ(first(entitySearch()), (QStringList{"2", "3", "1"}));
    // Column lookup by name ignores case; an unknown column or row gives a null value instead of
    // throwing.
    EXPECT_EQ(rows.value(0, "nome").toString(), "CÂMARA MUNICIPAL");
    EXPECT_TRUE(rows.value(0, "CODAUDESP").isNull()); // no such column
    EXPECT_TRUE(rows.value(9, "NOME").isNull());      // no such row
}

TEST_F(LookupTest, TextSearchPieces) {
    // An empty column list leaves the columns to textSearch.
    const TextSearch fon{"FONINDUSO", "DESCRICAO", {}};
    struct Case {
        const char* text;
        QStringList ids;
    };
    // Blank text returns the whole table sorted by DESCRICAO: CONVÊNIO (4), OUTROS (3), RECURSOS
    // PRÓPRIOS (1), RECURSOS VINCULADOS (2). The first piece must begin the value and the others
    // may occur anywhere, all ignoring case.
    const Case cases[] = {
        {"", {"4", "3", "1", "2"}}, // the whole table, by the column
        {"   ", {"4", "3", "1", "2"}},
        {"recursos", {"1", "2"}},       // the first piece begins the value
        {";recursos", {"3", "1", "2"}}, // an empty first piece: anywhere
        {"rec;vinc", {"2"}},
        {"rec; PRÓP", {"1"}},
        {"rec;próp;vinc", {}}, // every piece must match
        {"recursos vinculados d'água", {"2"}},
        {";d'", {"2"}},
        {"x' OR '1'='1", {}},
        {"' or descricao<>'", {}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(first(textSearch(fon, QString::fromUtf8(c.text))), c.ids);
    }
    // The column list given by the caller.
    const LookupRows rows =
        runLookup(inst.dm(), textSearch({"foninduso", "descricao", "DESCRICAO, FONINDUSO"}, "out"));
    EXPECT_EQ(rows.columns(), (QStringList{"DESCRICAO", "FONINDUSO"}));
    EXPECT_EQ(rows.rowCount(), 1);
}

TEST_F(LookupTest, TableAndColumnNamesMustBePlainNames) {
    // Each bad name holds a space, ';', a parenthesis or '*', or is empty, and textSearch itself
    // must throw.
    for (const TextSearch& bad :
         {TextSearch{"FONINDUSO; DELETE FROM FONRO", "DESCRICAO", {}},
          TextSearch{"FONINDUSO", "DESCRICAO) OR (1=1", {}},
          TextSearch{"FONINDUSO", "DESCRICAO", "* FROM FONRO --"}, TextSearch{"", "DESCRICAO", {}}})
        EXPECT_THROW(textSearch(bad, "x"), Error) << bad.tabela.toStdString();
}

TEST_F(LookupTest, ClassificationByCodeIsAPrefixPatternPerPart) {
    struct Case {
        ClassificationKind kind;
        const char* code;
        QStringList found;
    };
    // Unit codes are three parts of two characters (PODER, ORGAO, UNIDADE), and categories are
    // five parts split by '.'. Blanks and '_' in a part match any character, and a part may run on
    // past what was typed.
    const Case cases[] = {
        {ClassificationKind::Unidade, "01    ", {"010101", "010102"}},
        {ClassificationKind::Unidade, "01__02", {"010102"}},
        {ClassificationKind::Unidade, "020101", {"020101"}},
        // Every position unfilled: the parts with at least two characters.
        {ClassificationKind::Unidade, "      ", {"010101", "010102", "020101"}},
        {ClassificationKind::Unidade, "0'    ", {}},
        {ClassificationKind::Categoria, "3.3.90.  .  ", {"3.3.90.30.00", "3.3.90.39.01"}},
        {ClassificationKind::Categoria, "3.1.__.__.__", {"3.1.90.11.00"}},
        {ClassificationKind::Categoria, "3.3.90.39.01", {"3.3.90.39.01"}},
        {ClassificationKind::Categoria, "4. .  .  .  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(first(classificationByCode(c.kind, QString::fromUtf8(c.code))), c.found);
    }
    // For "01 ", the first part gives "01%", the lone blank of the second gives "_%", and the
    // untyped third part gives "%".
    const LookupQuery q = classificationByCode(ClassificationKind::Unidade, "01 ");
    EXPECT_EQ(q.params, (db::Params{"01%", "_%", "%"}));
}

TEST_F(LookupTest, ClassificationByName) {
    EXPECT_EQ(first(classificationByName(ClassificationKind::Unidade, "secretaria")),
              (QStringList{"010102", "020101"}));
    // An empty first piece lets "saúde" match anywhere in the name.
    EXPECT_EQ(first(classificationByName(ClassificationKind::Unidade, ";saúde")),
              QStringList{"020101"});
    EXPECT_EQ(first(classificationByName(ClassificationKind::Categoria, "mat")),
              QStringList{"3.3.90.30.00"});
    // A quote in the name search finds nothing rather than breaking the query.
    EXPECT_EQ(first(classificationByName(ClassificationKind::Categoria, "a'b")), QStringList());
}

TEST(LookupRows, SortAndHiddenPrefix) {
    // Rows built directly, with no database, to test sorting and hiding alone.
    LookupRows rows({"CODLO", "NOME"}, {{"020101", "B"}, {"990101", "A"}, {"010101", "C"}});
    // Sorting by NOME puts A (990101) first.
    rows.sortBy(1);
    EXPECT_EQ(rows.value(0, "CODLO").toString(), "990101");
    // Drops rows whose CODLO begins with 9; the column name ignores case.
    rows.hidePrefix("codlo", "9");
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, "CODLO").toString(), "020101");
    rows.sortBy(0);
    EXPECT_EQ(rows.value(0, "CODLO").toString(), "010101");
    // A column index past the end leaves the order as it was.
    rows.sortBy(7); // no such column: unchanged
    EXPECT_EQ(rows.value(0, "CODLO").toString(), "010101");
}

} // namespace
