// The maintenance windows as the user meets them: opened from the main
// window, their grids, keys and buttons.
#include "MainWindow.h"
#include "data/DataModule.h"
#include "lookup/ui/ClassificationSearchDialog.h"
#include "maintenance/ui/AccountingLockWindow.h"
#include "maintenance/ui/FinancialDocTypesWindow.h"
#include "maintenance/ui/LiquidationNumberingWindow.h"
#include "maintenance/ui/RestosModel.h"
#include "maintenance/ui/RestosWindow.h"
#include "maintenance/ui/ReleaseKeyDialog.h"
#include "support/HostInstallation.h"
#include "support/Representative.h"
#include "support/ScriptedPort.h"
#include "ui/UiSupport.h"
#include "widgets/WaitWindows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::waitFor;
using sigap::test::whenModal;

namespace {

// Fixture for the maintenance windows. SetUp seeds shared rows and then connects the data module.
// resto adds a commitment with its FRESPA row. stored reads one value back, with "-" for null. key
// sends a bare key press.
class MaintenanceWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeds two allocations of empresa 1 (one with EXTRA 'S'), unit '020101', an expense
        // category with two CONPLA_TCE accounts, supplier 7, document types 1 and 2, and two
        // RECEIT rows with no document type.
        for (const char* sql : {
                 "insert into DESDIS (FICHA, EMPRESA, EXTRA, BALCO) values (1, 1, 'S', "
                 "'321101010000000')",
                 "insert into DESDIS (FICHA, EMPRESA, EXTRA, CODLO) values (2, 1, 'N', '020101')",
                 "insert into TABUNIDADE (CODLO, NOME) values ('020101', 'ADMINISTRAÇÃO')",
                 "insert into TABCATEC (CATEC, NOME) values ('3.3.90.39.01', 'SERVIÇOS')",
                 "insert into CONPLA_TCE (BALCO, GRUPO) values ('333903901000000', 'F')",
                 "insert into CONPLA_TCE (BALCO, GRUPO) values ('333903900000000', 'F')",
                 "insert into DESFOR (CODIF, NOME) values (7, 'FORNECEDOR LTDA')",
                 "insert into TIPO_DOC_FINANCEIRO (CODIGO, DESCR) values (1, 'CHEQUE')",
                 "insert into TIPO_DOC_FINANCEIRO (CODIGO, DESCR) values (2, 'TRANSFERÊNCIA')",
                 "insert into RECEIT (NLANC, VAREC) values (1, 10)",
                 "insert into RECEIT (NLANC, VAREC) values (2, 20)",
             })
            inst.execute(QString::fromUtf8(sql));
        // Connecting after the inserts means the data module starts with the seeded rows already
        // present.
        dm.connectCurrent();
    }
    void resto(int pkemp, int nempg, const char* codlo, const char* catec, const char* fri) {
        inst.execute(QStringLiteral("insert into DESPES (PKEMP, PKEMPR, FICHA, NEMPG, TPEM, DATAE, "
                                    "VADEM, CODIF, CODLO_ANT, CFPRO_ANT, CATEC_ANT, FRI, FRG, FRC, "
                                    "FONRO) values (%1, %1, 1, %2, 'EX', '2023-05-02', 100, 7, %3, "
                                    "'04.122.0001.2001.0000', %4, %5, '1', '00', 0)")
                         .arg(pkemp)
                         .arg(nempg)
                         .arg(QString::fromLatin1(codlo), QString::fromLatin1(catec),
                              QString::fromLatin1(fri)));
        inst.execute("insert into FRESPA (PKEMP, CODLO_ANT) values (?, '020101')", {pkemp});
    }
    QString stored(const QString& sql) {
        const db::Value v = inst.scalar(sql);
        // Null becomes "-", so an unwritten column is told apart from an empty string.
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
    // Sends only a key press, synchronously and straight to the widget, so it reaches the widget
    // whether or not it has focus.
    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

TEST_F(MaintenanceWindows, TheMainWindowOpensThem) {
    startup::Installation installation;
    installation.exercicio = QStringLiteral("2024");
    MainWindow window(dm, port, installation, QStringLiteral("maria"));
    const struct {
        const char* caption;
        const char* title;
        bool waitWindow;
        const char* objectName;
    } modals[] = {
        {"Restos à Pagar",
         "Manutenção de Restos a Pagar para adequação das classificações do Sigap", true,
         "frmrestosManu"},
        {"Trava SIGAP", "TCE/RO", true, "FrmTrava"},
        {"Liquidação", "TCE - RO", false, "FrmLiquidacao"},
    };
    for (const auto& m : modals) {
        SCOPED_TRACE(m.caption);
        QString title, objectName;
        bool waiting = false;
        whenModal([&](QWidget* modal) {
            title = modal->windowTitle();
            objectName = modal->objectName();
            // Read inside the callback, so it reflects whether the wait window is up while the
            // modal is open.
            waiting = TfrmAguardeVista::current() != nullptr;
            modal->close();
        });
        window.button(QString::fromUtf8(m.caption))->click();
        EXPECT_EQ(title, QString::fromUtf8(m.title));
        EXPECT_EQ(objectName, QLatin1String(m.objectName));
        EXPECT_EQ(waiting, m.waitWindow);
        // After the dialog closes, no wait window remains.
        EXPECT_EQ(TfrmAguardeVista::current(), nullptr); // freed with the dialog
    }
    window.button(QStringLiteral("Tipo Doc. Financeiro"))->click();
    // Tipo Doc. Financeiro opens as a child of the frame, not as a modal.
    EXPECT_NE(qobject_cast<FinancialDocTypesWindow*>(window.activeChild()), nullptr);
    EXPECT_EQ(window.activeChild()->objectName(), QStringLiteral("FrmTipoDocFinanInforme"));
}

TEST_F(MaintenanceWindows, LiquidationWindowProposesAndCorrects) {
    resto(10, 40, "'020101'", "'3.3.90.39.01'", "0");
    // Three liquidations of commitment 10: two numbered 1 and one numbered 2, in date order.
    for (const char* l :
         {"(10, 1, '2024-01-03', 10)", "(10, 1, '2024-01-04', 20)", "(10, 2, '2024-01-05', 30)"})
        inst.execute(QStringLiteral("insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) values %1")
                         .arg(QString::fromLatin1(l)));
    LiquidationNumberingWindow w(dm, port);
    w.show();
    const auto column = [&](int c) {
        QStringList out;
        // As many as the grid shows, not only what its model holds.
        for (int r = 0; r < w.liquidacoes()->verticalHeader()->count(); ++r)
            out << w.liquidacoes()->model()->index(r, c).data().toString();
        return out;
    };
    ASSERT_EQ(w.empenhos()->model()->rowCount(), 1);
    EXPECT_EQ(w.empenhos()->model()->index(0, 0).data().toString(), "40");
    EXPECT_EQ(column(0), (QStringList{"1", "1", "2"}));
    // Column 3 holds the proposed numbers and is empty before Corrigir.
    EXPECT_EQ(column(3), (QStringList{"", "", ""}));
    EXPECT_TRUE(w.corrigir()->isEnabled());
    EXPECT_FALSE(w.confirmar()->isEnabled());

    w.corrigir()->click();
    // The proposal numbers the liquidations 1, 2, 3 in order. Only column 3 is editable, and the
    // close button becomes "Cancela&r".
    EXPECT_EQ(column(3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Cancela&r"));
    auto* model = static_cast<QStandardItemModel*>(w.liquidacoes()->model());
    EXPECT_TRUE(model->item(2, 3)->isEditable());
    EXPECT_FALSE(model->item(2, 0)->isEditable());

    // Cancelar drops the proposal.
    w.fechar()->click();
    EXPECT_EQ(column(3), (QStringList{"", "", ""}));
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Fecha&r"));

    // A number typed over the proposal is the one written.
    w.corrigir()->click();
    model->item(2, 3)->setText("7");
    // Confirmar asks two questions, and both are answered yes. The typed 7 replaces the proposed
    // 3, so in date order the numbers become 1, 2, 7.
    port.answer({true, true});
    w.confirmar()->click();
    EXPECT_EQ(port.shown.last().text, QStringLiteral("Correção efetuada com sucesso!!!"));
    EXPECT_EQ(stored("select list(NUMSUB) from (select NUMSUB from DESLIQ order by DATAE)"),
              "1,2,7");
    // Afterwards the commitment is gone from the list, Corrigir is disabled and correcting mode is
    // over.
    EXPECT_EQ(w.empenhos()->model()->rowCount(), 0);
    EXPECT_FALSE(w.corrigir()->isEnabled());
    EXPECT_FALSE(w.isCorrecting());
}

TEST_F(MaintenanceWindows, DocumentTypeIsCheckedOnEnterAndOnLeavingTheRow) {
    FinancialDocTypesWindow w(dm, port);
    w.show();
    // Seven tabs. The first lists the two RECEIT rows, row r being NLANC r + 1.
    ASSERT_EQ(w.tabs()->count(), 7);
    QTableView* grid = w.grid(0);
    RecordSetModel* m = w.model(0);
    ASSERT_EQ(m->rowCount(), 2);
    const QString aviso = QStringLiteral("Tipo de Documento Financeiro não existe. Verifique!");
    // Sets the current row before editing, so the checks on leaving the row apply to the row being
    // typed.
    const auto type = [&](int row, const char* code) {
        grid->setCurrentIndex(m->index(row, 0));
        EXPECT_TRUE(m->setData(m->index(row, 0), QString::fromLatin1(code), Qt::EditRole));
    };

    // Enter: an unknown code is warned of and not stored.
    type(0, "9");
    port.shown.clear();
    key(grid, Qt::Key_Return);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, aviso);
    EXPECT_EQ(stored("select TIPODOCFINAN from RECEIT where NLANC = 1"), "-");

    // Leaving the row: the same warning, and the cursor comes back.
    port.shown.clear();
    grid->setCurrentIndex(m->index(1, 0));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, aviso);
    // The cursor returns to row 0 asynchronously, so waitFor is used, and nothing is stored.
    ASSERT_TRUE(waitFor([&] { return grid->currentIndex().row() == 0; }));
    EXPECT_EQ(stored("select TIPODOCFINAN from RECEIT where NLANC = 1"), "-");

    // Esc drops the edit; leaving then writes nothing and warns of nothing.
    key(grid, Qt::Key_Escape);
    EXPECT_EQ(m->index(0, 0).data().toString(), "");
    port.shown.clear();
    grid->setCurrentIndex(m->index(1, 0));
    EXPECT_TRUE(port.shown.isEmpty());

    // A known code is stored by Enter, and by leaving the row.
    type(1, "2");
    key(grid, Qt::Key_Return);
    EXPECT_EQ(stored("select TIPODOCFINAN from RECEIT where NLANC = 2"), "2");
    type(0, "1");
    grid->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(stored("select TIPODOCFINAN from RECEIT where NLANC = 1"), "1");
    // Saved rows stay until "&Localizar" reads the tab again.
    EXPECT_EQ(m->rowCount(), 2);
    w.localizar()->click();
    // Reading again lists none, because both rows now have a type and this tab lists only rows
    // without one.
    EXPECT_EQ(m->rowCount(), 0);
}

TEST_F(MaintenanceWindows, DocumentTypeFromTheList) {
    // With NLANC 1 already typed, row 0 of the first tab is NLANC 2.
    inst.execute("update RECEIT set TIPODOCFINAN = 1 where NLANC = 1");
    FinancialDocTypesWindow w(dm, port);
    w.show();
    QTableView* grid = w.grid(0);
    grid->setFocus();
    grid->setCurrentIndex(w.model(0)->index(0, 1));
    key(grid, Qt::Key_F1);
    EXPECT_TRUE(w.typesPanel()->isVisible());
    // List entry 1 is code 2, which is stored at once for NLANC 2. Esc on the list then hides the
    // panel.
    w.escolheTipo(1);
    EXPECT_EQ(stored("select TIPODOCFINAN from RECEIT where NLANC = 2"), "2");
    key(w.typesList(), Qt::Key_Escape);
    EXPECT_FALSE(w.typesPanel()->isVisible());
}

TEST_F(MaintenanceWindows, RestosGridMarksAndSavesRowByRow) {
    resto(10, 40, "'020101'", "'3.3.90.39.01'", "0");
    resto(11, 41, "null", "'3.3.90.39'", "null");
    // Commitment 12 is an annulment of 10 (TPEM 'AN', PKEMPA 10, value -5). It has no
    // classification until the window is closed.
    inst.execute("insert into DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, VADEM, CODIF) values "
                 "(12, 10, 1, 40, 'AN', -5, 7)");
    auto* w = new RestosWindow(dm, port);
    w->show();
    RestosModel* m = w->model();
    ASSERT_EQ(m->rowCount(), 3);
    // The model is addressed by record, and the grid by gridRowOf(record), because a record's grid
    // row need not equal its number.
    const auto cell = [&](qsizetype record, const char* field) {
        return m->index(int(record), m->columnOf(QString::fromLatin1(field)));
    };
    const auto colour = [&](qsizetype record, const char* field) {
        return cell(record, field).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_NE(colour(0, "CODLO_ANT"), RestosModel::kErro);
    EXPECT_EQ(colour(1, "CODLO_ANT"), RestosModel::kErro);
    EXPECT_EQ(colour(1, "CATEC_ANT"), RestosModel::kErro);
    EXPECT_EQ(colour(1, "FRI"), RestosModel::kFonte);
    EXPECT_NE(colour(0, "FRI"), RestosModel::kFonte);

    // Leaving a row whose unit is missing: the warning, and the cursor stays.
    QTableView* grid = w->grid();
    grid->setCurrentIndex(grid->model()->index(w->gridRowOf(1), 0));
    // FRG is edited on record 1. Leaving that record with its unit missing warns, keeps the cursor
    // on record 1 and writes nothing, so FRG stays "1" in the database.
    EXPECT_TRUE(m->setData(cell(1, "FRG"), "2", Qt::EditRole));
    port.shown.clear();
    grid->setCurrentIndex(grid->model()->index(w->gridRowOf(0), 0));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.startsWith("Unidade orçamentária inválida"));
    ASSERT_TRUE(waitFor([&] { return w->currentRecord() == 1; }));
    EXPECT_EQ(stored("select FRG from DESPES where PKEMP = 11"), "1");

    // F1 on a row being edited leaves it as it is, whatever is chosen.
    w->setPick([](Consulta) { return std::optional<QString>(QStringLiteral("020101")); });
    key(grid, Qt::Key_F1);
    EXPECT_TRUE(w->rows().value(1, "CODLO_ANT").isNull());
    // Mended by hand, "&Confirmar" saves it.
    EXPECT_TRUE(m->setData(cell(1, "CODLO_ANT"), "020101", Qt::EditRole));
    EXPECT_TRUE(m->setData(cell(1, "CATEC_ANT"), "3.3.90.39.01", Qt::EditRole));
    w->button(QStringLiteral("&Confirmar"))->click();
    // The three columns are joined with ||. With unit, FRG and category now set, the value is
    // "020101" + "2" + "3.3.90.39.01", which gives "02010123.3.90.39.01". The kErro mark on the
    // category is gone.
    EXPECT_EQ(stored("select CODLO_ANT || FRG || CATEC_ANT from DESPES where PKEMP = 11"),
              "02010123.3.90.39.01");
    EXPECT_NE(colour(1, "CATEC_ANT"), RestosModel::kErro);

    // A source-of-funds list saves the row at once.
    w->setPick([](Consulta) { return std::optional<QString>(QStringLiteral("3")); });
    // A FonteGrupo choice of "3" is written to FRG at once, without Confirmar.
    w->consulta(Consulta::FonteGrupo);
    EXPECT_EQ(stored("select FRG from DESPES where PKEMP = 11"), "3");

    // "&Imprimir" writes the list and hands its printout to the preview.
    QString printed;
    w->setPreview([&](const report::Document& d) { printed = d.title; });
    w->button(QStringLiteral("&Imprimir"))->click();
    EXPECT_EQ(printed, QStringLiteral("INCONSISTENCIAS - AUDESP"));
    EXPECT_TRUE(QFile::exists(inst.dataFolder() + "RPAUDESP.TXT"));

    // Closing copies each commitment's classification to its annulments.
    w->button(QStringLiteral("&Cancelar"))->click();
    EXPECT_EQ(stored("select CODLO_ANT || CATEC_ANT from DESPES where PKEMP = 12"),
              "0201013.3.90.39.01");
    // The window was created with new, so the test deletes it.
    delete w;
}

// F1 opens the classification search over this exercise's units, those
// beginning with 9 hidden; its choice goes to the row, still to be saved.
TEST_F(MaintenanceWindows, F1PicksTheUnitInTheClassificationSearch) {
    resto(10, 40, "null", "'3.3.90.39.01'", "0");
    // The new unit gets an allocation, so only the filter on codes starting with 9 keeps it off
    // the list.
    inst.execute("insert into TABUNIDADE (CODLO, NOME) values ('990101', 'EXTRA')");
    inst.execute("insert into DESDIS (FICHA, EMPRESA, EXTRA, CODLO) values (3, 1, 'N', '990101')");
    RestosWindow w(dm, port);
    w.show();
    w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));
    QStringList listed;
    whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<ClassificationSearchDialog*>(modal);
        // Any other modal is closed at once, so it cannot block the test.
        if (!d) {
            modal->close();
            return;
        }
        const lookup::LookupRows& rows = d->model()->rows();
        for (int r = 0; r < rows.rowCount(); ++r)
            listed << rows.value(r, "codlo").toString();
        d->ok()->click();
    });
    key(w.grid(), Qt::Key_F1);
    EXPECT_EQ(listed, QStringList{"020101"});
    // The choice goes to the row and marks it changed, but the database still holds null.
    EXPECT_EQ(w.rows().value(0, "CODLO_ANT").toString(), "020101");
    EXPECT_TRUE(w.rows().isRowChanged(0));
    EXPECT_EQ(stored("select CODLO_ANT from DESPES where PKEMP = 10"), "-");
}

