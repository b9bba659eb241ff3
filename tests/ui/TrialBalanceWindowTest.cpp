/*
 * Tests of the trial balance window, driven through its own widgets against a database fixture.
 * Each test seeds postings with post() or stored balances with stored(), then picks period, type
 * and entity. It clicks a button and checks the messages recorded in port.shown, the grid's model
 * and the reports caught by the showReport hook. The fixture swaps the entity search and the
 * opening choice for counters, so no modal dialog opens. Answers to questions come from
 * port.answers; with none queued the question counts as No, as the first Recalcular test shows.
 */
#include "balance/ui/TrialBalanceWindow.h"
#include "balance/BalanceFixture.h"
#include "balance/BalanceTexts.h"
#include "balance/ui/BalanceModel.h"
#include "widgets/BeigeGrid.h"
#include "widgets/TitlePanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace sigap;
using namespace sigap::balance;
using namespace sigap::test;

namespace {

// Builds one window per test over the fixture's three entities and records whatever the window
// hands to its hooks.
class BalanceteWindow : public BalanceFixture {
protected:
    void SetUp() override {
        // The fixture lists the three entities; the window shows these names and states.
        inst.exec({"UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL', GERA_AUDESP = 'N' "
                   "WHERE EMPRESA = 1",
                   "UPDATE TABEMPRESA SET NOME = 'CÂMARA MUNICIPAL', GERA_AUDESP = 'S' "
                   "WHERE EMPRESA = 2",
                   "UPDATE TABEMPRESA SET NOME = 'FUNDO', GERA_AUDESP = 'S' WHERE EMPRESA = 3",
                   "UPDATE CADCLI SET EMPRESA = 3, CLNT1 = 'MUNICÍPIO DE TESTE'"});
        // The window is built only after the entity rows are updated, so the names and flags it
        // reads are the ones set above.
        w = std::make_unique<TrialBalanceWindow>(dm(), port);
        // Reports are collected instead of displayed, so tests can count them and inspect titles
        // and rows.
        w->showReport = [this](const report::Document& doc) { printed << doc; };
        w->searchEntity = [this]() -> std::optional<std::pair<QString, QString>> {
            ++searches;
            return std::nullopt;
        };
        // Returns `chosen`, which starts empty; the window then treats the choice as cancelled and
        // keeps what it already shows.
        w->chooseOpening = [this]() -> std::optional<int> {
            ++choices;
            return chosen;
        };
        w->show();
        QApplication::processEvents(); // the type handler of the first display
        // Drops the messages from that first display, so each test counts only the messages its
        // own clicks produce.
        port.shown.clear();
    }
    // Closes any list popup a test left open, such as the one the refusal test opens on a combo
    // box.
    void TearDown() override {
        for (QComboBox* c : {w->mes(), w->tipo()})
            c->hidePopup();
    }

