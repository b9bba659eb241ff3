/*
 * Tests the main frame. The tests cover the left group bar and its buttons, the status bar filled
 * on first display, the width of the centre area, the rule of one child window at a time, the
 * modal windows, and the messages given through the scripted port. The fixture connects the data
 * module to a host installation, fills a startup::Installation with an exercise and a client name,
 * and builds a new window for each test. showAndWait is needed where a test reads what the first
 * display prepares, because displayed() reports an exercise only once that work has run. The last
 * test starts from a demo installation instead of the fixture.
 */
#include "MainWindow.h"
#include "GroupBar.h"
#include "app/shell/BuildInfo.h"
#include "balance/ui/TrialBalanceWindow.h"
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "db/demo/Demo.h"
#include "export/ui/ExportWindow.h"
#include "params/ui/EntityParametersWindow.h"
#include "params/ui/GeneralSettingsWindow.h"
#include "params/ui/UnitParametersWindow.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"
#include "ui/UiSupport.h"
#include "widgets/TitlePanel.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::waitFor;
using sigap::test::whenModal;

namespace {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The data module is connected before the window is built. "maria" is the user the window
        // later reports as auditUser().
        dm.connectCurrent();
        installation.exercicio = QStringLiteral("2024");
        installation.clientName = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
        window =
            std::make_unique<sigap::MainWindow>(dm, port, installation, QStringLiteral("maria"));
    }
    void showAndWait() {
        window->show();
        // waitFor polls until the first display has filled in the exercise. A failing ASSERT here
        // only returns from this helper, so gtest records the failure and the calling test goes
        // on.
        ASSERT_TRUE(waitFor([&] { return !window->displayed().installation.exercicio.isEmpty(); }));
    }
    void click(const QString& caption) {
        // Buttons are found by exact caption. A missing caption fails with that caption in the
        // message instead of dereferencing null.
        QAbstractButton* b = window->button(caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        b->click();
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
    startup::Installation installation;
    // Declared last, so it is destroyed first, before the installation, port and data module it
    // was built with.
    std::unique_ptr<sigap::MainWindow> window;
};

// Captions must match exactly, including the three trailing spaces of "Abrir Arquivos XML   ". An
// empty hint means the button has no tooltip.
TEST_F(MainWindow, LeftBarHoldsTheGroupsAndButtonsWithTheirHints) {
    const struct {
        const char* group;
        const char* caption;
        const char* hint;
    } rows[] = {
        {"Arquivos", "Gerar Arquivos", "Gerar arquivos XML para Importação no SIGAP"},
        {"Arquivos", "Subsídios Vereadores", "Subsídio Vereadores (Somente para o Legislativo)"},
        {"Arquivos", "Balanc.de Verificação", "Balancete de Verificação"},
        {"Arquivos", "Último Log de Erros", "Último Log de Erros"},
        {"Arquivos", "Abrir Arquivos XML   ",
         "Permite abrir arquivos XML exportados para verificação de informações."},
        {"Arquivos", "Histórico de Remessas",
         "Remessas enviadas por entidade e mês: abrir, comparar e verificar o que mudou depois "
         "do envio"},
        {"Parâmetros", "Config. da Entidade", "Parâmetros da Entidade"},
        {"Parâmetros", "Unid. Orçamentária", "Parâmetros da Unidade Orçamentária"},
        {"Parâmetros", "Restos à Pagar", "Parâmetros dos Restos à Pagar"},
        {"Parâmetros", "Trava SIGAP", "Trava da Contabilidade"},
        {"Parâmetros", "Liquidação", "Corrigi Numeração da Liquidação"},
        {"Anexos", "Anexos do TCE/RO", "Anexos do TCE/RO"},
        {"Configurações 2011", "Tipo Doc. Financeiro",
         "Informe os tipos de documentos financeiro de movimentações já existentes"},
        {"Configurações 2011", "Notas Fiscais", "Informe as autorizações das Notas Fiscais"},
        {"Configurações 2011", "Detalhamento F. R.",
         "Detalhamento das Fontes de Recursos (TCE - RO)"},
        {"Configurações 2011", "Comprov. Liquidação",
         "Informe o(s) comprovante(s) das liquidações"},
        {"Configurações 2011", "Configurações Gerais", ""},
        {"Configurações 2011", "Publicação LRF", "Digite as informações de Publicação da LRF"},
    };
    GroupBar* groups = window->groups();
    QStringList names;
    for (int i = 0; i < groups->count(); ++i)
        names << groups->title(i);
    EXPECT_EQ(names, (QStringList{"Arquivos", "Parâmetros", "Anexos", "Configurações 2011"}));
    EXPECT_EQ(groups->currentIndex(), 0); // "Arquivos" open at start
    EXPECT_EQ(groups->width(), sigap::MainWindow::kButtonBarWidth);
    int total = 0;
    // The buttons on all pages are counted. The total must equal the table's 18 entries, so any
    // button added to a page must also be added to the table. Sair is checked separately.
    for (int i = 0; i < groups->count(); ++i)
        total += int(groups->page(i)->findChildren<QAbstractButton*>().size());
    EXPECT_EQ(total, int(std::size(rows)));
    for (const auto& r : rows) {
        const QString caption = QString::fromUtf8(r.caption);
        SCOPED_TRACE(r.caption);
        QAbstractButton* b = window->button(caption);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(r.hint));
        // A button's parent widget is its group's page, and indexOf maps that page back to the
        // group title.
        EXPECT_EQ(groups->title(groups->indexOf(b->parentWidget())), QString::fromUtf8(r.group));
    }
    EXPECT_EQ(window->sair()->text(), QStringLiteral("Sair"));

    // Opening a group closes the one open.
    window->show();
    // Clicking the header of the last group shows only that page and makes it current.
    groups->header(3)->click();
    QList<bool> open;
    for (int i = 0; i < groups->count(); ++i)
        open << groups->page(i)->isVisible();
    EXPECT_EQ(open, (QList<bool>{false, false, false, true}));
    EXPECT_EQ(groups->currentIndex(), 3);
}

