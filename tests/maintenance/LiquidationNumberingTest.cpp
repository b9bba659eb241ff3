/*
 * Tests the correction of liquidation numbers that repeat within a resto commitment. calcula lists
 * each repeated number (empenhos) with its commitment (grupos) and that commitment's movements
 * (liquidacoes). propoe fills each movement's novoNumero. confirma checks the proposal, asks two
 * backup questions through the port and rewrites the numbers, answering with a Resultado. The
 * fixture seeds a ficha with EXTRA 'S', which resto uses by default, and a ficha with 'N', which
 * the check leaves out. stored and duplicados read the database back afterwards; duplicados runs
 * the module's own kEmpenhosDuplicados query.
 */
#include "maintenance/LiquidationNumbering.h"
#include "data/DataModule.h"
#include "maintenance/QtPrinting.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::params::liquidacao;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

// A movement of a resto's liquidation list, in date order.
struct Mov {
    int day; // of January 2024
    int numsub;
    int numsuba;     // 0: none
    int value = 100; // negative for an annulment
};

// What a movement holds afterwards: "numsub" or "numsub>numsuba".
QString shown(const db::Value& numsub, const db::Value& numsuba) {
    // For example, NUMSUB 3 with NUMSUBA 2 reads "3>2", and a null NUMSUBA leaves just "3".
    return numsub.toString() + (numsuba.isNull() ? QString() : u'>' + numsuba.toString());
}

class LiquidationNumbering : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute("insert into DESDIS (FICHA, EMPRESA, EXTRA, BALCO) values (1, 1, 'S', "
                     "'321101010000000')");
        // A ficha of the year: its liquidations are not the check's business.
        inst.execute("insert into DESDIS (FICHA, EMPRESA, EXTRA, BALCO) values (2, 1, 'N', "
                     "'333903901000000')");
        dm.connectCurrent();
    }

    // Inserts a commitment dated March 2022, which calcula reports as the resto year, together
    // with its movements. A numsuba of 0 is stored as null.
    void resto(int pkemp, int nempg, const QList<Mov>& movs, int ficha = 1) {
        inst.execute("insert into DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) values "
                     "(?, ?, ?, 'EX', ?, 1000, 7)",
                     {pkemp, ficha, nempg, QDateTime(QDate(2022, 3, 1), QTime(0, 0))});
        for (const Mov& m : movs)
            inst.execute("insert into DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) values (?, ?, "
                         "?, ?, ?)",
                         {pkemp, m.numsub, m.numsuba ? db::Value(m.numsuba) : db::Value(),
                          QDate(2024, 1, m.day), m.value});
    }
    // Ordered by date, then number, so movements on the same day come back in a fixed order to
    // compare against each case's after list.
    QStringList stored(int pkemp) {
        QStringList out;
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr,
                    "select NUMSUB, NUMSUBA from DESLIQ where PKEMP = ? order by DATAE, NUMSUB");
        q.open({pkemp});
        while (q.next())
            out << shown(q.value(0), q.value(1));
        return out;
    }
    // Counts the rows of the check query. It is 0 once a correction went through, and 2 when two
    // commitments each still repeat one number.
    qsizetype duplicados() {
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QString::fromLatin1(kEmpenhosDuplicados));
        q.open();
        qsizetype n = 0;
        while (q.next())
            ++n;
        return n;
    }
    // The proposed numbers in the order of lista.liquidacoes.
    QList<qint64> proposta(const Lista& l) {
        QList<qint64> out;
        for (const Liquidacao& m : l.liquidacoes)
            out << m.novoNumero;
        return out;
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

// Movements are given in date order. The proposal starts at the first movement's number and counts
// up by one: 1, 1, 2 becomes 1, 2, 3 and 2, 2, 5 becomes 2, 3, 4.
TEST_F(LiquidationNumbering, EachMovementTakesItsOwnProposedNumber) {
    const struct Case {
        const char* label;
        QList<Mov> movs;
        QList<qint64> proposal;
        QStringList after;
    } cases[] = {
        {"1, 1, 2", {{5, 1, 0}, {6, 1, 0}, {7, 2, 0}}, {1, 2, 3}, {"1", "2", "3"}},
        {"2, 2, 5", {{5, 2, 0}, {6, 2, 0}, {7, 5, 0}}, {2, 3, 4}, {"2", "3", "4"}},
        // From the last: the 3 becomes 4 before a 2 becomes 3, and the two 2s
        // stay apart.
        {"2, 2, 3", {{5, 2, 0}, {6, 2, 0}, {7, 3, 0}}, {2, 3, 4}, {"2", "3", "4"}},
        {"the same day", {{5, 1, 0}, {5, 1, 0}}, {1, 2}, {"1", "2"}},
        // The annulment follows the liquidation of its number dated before it.
        {"annulment of the second 1",
         {{5, 1, 0}, {8, 1, 0}, {9, 2, 1, -30}},
         {1, 2, 3},
         {"1", "2", "3>2"}},
        {"annulment of the first 1",
         {{5, 1, 0}, {6, 2, 1, -30}, {8, 1, 0}},
         {1, 2, 3},
         {"1", "2>1", "3"}},
    };
    // Each case empties both tables and uses a new pkemp, so calcula sees only this case's
    // commitment.
    int pkemp = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        inst.execute("delete from DESLIQ");
        inst.execute("delete from DESPES");
        resto(++pkemp, 12, c.movs);
        Lista lista = calcula(dm);
        ASSERT_EQ(lista.grupos.size(), 1);
        ASSERT_EQ(lista.liquidacoes.size(), c.movs.size());
        propoe(lista);
        EXPECT_EQ(proposta(lista), c.proposal);

        port.shown.clear();
        // Yes to both backup questions.
        port.answer({true, true});
        ASSERT_EQ(confirma(dm, lista, port), Resultado::Corrigida)
            << port.texts().join(u'\n').toStdString();
        EXPECT_EQ(stored(pkemp), c.after);
        EXPECT_EQ(port.shown.last().text, QStringLiteral("Correção efetuada com sucesso!!!"));
        EXPECT_EQ(duplicados(), 0);
        // After the correction the check finds nothing to list.
        EXPECT_TRUE(calcula(dm).empenhos.isEmpty());
    }
}