    // The entity is set last because changing the type can clear the entity field, as the first
    // test checks.
    void choose(int period, BalanceType type, const QString& entity = {}) {
        w->mes()->setCurrentIndex(period);
        w->tipo()->setCurrentIndex(int(type));
        w->entidade()->setText(entity);
    }
    // The display text of a column, per row.
    QStringList column(int c) const {
        QStringList out;
        // Reads the rows in model order, so expected lists follow the order the grid shows.
        QAbstractItemModel* m = w->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    QStringList shownTexts() const { return port.texts(); }

    std::unique_ptr<TrialBalanceWindow> w;
    // Every document passed to showReport, in the order it was produced.
    QList<report::Document> printed;
    // How many times the entity search hook ran.
    int searches = 0;
    // How many times the opening choice hook ran.
    int choices = 0;
    // The answer the opening choice hook gives; it is empty until a test sets it.
    std::optional<int> chosen;
};

TEST_F(BalanceteWindow, OpensWithNothingChosenAndTheEntityGroupHidden) {
    EXPECT_EQ(w->windowTitle(), "Balancete de Verificação de saldos");
    EXPECT_EQ(w->mes()->currentIndex(), -1);
    EXPECT_EQ(w->tipo()->currentIndex(), -1);
    // Fourteen periods: index 13 is the closing month checked below.
    EXPECT_EQ(w->mes()->count(), 14);
    EXPECT_EQ(w->nomeEntidade()->text(), "???"); // until an entity is chosen
    EXPECT_EQ(w->mes()->itemText(13), "13º Mês - Encerramento");
    EXPECT_EQ(w->tipo()->itemText(2), "BALANCETE-CONSOLIDADO");
    EXPECT_FALSE(w->entidadeGroup()->isVisible());
    EXPECT_FALSE(w->errorsPanel()->isVisible());
    EXPECT_EQ(w->shown(), nullptr);
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_EQ(w->grid()->toolTip(),
              "Clique 2 vezes sobre a conta para visualizar os lançamentos do periodo !");

    // The heading sets both the window title and the title panel's caption.
    w->setHeading("Balancete SIGAP", QColor(0, 128, 128));
    EXPECT_EQ(w->windowTitle(), "Balancete SIGAP");
    EXPECT_EQ(w->heading()->title(), "Balancete SIGAP");

    // Only the isolated type needs an entity, so only that type shows the group; switching away
    // hides it and empties the field.
    w->tipo()->setCurrentIndex(int(BalanceType::Isolado));
    EXPECT_TRUE(w->entidadeGroup()->isVisible());
    w->entidade()->setText("1");
    w->tipo()->setCurrentIndex(int(BalanceType::Conjunto));
    EXPECT_FALSE(w->entidadeGroup()->isVisible());
    EXPECT_EQ(w->entidade()->text(), QString());
}

// Each case leaves out one input, and both buttons run the same checks in the same order: month,
// then type, then entity.
TEST_F(BalanceteWindow, MissingInputsAreRefusedBeforeAnyQuery) {
    struct Case {
        int period;
        int type;
        const char* entity;
        QString message;
        QWidget* focused;
    };
    const Case cases[] = {
        {-1, -1, "", kEspecifiqueMes, w->mes()},
        {2, -1, "", kEspecifiqueTipo, w->tipo()},
        {2, 0, "", kEspecifiqueEntidade, w->entidade()},
        {2, 0, "1 OR 1=1", kEspecifiqueEntidade, w->entidade()},
    };
    // The text "1 OR 1=1" is refused just like an empty entity, before any query is built from it.
    for (QPushButton* button : {w->visualizar(), w->recalcular()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(button->text().toStdString() + " " + std::to_string(c.period) + " " +
                         std::to_string(c.type) + " " + c.entity);
            w->mes()->setCurrentIndex(c.period);
            w->tipo()->setCurrentIndex(c.type);
            w->entidade()->setText(c.entity);
            // Cleared before each click so that exactly one warning is expected per case.
            port.shown.clear();
            button->click();
            ASSERT_EQ(port.shown.size(), 1);
            EXPECT_EQ(port.shown[0].title, "Atenção");
            EXPECT_EQ(port.shown[0].text, c.message);
            EXPECT_FALSE(port.shown[0].question);
            EXPECT_EQ(w->focusWidget(), c.focused);
            // When focus goes to a combo box its list is also opened; it is closed here so the
            // next case starts from a closed list.
            if (auto* list = qobject_cast<QComboBox*>(c.focused)) {
                EXPECT_TRUE(list->view()->isVisible()); // the list is opened
                list->hidePopup();
            }
        }
    }
    // No refused click may leave a balance on screen.
    EXPECT_EQ(w->shown(), nullptr);
}

TEST_F(BalanceteWindow, RecalcularAsksAndIsRefusedByPostingsOnUnknownAccounts) {
    // Posting 2 uses an account that is not in the chart, so the recalculation must stop on it.
    post(1, 1, "2011-03-02", "111", "10", "0");
    post(2, 1, "2011-03-02", "999999999999999", "0", "10");
    choose(3, BalanceType::Isolado, "1");
    // No answer is queued, so the question is the only message and nothing is calculated.
    w->recalcular()->click(); // answered No
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].question);
    EXPECT_EQ(port.shown[0].text, "Recalcular BALANCETE-ISOLADO Referente a Março?");
    EXPECT_FALSE(w->errorsPanel()->isVisible());

    port.answers.enqueue(true);
    w->recalcular()->click();
    EXPECT_TRUE(w->errorsPanel()->isVisible());
    // The message names the account, the control number and the UG, the first and second arguments
    // of post() for that posting.
    EXPECT_EQ(
        w->errors()->toPlainText(),
        QString("CONTA N.º 999999999999999 NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º 2 - UG "
                "1)"));
    // A refused recalculation writes no rows for the period.
    EXPECT_EQ(periodRows(dm().Conexao, 3, "1 = 1"), std::vector<std::string>());
    EXPECT_EQ(w->shown(), nullptr);
}