TEST_F(MainWindow, FirstDisplayFillsTheStatusBarAndPreparesTheInstallation) {
    showAndWait();
    // Any message shown on first display is printed in the failure output.
    EXPECT_TRUE(port.shown.isEmpty()) << port.texts().join('\n').toStdString();
    EXPECT_EQ(window->statusPane("Exerc")->text(), QStringLiteral("Ex: 2024"));
    EXPECT_EQ(window->statusPane("CLI")->text(), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
    // The version pane must be "Vrs: " followed by four dot-separated numbers.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Vrs: \\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(window->statusPane("vrs")->text())
                    .hasMatch());
    // The clock pane reads as dd/mm/yyyy hh:mm:ss.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(window->statusPane("relogio")->text())
                    .hasMatch());
    // The first display writes the councillors' file into the data folder and rebuilds the chart's
    // ancestors.
    EXPECT_TRUE(QFileInfo::exists(inst.dataFolder() + QStringLiteral("VEREADOR_RO.XML")));
    EXPECT_TRUE(window->displayed().chart.ancestorsRebuilt);
    EXPECT_EQ(window->auditUser(), QStringLiteral("maria"));
    // The running executable stands for the host's program file here.
    EXPECT_TRUE(window->windowTitle().startsWith(
        QStringLiteral("SIRCA 8.0 - MÓDULO TCE - RO - Atualizado dia ")));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - Versão: ") + versionText()));
}

// When the centre is wider than 1024 pixels, the spacers split the excess. For example, a centre
// of 1301 gives qRound(277 / 2.0) = 139 on each side, and the middle panel is 1024 wide within a
// pixel. At 1024 or less, the spacer is 0 and the middle takes the whole centre.
TEST_F(MainWindow, CentreAreaKeeps1024Pixels) {
    for (const int width : {1600, 1400, 900}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        window->show();
        // processEvents lets the resize and show be laid out before the widths are measured.
        QApplication::processEvents();
        const int centre = window->centrePanel()->width();
        const int expected = centre > 1024 ? qRound((centre - 1024) / 2.0) : 0;
        EXPECT_EQ(window->spacerWidth(), expected);
        QWidget* middle = window->centrePanel()->findChild<QWidget*>(QStringLiteral("middle"));
        ASSERT_NE(middle, nullptr);
        if (centre > 1024)
            EXPECT_NEAR(middle->width(), 1024, 1);
        else
            EXPECT_EQ(middle->width(), centre);
    }
}