// Commitment 10 repeats 1 and 2, 11 repeats nothing, and 12 is on the year's ficha 2, so only
// commitment 10's two numbers are listed.
TEST_F(LiquidationNumbering, ListsWhatTheCheckBeforeTheExportFinds) {
    // Two numbers repeat: listed twice above, the movements once below.
    resto(10, 40, {{3, 1, 0}, {4, 1, 0}, {5, 2, 0}, {6, 2, 0}});
    resto(11, 41, {{3, 1, 0}, {4, 2, 0}});    // nothing repeats
    resto(12, 42, {{3, 1, 0}, {4, 1, 0}}, 2); // a ficha of the year
    const Lista lista = calcula(dm);
    ASSERT_EQ(lista.empenhos.size(), 2);
    EXPECT_EQ(lista.grupos.size(), 1);
    EXPECT_EQ(lista.grupoDe(lista.empenhos[0]).nempg, 40);
    EXPECT_EQ(lista.grupoDe(lista.empenhos[0]).anoResto, 2022);
    EXPECT_EQ(lista.empenhos[0].numsub.toInt(), 1);
    EXPECT_EQ(lista.empenhos[1].numsub.toInt(), 2);
    EXPECT_EQ(lista.empenhos[0].quantos, 2);
    // liquidacoesDe gives the indexes of the movements of an entry's commitment; both repeated
    // numbers share all four.
    EXPECT_EQ(lista.liquidacoesDe(0), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(lista.liquidacoesDe(1), lista.liquidacoesDe(0));
}

TEST_F(LiquidationNumbering, ANoToEitherBackupQuestionChangesNothing) {
    resto(10, 40, {{3, 1, 0}, {4, 1, 0}});
    // A no to the first question ends it after one message; a yes then a no ends it after two.
    for (const QList<bool>& answers : {QList<bool>{false}, QList<bool>{true, false}}) {
        Lista lista = calcula(dm);
        propoe(lista);
        port.shown.clear();
        port.answer(answers);
        EXPECT_EQ(confirma(dm, lista, port), Resultado::Desistiu);
        ASSERT_EQ(port.shown.size(), answers.size());
        EXPECT_EQ(port.shown[0].text, QStringLiteral("Antes de efetuar a Alteração é altamente "
                                                     "necessário efetuar o Backup!!!\rDeseja "
                                                     "continuar?"));
        if (answers.size() == 2) {
            EXPECT_EQ(port.shown[1].text, QStringLiteral("Já efetuou o Backup?"));
        }
        // Either way, nothing is rewritten.
        EXPECT_EQ(stored(10), (QStringList{"1", "1"}));
    }
}

// Proposal 1, 2, 3 with the third typed over as 2, so 2 would repeat.
TEST_F(LiquidationNumbering, AProposalThatRepeatsANumberIsNotWritten) {
    resto(10, 40, {{3, 1, 0}, {4, 1, 0}, {5, 2, 0}});
    Lista lista = calcula(dm);
    propoe(lista);
    lista.liquidacoes[2].novoNumero = 2; // typed over the proposal
    // Refused before the backup questions are asked.
    port.answer({true, true});
    EXPECT_EQ(confirma(dm, lista, port), Resultado::Recusada);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_FALSE(port.shown[0].question);
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("O novo número 2 se repete")));
    // A blank number (0) is refused too, with a single message that is not a question.
    lista.liquidacoes[2].novoNumero = 0; // left blank
    port.shown.clear();
    EXPECT_EQ(confirma(dm, lista, port), Resultado::Recusada);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_FALSE(port.shown[0].question);
    EXPECT_EQ(stored(10), (QStringList{"1", "1", "2"}));
}