TEST_F(BalanceteWindow, RecalcularStoresShowsAndReportsTitlePostings) {
    // The March postings of entity 1 balance at 10 each side; the May postings of entity 2 go to
    // the title accounts 1 and 2.
    post(1, 1, "2011-03-02", "111", "10", "0");
    post(2, 1, "2011-03-02", "211", "0", "10");
    post(3, 2, "2011-05-02", "1", "3", "0", "CAUÇÃO NA CONTA TÍTULO");
    post(4, 2, "2011-05-02", "2", "0", "3", "CAUÇÃO NA CONTA TÍTULO");
    choose(3, BalanceType::Isolado, "1");
    port.answers.enqueue(true);
    w->recalcular()->click();
    // Three messages in turn: the question, the calculation done, and the check error raised by
    // the title postings.
    EXPECT_EQ(shownTexts(), (QStringList{"Recalcular BALANCETE-ISOLADO Referente a Março?",
                                         kCalculoEfetuado, kErroNaChecagem}));
    EXPECT_EQ(port.shown[2].title, "ERRO NA CHECAGEM");
    ASSERT_NE(w->shown(), nullptr);
    // The synthetic parents 1 and 2 are added above the analytic accounts, and codes are shown
    // split into levels.
    EXPECT_EQ(column(BalanceModel::Conta),
              (QStringList{"1.0.0.0.0.00.00.00.00.00", "1.1.1.0.0.00.00.00.00.00",
                           "2.0.0.0.0.00.00.00.00.00", "2.1.1.0.0.00.00.00.00.00"}));
    // The 10,00 debit on 111 rolls up into its parent 1, while 2 and 211 carry no debit.
    EXPECT_EQ(column(BalanceModel::Debito), (QStringList{"10,00", "10,00", "0,00", "0,00"}));
    EXPECT_EQ(w->totals()->text(),
              "Saldo Anterior: 0,00   Débito: 10,00   Crédito: 10,00   Saldo Atual: 0,00");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].title, "D  I  Á  R  I  O");
    // The diary report lists the two postings on title accounts.
    EXPECT_EQ(printed[0].groups[0].rows.size(), 2u);
    EXPECT_FALSE(w->errorsPanel()->isVisible());
}

TEST_F(BalanceteWindow, VisualizarShowsTheStoredBalanceAndItsInconsistencies) {
    // Conjunto needs no entity, so month and type are enough.
    choose(4, BalanceType::Conjunto);
    w->visualizar()->click();
    EXPECT_EQ(shownTexts(), QStringList{kNadaEncontrado});
    EXPECT_EQ(w->shown(), nullptr);

    // stored() takes the period, entity and account, then the previous balance, debit, credit and
    // final balance.
    stored(4, 1, "1", "0", "5", "0", "5");
    stored(4, 1, "111", "0", "5", "0", "5");
    stored(4, 1, "2", "0", "0", "5", "-5");
    stored(4, 1, "211", "0", "0", "5", "-5");
    port.shown.clear();
    w->visualizar()->click();
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_EQ(w->grid()->model()->rowCount(), 8); // each row and its sum under entity 0
    EXPECT_FALSE(w->errorsPanel()->isVisible());
    // With a consistent balance the button only reports that none was found and keeps the panel
    // closed.
    w->inconsistencias()->click();
    EXPECT_EQ(shownTexts(), QStringList{kNenhumaInconsistencia});

    // Entity 2 now adds two rows, which makes the print further down 4 + 2 + 4 sum rows = 10.
    stored(4, 2, "211", "0", "1", "0", "1"); // credit nature ending in debit
    stored(4, 2, "111", "0", "0", "1", "-1");
    port.shown.clear();
    w->visualizar()->click();
    EXPECT_EQ(shownTexts(), QStringList{kInconsistenciasACorrigir});
    EXPECT_TRUE(w->errorsPanel()->isVisible());
    EXPECT_TRUE(w->errors()->toPlainText().contains(
        "->CONTA \"211000000000000-FORNECEDORES\" NATUREZA ->C SALDO FINAL:1,00"));

    // Closing the panel does not discard the inconsistencies: the button reopens the panel
    // silently instead of showing the message again.
    w->findChild<QPushButton*>("BtFecharErros")->click();
    EXPECT_FALSE(w->errorsPanel()->isVisible());
    port.shown.clear();
    w->inconsistencias()->click();
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_TRUE(w->errorsPanel()->isVisible());

    // The error report takes its title from the balance type and its subtitle from the month,
    // Abril for period 4.
    w->findChild<QPushButton*>("BtImprimirErros")->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].title, "BALANCETE-CONJUNTO");
    EXPECT_EQ(printed[0].subtitle, "Abril");
    EXPECT_EQ(printed[0].groups[0].caption, "Relação de inconsistências");

    // The balance's own print hides the panel.
    w->findChild<QPushButton*>("BtImprimir")->click();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].title, "BALANCETE-CONJUNTO");
    EXPECT_EQ(printed[1].groups[0].rows.size(), 10u);
    EXPECT_FALSE(w->errorsPanel()->isVisible());
}