TEST_F(MainWindow, SairClosesTheChildFirstThenAsksToQuit) {
    showAndWait();
    click(QStringLiteral("Config. da Entidade"));
    // A QPointer becomes null when its object is deleted, so isNull() later shows the child was
    // destroyed, not just hidden.
    QPointer<QWidget> child = window->activeChild();
    ASSERT_NE(qobject_cast<EntityParametersWindow*>(child), nullptr);
    EXPECT_FALSE(window->centrePanel()->isVisible());

    // The first Sair closes the open child and brings the centre back without asking anything.
    window->sair()->click();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(window->centrePanel()->isVisible());
    EXPECT_TRUE(port.shown.isEmpty());

    // The answer is queued before the click that asks. false keeps the frame open, and the later
    // true hides it.
    port.answers.enqueue(false);
    window->sair()->click();
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].question);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Deseja sair do Gerador de Arquivos do TCE/RO?"));
    EXPECT_TRUE(window->isVisible());

    port.answers.enqueue(true);
    window->sair()->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, OneChildAtATime) {
    showAndWait();
    click(QStringLiteral("Config. da Entidade"));
    QPointer<QWidget> first = window->activeChild();
    click(QStringLiteral("Unid. Orçamentária"));
    // Opening a second child destroys the first one.
    EXPECT_TRUE(first.isNull());
    auto* units = qobject_cast<UnitParametersWindow*>(window->activeChild());
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(units->isVisible());
    // The child fills the frame's working area.
    EXPECT_EQ(units->width(), window->centrePanel()->parentWidget()->width());

    // A child that closes itself gives the centre back.
    units->fechar()->click();
    // The frame takes the centre back after fechar, and waitFor gives that time to happen.
    ASSERT_TRUE(waitFor([&] { return window->activeChild() == nullptr; }));
    EXPECT_TRUE(window->centrePanel()->isVisible());
}

// No showAndWait here: the export child opens even before the frame is shown.
TEST_F(MainWindow, GerarArquivosOpensTheExportWindowAsTheChild) {
    port.shown.clear();
    click(QStringLiteral("Gerar Arquivos"));
    ASSERT_NE(window->activeChild(), nullptr);
    EXPECT_NE(qobject_cast<ExportWindow*>(window->activeChild()), nullptr);
}

// Each window keeps its form's name as its object name, so that it can be found by it.
TEST_F(MainWindow, WindowsAreFoundByTheirFormNames) {
    showAndWait();
    EXPECT_EQ(window->objectName(), QStringLiteral("FrmPrincipalQuentar"));
    const struct {
        const char* caption;
        const char* objectName;
    } children[] = {
        {"Gerar Arquivos", "FrmXML"},
        {"Subsídios Vereadores", "FrmVereador"},
        {"Config. da Entidade", "FrmConfigEntidade"},
        {"Unid. Orçamentária", "FrmConfigUnidade"},
        {"Notas Fiscais", "FrmConfigNota"},
        {"Detalhamento F. R.", "FrmFonRO"},
        {"Comprov. Liquidação", "FrmComprovanteLiquidacao"},
    };
    for (const auto& c : children) {
        SCOPED_TRACE(c.caption);
        click(QString::fromUtf8(c.caption));
        ASSERT_NE(window->activeChild(), nullptr);
        EXPECT_EQ(window->activeChild()->objectName(), QLatin1String(c.objectName));
    }
    // Sair closes the last child, so each modal below is opened with no child active.
    window->sair()->click();

    const struct {
        const char* caption;
        const char* objectName;
    } modals[] = {
        {"Balanc.de Verificação", "frmBalanceteAUDESP"},
        {"Abrir Arquivos XML   ", "FormXmlEdit"},
        {"Configurações Gerais", "FrmConfigTCE"},
        {"Publicação LRF", "FrmPubLRF"},
    };
    for (const auto& m : modals) {
        SCOPED_TRACE(m.caption);
        QString objectName;
        // The callback runs while the modal is up. It records the object name and closes the
        // modal, so the click that opened it can return.
        whenModal([&](QWidget* modal) {
            objectName = modal->objectName();
            modal->close();
        });
        click(QString::fromUtf8(m.caption));
        EXPECT_EQ(objectName, QLatin1String(m.objectName));
    }
}