// A refusal of the database anywhere rolls the whole correction back: the
// commitment corrected before it too.
TEST_F(LiquidationNumbering, ARefusedRowRollsEverythingBack) {
    resto(10, 40, {{3, 1, 0}, {4, 1, 0}});
    resto(11, 41, {{3, 4, 0}, {4, 4, 0}});
    // The trigger refuses every update to commitment 11's movements, so the correction fails on
    // that commitment.
    inst.execute("CREATE EXCEPTION EX_LIQ 'Liquidação já paga'");
    inst.execute("CREATE TRIGGER DESLIQ_BU FOR DESLIQ BEFORE UPDATE AS BEGIN IF (OLD.PKEMP = 11) "
                 "THEN EXCEPTION EX_LIQ; END");
    Lista lista = calcula(dm);
    ASSERT_EQ(lista.grupos.size(), 2);
    propoe(lista);
    port.answer({true, true});
    // The transaction is rolled back: both commitments keep their numbers, and the check still
    // finds both repeats.
    EXPECT_EQ(confirma(dm, lista, port), Resultado::Falhou);
    EXPECT_EQ(stored(10), (QStringList{"1", "1"}));
    EXPECT_EQ(stored(11), (QStringList{"4", "4"}));
    ASSERT_FALSE(port.shown.isEmpty());
    EXPECT_TRUE(port.shown.last().text.startsWith(QStringLiteral("Erro ao efetuar a Correção!!!")));
    EXPECT_TRUE(port.shown.last().text.contains(QStringLiteral("Liquidação já paga")));
    EXPECT_EQ(duplicados(), 2);
}

TEST_F(LiquidationNumbering, AMovementChangedMeanwhileRefusesTheCorrection) {
    resto(10, 40, {{3, 1, 0}, {4, 1, 0}});
    // The list is read once, before each change, so confirma works from data that is now stale.
    Lista lista = calcula(dm);
    propoe(lista);
    struct Case {
        const char* label;
        const char* change;
        const char* undo;
    } cases[] = {
        {"value", "update DESLIQ set VADEM = 99 where DATAE = '2024-01-04'",
         "update DESLIQ set VADEM = 100 where DATAE = '2024-01-04'"},
        // A third movement with the repeated number appears after the list was read.
        {"added",
         "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) values (10, 2, '2024-01-09', 5)",
         "delete from DESLIQ where DATAE = '2024-01-09'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        inst.execute(QString::fromLatin1(c.change));
        port.answer({true, true});
        // The stored movements no longer match what was read, so confirma fails and writes
        // nothing. The undo restores the data for the next case.
        EXPECT_EQ(confirma(dm, lista, port), Resultado::Falhou);
        inst.execute(QString::fromLatin1(c.undo));
        EXPECT_EQ(stored(10), (QStringList{"1", "1"}));
    }
}

} // namespace