// Three stored rows for entity 1: synthetic 1, analytic 111, and 211 whose debit final balance
// runs against its nature.
TEST_F(BalanceteWindow, GridColoursFollowTheNatureAndTheInvertedBalances) {
    stored(4, 1, "1", "0", "5", "0", "5");
    stored(4, 1, "111", "0", "5", "0", "5");
    stored(4, 1, "211", "0", "5", "0", "5"); // inverted
    choose(4, BalanceType::Isolado, "1");
    w->visualizar()->click();
    QAbstractItemModel* m = w->grid()->model();
    ASSERT_EQ(m->rowCount(), 3);
    // Column 2 is the one read for colours and fonts in every row here.
    const auto color = [&](int row, int role) {
        return m->index(row, 2).data(role).value<QColor>();
    };
    // Synthetic rows are bold on the striped background, and analytic rows are blue without a font
    // of their own.
    EXPECT_EQ(color(0, Qt::BackgroundRole), BeigeGrid::kOddRow);
    EXPECT_EQ(color(0, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_TRUE(m->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(color(1, Qt::BackgroundRole), BeigeGrid::kEvenRow);
    EXPECT_EQ(color(1, Qt::ForegroundRole), QColor(Qt::blue));
    EXPECT_FALSE(m->index(1, 2).data(Qt::FontRole).isValid());
    // An inverted balance is painted red with white text, and KeepsBackgroundRole tells the grid
    // not to stripe over that red.
    EXPECT_EQ(color(2, Qt::BackgroundRole), QColor(Qt::red));
    EXPECT_EQ(color(2, Qt::ForegroundRole), QColor(Qt::white));
    EXPECT_TRUE(m->index(2, 2).data(BeigeGrid::KeepsBackgroundRole).toBool());
    EXPECT_FALSE(m->index(1, 2).data(BeigeGrid::KeepsBackgroundRole).toBool());
}

TEST_F(BalanceteWindow, OpeningOfAnEntityWithOnlyTheLoadedOpening) {
    // Period -1 holds the opening as loaded; with no other opening stored the window reads it
    // without asking.
    stored(-1, 1, "111", "7", "0", "0", "7");
    choose(0, BalanceType::Isolado, "1");
    w->visualizar()->click();
    EXPECT_EQ(choices, 0);
    ASSERT_NE(w->shown(), nullptr);
    EXPECT_EQ(w->shown()->periodRead, kMesAberturaCarregada);
    EXPECT_EQ(column(BalanceModel::SaldoInicial), QStringList{"7,00"});

    // Both openings, before 2010: the user chooses; cancelling shows nothing new.
    stored(0, 1, "111", "0", "1", "0", "1");
    // With both openings stored and MEXER at 2009 the user is asked; the empty answer keeps the
    // loaded opening on screen.
    inst.exec({"UPDATE CADCLI SET MEXER = '2009'"});
    w->visualizar()->click();
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(w->shown()->periodRead, kMesAberturaCarregada);
    // Choosing the other opening switches the read period and shows the debit stored under period
    // 0.
    chosen = kMesAbertura;
    w->visualizar()->click();
    EXPECT_EQ(choices, 2);
    EXPECT_EQ(w->shown()->periodRead, kMesAbertura);
    EXPECT_EQ(column(BalanceModel::Debito), QStringList{"1,00"});
}

TEST_F(BalanceteWindow, StateSpDisablesRecalcularForBalancesTheEntitiesImport) {
    // Each case sets the state and type, and optionally an entity, then checks the Recalcular
    // button and whether the warning appeared.
    struct Case {
        const char* est;
        int type;
        const char* entity; // left after choosing the isolated type
        bool before, after; // Recalcular enabled
        bool warned;
    };
    // Under SP: the combined types disable it with a warning, entity 2 with GERA_AUDESP S does
    // too, and entity 3, the client's own, or entity 1 enables it; under RO the state set
    // beforehand is left as it is.
    const Case cases[] = {
        {"SP", 1, nullptr, true, false, true},   {"SP", 2, nullptr, true, false, true},
        {"SP", 0, nullptr, false, true, false},  {"SP", 0, "3", false, true, false}, // own entity
        {"SP", 0, "2", true, false, true},       {"SP", 0, "1", false, true, false},
        {"RO", 1, nullptr, false, false, false}, {"RO", 1, nullptr, true, true, false},
        {"RO", 0, "2", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.est) + " " + std::to_string(c.type) + " " +
                     (c.entity ? c.entity : "-") + " " + std::to_string(c.before));
        inst.exec({QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(c.est)});
        // Resetting the type first makes the next choice a change even when it repeats the
        // previous case's type.
        w->tipo()->setCurrentIndex(-1);
        // The button starts from the case's state so the test can see whether the handlers changed
        // it.
        w->recalcular()->setEnabled(c.before);
        w->tipo()->setCurrentIndex(c.type);
        if (c.entity) {
            // Set again because choosing the type may already have changed it; entidadeExit runs
            // the leave check directly.
            w->recalcular()->setEnabled(c.before);
            port.shown.clear();
            w->entidade()->setText(c.entity);
            w->entidadeExit();
        }
        EXPECT_EQ(w->recalcular()->isEnabled(), c.after);
        EXPECT_EQ(shownTexts().contains(kRecalcularDesabilitado), c.warned);
        port.shown.clear();
    }
}

TEST_F(BalanceteWindow, LeavingTheEntityFieldNamesTheEntityOrSearchesForIt) {
    w->tipo()->setCurrentIndex(0);
    w->entidade()->setText("2");
    // A known code fills in the name without calling the search.
    w->entidadeExit();
    EXPECT_EQ(w->nomeEntidade()->text(), "CÂMARA MUNICIPAL");
    EXPECT_EQ(searches, 0);
    // An unknown code calls the search, which finds nothing, and focus returns to the field.
    w->entidade()->setText("9");
    w->entidadeExit();
    EXPECT_EQ(w->nomeEntidade()->text(), "???");
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(w->focusWidget(), w->entidade());
    // An empty field neither searches nor warns.
    w->entidade()->setText("");
    w->entidadeExit();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(port.shown.isEmpty());

    // Down leaves the field as Tab would, and leaving checks it.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->entidade()->setFocus();
    w->entidade()->setText("8");
    QTest::keyClick(w->entidade(), Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), w->entidade());
    // The leave check runs from the event queue, so the count rises only after events are
    // processed.
    QApplication::processEvents();
    EXPECT_EQ(searches, 2);

    // A search that returns a code and name fills in both fields.
    w->searchEntity = []() -> std::optional<std::pair<QString, QString>> {
        return std::pair<QString, QString>{"1", "PREFEITURA MUNICIPAL"};
    };
    w->pesquisaEntidade()->click();
    EXPECT_EQ(w->entidade()->text(), "1");
    EXPECT_EQ(w->nomeEntidade()->text(), "PREFEITURA MUNICIPAL");
}

TEST_F(BalanceteWindow, AccountFieldFindsTheFirstAccountBeginningWithTheDigitsTyped) {
    // All balances are zero; only the codes matter for the search, and the grid holds 1, 111, 2,
    // 211 in that order.
    for (const char* code : {"1", "111", "2", "211"})
        stored(4, 1, code, "0", "0", "0", "0");
    choose(4, BalanceType::Isolado, "1");
    w->visualizar()->click();
    // The search starts away from the answer, on the last row, to show that it moves the current
    // row.
    w->grid()->setCurrentIndex(w->grid()->model()->index(3, 0));

    QTest::keyClicks(w->conta(), "2");
    QTest::keyClick(w->conta(), Qt::Key_Return);
    // "2" lands on row 2, the first code that begins with 2, and not on 211.
    EXPECT_EQ(w->grid()->currentIndex().row(), 2);
    w->conta()->clear();
    QTest::keyClicks(w->conta(), "1x");
    EXPECT_EQ(w->conta()->text(), "1"); // only digits and the comma
    // A code pasted with its dots keeps its digits.
    w->conta()->clear();
    w->conta()->insert(QStringLiteral("1.1.1.2.01"));
    EXPECT_EQ(w->conta()->text(), "111201");
    w->conta()->clear();
    // The keypad Enter works like Return.
    QTest::keyClicks(w->conta(), "1");
    QTest::keyClick(w->conta(), Qt::Key_Enter);
    EXPECT_EQ(w->grid()->currentIndex().row(), 0);
    EXPECT_TRUE(port.shown.isEmpty());

    // The field's digits now begin no stored code, so the warning appears and the current row
    // stays put.
    QTest::keyClicks(w->conta(), "9");
    QTest::keyClick(w->conta(), Qt::Key_Return);
    EXPECT_EQ(shownTexts(), QStringList{kContaNaoLocalizada});
    EXPECT_EQ(w->grid()->currentIndex().row(), 0);
}

TEST_F(BalanceteWindow, DoubleClickOpensTheLedgerOfAnAnalyticAccountOnly) {
    // Entity 1 has a February debit and a March credit on 111; the posting of entity 2 must stay
    // out of the ledger.
    post(1, 1, "2011-02-10", "111", "100", "0", "SALDO DE FEVEREIRO");
    post(2, 1, "2011-03-05", "111", "0", "30", "PAGAMENTO DE MARÇO");
    post(3, 2, "2011-03-06", "111", "0", "1", "OUTRA ENTIDADE");
    stored(3, 1, "1", "100", "0", "30", "70");
    stored(3, 1, "111", "100", "0", "30", "70");
    choose(3, BalanceType::Isolado, "1");
    w->visualizar()->click();
    port.shown.clear();
    // Row 0 is the synthetic account 1, which has no ledger of its own.
    w->gridDoubleClick(0);
    EXPECT_EQ(shownTexts(), QStringList{kContaSintetica});
    EXPECT_TRUE(printed.isEmpty());

    port.shown.clear();
    w->gridDoubleClick(1);
    EXPECT_TRUE(port.shown.isEmpty());
    ASSERT_EQ(printed.size(), 1);
    const report::Document& ledger = printed[0];
    EXPECT_EQ(ledger.title, "R A Z Ã O ");
    ASSERT_EQ(ledger.groups.size(), 1u);
    const auto& rows = ledger.groups[0].rows;
    // Two rows: the opening carried from before March and the March payment, without the other
    // entity's posting.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[4], "100,00"); // the opening before March
    EXPECT_EQ(rows[1].cells[1], "PAGAMENTO DE MARÇO");
}

TEST_F(BalanceteWindow, ClosingPeriodLedgerNeedsTheClosingPostings) {
    // A stored closing balance alone is not enough: the closing ledger needs closing postings, and
    // none exist here.
    stored(13, 1, "111", "0", "0", "0", "1");
    choose(13, BalanceType::Isolado, "1");
    w->visualizar()->click();
    port.shown.clear();
    w->gridDoubleClick(0);
    EXPECT_EQ(shownTexts(), QStringList{kSemEncerramento});
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(BalanceteWindow, FecharHidesThePanelAndCloses) {
    // Recalculating with an unknown account opens the errors panel, so closing has something to
    // hide.
    post(1, 1, "2011-03-02", "999999999999999", "0", "10");
    choose(3, BalanceType::Consolidado);
    port.answers.enqueue(true);
    w->recalcular()->click();
    ASSERT_TRUE(w->errorsPanel()->isVisible());
    w->findChild<QPushButton*>("BtFechar")->click();
    EXPECT_FALSE(w->isVisible());
    // isHidden is checked rather than isVisible, since a panel inside a hidden window never counts
    // as visible anyway.
    EXPECT_TRUE(w->errorsPanel()->isHidden());
}

} // namespace
