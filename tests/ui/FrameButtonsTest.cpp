/*
 * Checks that the main window's frame buttons open the right windows: the register buttons put
 * their window in as the active child, while the XML viewer and the LRF register open modal
 * dialogs that a callback closes. Buttons are looked up by caption, so the captions here must
 * match exactly, trailing spaces included.
 */
#include "MainWindow.h"
#include "data/DataModule.h"
#include "registers/ui/CouncillorSubsidiesWindow.h"
#include "registers/ui/FundSourceDetailsWindow.h"
#include "registers/ui/LiquidationDocumentsWindow.h"
#include "registers/ui/LrfPublicationsWindow.h"
#include "registers/ui/NoteAuthorizationsWindow.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"
#include "ui/UiSupport.h"
#include "view/ui/XmlViewerWindow.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::whenModal;

namespace {

// The councillor, document, source-of-funds, LRF and viewer buttons of the
// frame open their windows: the working ones as the child, the others modally.
class FrameButtons : public ::testing::Test {
protected:
    void SetUp() override {
        dm.connectCurrent();
        // The window is built after the data module connects, with default installation settings.
        window = std::make_unique<MainWindow>(dm, port, startup::Installation{}, QString());
    }
    void click(const char* caption) {
        QAbstractButton* b = window->button(QString::fromUtf8(caption));
        // A caption with no button fails the test here instead of dereferencing null.
        ASSERT_NE(b, nullptr) << caption;
        b->click();
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
    std::unique_ptr<MainWindow> window;
};

TEST_F(FrameButtons, WorkingWindowsOpenAsTheChild) {
    const struct {
        const char* caption;
        std::function<bool(QWidget*)> is;
    } cases[] = {
        {"Subsídios Vereadores",
         [](QWidget* w) { return qobject_cast<CouncillorSubsidiesWindow*>(w); }},
        {"Notas Fiscais", [](QWidget* w) { return qobject_cast<NoteAuthorizationsWindow*>(w); }},
        {"Detalhamento F. R.",
         [](QWidget* w) { return qobject_cast<FundSourceDetailsWindow*>(w); }},
        {"Comprov. Liquidação",
         [](QWidget* w) { return qobject_cast<LiquidationDocumentsWindow*>(w); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        click(c.caption);
        ASSERT_NE(window->activeChild(), nullptr);
        EXPECT_TRUE(c.is(window->activeChild()));
        // Visibility is required only once the main window is shown; this test never shows it.
        EXPECT_TRUE(window->activeChild()->isVisible() || !window->isVisible());
    }
    // No message of any kind appears while the four windows open.
    EXPECT_TRUE(port.shown.isEmpty()) << port.texts().join('\n').toStdString();
}

TEST_F(FrameButtons, TheViewerAndTheLrfRegisterAreModal) {
    window->show();
    click("Subsídios Vereadores");
    ASSERT_NE(window->activeChild(), nullptr);
    const struct {
        const char* caption;
        const char* title;
    } cases[] = {{"Abrir Arquivos XML   ", "Editor de Xml"},
                 {"Publicação LRF", "LRF - Publicidade"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QString title;
        // Set before the click because the dialog runs its own event loop; the callback records
        // its title and closes it.
        whenModal([&](QWidget* modal) {
            title = modal->windowTitle();
            modal->close();
        });
        click(c.caption);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        // Pending events run so the closed dialog is gone before checking that no dialog remains.
        QApplication::processEvents();
        EXPECT_TRUE(window->findChildren<QDialog*>().isEmpty());
    }
    // The viewer first closes the working window.
    EXPECT_EQ(window->activeChild(), nullptr);
    // With no child left, the frame's exit button reads Sair.
    EXPECT_EQ(window->sair()->text(), QStringLiteral("Sair"));
}

} // namespace