TEST_F(MainWindow, LastErrorLogNeedsItsFile) {
    const QString log = inst.dataFolder() + QStringLiteral("ERROLOG.XML");
    // Clears the port, clicks the button and returns only the messages that click produced.
    const auto shownAfterClick = [&] {
        port.shown.clear();
        click(QStringLiteral("Último Log de Erros"));
        return port.shown;
    };
    const QString missing = QStringLiteral("Arquivo de Log não Econtrado!");

    auto shown = shownAfterClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(shown[0].text, missing);
    EXPECT_EQ(shown[0].icon, UserPort::Icon::Error);

    // A data packet cut off after its header gets the same "not found" message as a missing file.
    HostInstallation::writeFile(log, "<DATAPACKET Version=\"2.0\"><METADATA>");
    shown = shownAfterClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, missing);

    // A valid log with one row is read and handed to the viewer set below, without any message.
    RecordSet entries({{"ARQUIVO", {}, FieldType::Text, 40}, {"LINHA", {}, FieldType::Integer}});
    entries.setValue(entries.appendRow(), "ARQUIVO", QStringLiteral("EMPENHO.XML"));
    datapacket::save(entries, log);
    QString printed;
    // The viewer is replaced by a lambda that keeps the first row's ARQUIVO, so no report is
    // opened.
    window->setLogReportViewer([&](const RecordSet& r) { printed = r.text(0, "ARQUIVO"); });
    shown = shownAfterClick();
    EXPECT_TRUE(shown.isEmpty()); // read: handed to the report
    EXPECT_EQ(printed, QStringLiteral("EMPENHO.XML"));
}

TEST_F(MainWindow, AnnexProgramMissingFromTheProgramFolder) {
    click(QStringLiteral("Anexos do TCE/RO"));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("ATENÇÃO"));
    // The expected text is built from the running test's own folder, where KELDAR8.exe is absent.
    EXPECT_EQ(port.shown[0].text, QStringLiteral("O arquivo ") +
                                      QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/KELDAR8.exe não foi encontrado!"));
}

TEST_F(MainWindow, TheExportRunDisablesItsControls) {
    const QStringList disabled = {"Gerar Arquivos",
                                  "Subsídios Vereadores",
                                  "Restos à Pagar",
                                  "Balanc.de Verificação",
                                  "Último Log de Erros",
                                  "Config. da Entidade",
                                  "Unid. Orçamentária",
                                  "Anexos do TCE/RO",
                                  "Liquidação",
                                  "Trava SIGAP",
                                  "Sair",
                                  "Abrir Arquivos XML   "};
    // These twelve buttons, Sair included, are disabled while an export runs, but Configurações
    // Gerais stays enabled. Re-enabling them turns every one back on.
    window->setRunControlsEnabled(false);
    for (const QString& caption : disabled)
        EXPECT_FALSE(window->button(caption)->isEnabled()) << caption.toStdString();
    EXPECT_TRUE(window->button(QStringLiteral("Configurações Gerais"))->isEnabled());
    window->setRunControlsEnabled(true);
    for (const QString& caption : disabled)
        EXPECT_TRUE(window->button(caption)->isEnabled()) << caption.toStdString();
}

TEST_F(MainWindow, GeneralSettingsOpenModallyAndAreFreedAfterwards) {
    showAndWait();
    QString shownTitle;
    whenModal([&](QWidget* modal) {
        shownTitle = modal->windowTitle();
        EXPECT_NE(qobject_cast<GeneralSettingsWindow*>(modal), nullptr);
        modal->close();
    });
    click(QStringLiteral("Configurações Gerais"));
    EXPECT_EQ(shownTitle, QStringLiteral("Configurações Gerais"));
    // Pending events are run before checking that no GeneralSettingsWindow remains a child of the
    // frame, and that no child is active.
    QApplication::processEvents();
    EXPECT_TRUE(window->findChildren<GeneralSettingsWindow*>().isEmpty());
    EXPECT_EQ(window->activeChild(), nullptr);
}