TEST_F(MaintenanceWindows, LockWindowShowsTheLockAndAsksForTheKey) {
    inst.execute("update CADCLI set TRAVA = '2024-05-31', TRAVAFINAL = '2024-05-31'");
    const test::Representative rep;
    // The ini is extended with CRLF line endings and the representative's public key under
    // SIGAP_TRAVA.
    ASSERT_TRUE(test::appendToIni(inst.iniPath(), "\r\n[SIGAP_TRAVA]\r\nChavePublica=" +
                                                      rep.publicKey().toLatin1() + "\r\n"));
    AccountingLockWindow w(dm, port, QStringLiteral("maria"));
    // The lock is at 31/05/2024, so the list shows May, which is index 5.
    EXPECT_EQ(w.meses()->currentText(), QStringLiteral("05 - MAIO"));
    EXPECT_TRUE(port.shown.isEmpty()); // the new form: nothing to tell
    QString asked;
    w.setPedeChave([&](const QString& id) -> std::optional<QString> {
        asked = id;
        return std::nullopt; // "Cancelar"
    });
    // Index 4 is April. The confirmation is answered yes, but the key request is cancelled.
    w.meses()->setCurrentIndex(4);
    port.answer({true});
    w.confirmar()->click();
    // The ID carries the request, so the representative signs from it alone.
    const std::optional<params::chave::Pedido> pedido = params::chave::Pedido::doId(asked);
    ASSERT_TRUE(pedido) << asked.toStdString();
    EXPECT_EQ(pedido->trava, QDate(2024, 5, 31));
    EXPECT_EQ(pedido->mes, 4);
    EXPECT_EQ(pedido->dia, QDate::currentDate());
    // Cancelled: the list shows the lock as it is.
    EXPECT_EQ(w.meses()->currentIndex(), 5);
    EXPECT_EQ(stored("select TRAVA from CADCLI"), "31/05/2024");

    // The representative's key for that ID, pasted as it came in the message.
    w.setPedeChave([&](const QString& id) -> std::optional<QString> {
        EXPECT_EQ(id, asked);
        ReleaseKeyDialog senha(id, QDate::currentDate());
        EXPECT_EQ(senha.findChild<QLabel*>("id")->text(),
                  QStringLiteral("ID de Liberação da Trava SIGAP: ") + id);
        senha.campoChave()->setFocus();
        // The signature is typed in lower case, as pasted from a message, and the dialog still
        // accepts it.
        QTest::keyClicks(senha.campoChave(), rep.sign(*params::chave::Pedido::doId(id)).toLower());
        return senha.chave();
    });
    w.meses()->setCurrentIndex(4);
    port.answer({true});
    w.confirmar()->click();
    EXPECT_EQ(port.shown.last().text, QStringLiteral("Trava alterada! Boa sorte!"));
    // A valid key moves the lock to the last day of month 4, 30/04/2024.
    EXPECT_EQ(stored("select TRAVA from CADCLI"), "30/04/2024");
}

// An installation of the old form is told once in the program's run how to move.
TEST_F(MaintenanceWindows, LockWindowTellsTheOldFormOnce) {
    ASSERT_TRUE(
        test::appendToIni(inst.iniPath(), "\r\n[SIGAP_TRAVA]\r\nSegredoLiberacao=segredo\r\n"));
    // Two windows are opened in the same run, yet the warning about the old form is shown only
    // once.
    AccountingLockWindow first(dm, port, QStringLiteral("maria"));
    AccountingLockWindow second(dm, port, QStringLiteral("maria"));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("forma antiga")));
}

} // namespace