TEST_F(MainWindow, TrialBalanceOpensModallyAsBalanceteSigap) {
    showAndWait();
    QString shownTitle, heading;
    whenModal([&](QWidget* modal) {
        auto* balancete = qobject_cast<TrialBalanceWindow*>(modal);
        ASSERT_NE(balancete, nullptr);
        shownTitle = modal->windowTitle();
        heading = balancete->heading()->title();
        modal->close();
    });
    click(QStringLiteral("Balanc.de Verificação"));
    EXPECT_EQ(shownTitle, QStringLiteral("Balancete SIGAP"));
    EXPECT_EQ(heading, QStringLiteral("Balancete SIGAP"));
    QApplication::processEvents();
    // After processEvents, the trial balance window no longer exists as a child of the frame, and
    // no child is left active.
    EXPECT_TRUE(window->findChildren<TrialBalanceWindow*>().isEmpty());
    EXPECT_EQ(window->activeChild(), nullptr);
}

TEST_F(MainWindow, ADeadlockInAChildEndsTheProgram) {
    QSignalSpy ending(window.get(), &sigap::MainWindow::programEndRequested);
    click(QStringLiteral("Config. da Entidade"));
    auto* entities = qobject_cast<EntityParametersWindow*>(window->activeChild());
    ASSERT_NE(entities, nullptr);
    // A child model's editRefused with deadlock text requests the end of the program once and
    // shows one warning.
    emit entities->model()->editRefused(QStringLiteral("deadlock\nupdate conflicts"));
    EXPECT_EQ(ending.count(), 1);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Warning);
}

// The program as it starts on the demo municipality: both years connected,
// the frame shown, the entity window listing the demo's entities.
TEST(MainWindowOnDemo, StartsOnTheDemoInstallation) {
    QTemporaryDir dir;
    ScriptedPort port;
    const QString ini =
        demo::createInstallation({dir.filePath(QStringLiteral("demo")), 2024, 1}, port);
    TDM dm(ini);
    startup::Installation installation;
    ASSERT_TRUE(startup::connectDatabases(dm, port, installation));
    EXPECT_TRUE(installation.previousConnected);

    sigap::MainWindow window(dm, port, installation, QString());
    window.show();
    ASSERT_TRUE(waitFor([&] { return !window.displayed().installation.exercicio.isEmpty(); }));
    EXPECT_TRUE(port.shown.isEmpty()) << port.texts().join('\n').toStdString();

    // A read-only transaction is opened for the rest of the test, so the window's values can be
    // compared with the demo database.
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(window.statusPane("CLI")->text(),
              db::scalar(tr, QStringLiteral("select CLNT1 from CADCLI")).toString());
    EXPECT_EQ(window.statusPane("Exerc")->text(), QStringLiteral("Ex: 2024"));
    // The chart's ancestors are rebuilt exactly when CADCLI.EST is "RO".
    EXPECT_EQ(window.displayed().chart.ancestorsRebuilt,
              db::scalar(tr, QStringLiteral("select EST from CADCLI")).toString() == u"RO");
    // The demo ships the câmara's councillor file.
    EXPECT_EQ(window.displayed().councillors.preparation, councillors::Preparation::Kept);

    window.button(QStringLiteral("Config. da Entidade"))->click();
    auto* entities = qobject_cast<EntityParametersWindow*>(window.activeChild());
    ASSERT_NE(entities, nullptr);
    // The entity window lists exactly as many rows as TABEMPRESA holds, and at least one.
    EXPECT_EQ(entities->model()->rowCount(),
              db::scalar(tr, QStringLiteral("select count(*) from TABEMPRESA")).toInt());
    EXPECT_GT(entities->model()->rowCount(), 0);
}

} // namespace
