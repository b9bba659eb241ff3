// Every window and dialog on the smallest office screen the municipalities
// use: 1280x720 logical pixels (a Full-HD laptop at 150 %). The program's
// test main gives the offscreen platform a screen of that size.
#include "MainWindow.h"
#include "PackageInfoWindow.h"
#include "balance/ui/TrialBalanceWindow.h"
#include "data/DataModule.h"
#include "db/demo/Demo.h"
#include "export/ui/AnalysisWindow.h"
#include "lookup/ui/ClassificationSearchDialog.h"
#include "lookup/ui/EntitySearchDialog.h"
#include "lookup/ui/TextSearchDialog.h"
#include "maintenance/ui/AccountingLockWindow.h"
#include "maintenance/ui/FinancialDocTypesWindow.h"
#include "maintenance/ui/LiquidationNumberingWindow.h"
#include "maintenance/ui/ReleaseKeyDialog.h"
#include "maintenance/ui/RestosWindow.h"
#include "params/ui/GeneralSettingsWindow.h"
#include "registers/LiquidationDocuments.h"
#include "registers/ui/LiquidationNotesDialog.h"
#include "registers/ui/LrfPublicationsWindow.h"
#include "registers/ui/NoteAuthorizationsWindow.h"
#include "report/Report.h"
#include "support/ScriptedPort.h"
#include "ui/UiSupport.h"
#include "view/ui/XmlViewerWindow.h"
#include "widgets/ReportPreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::ScriptedPort;
using sigap::test::waitFor;
using sigap::test::whenModal;

namespace {

// What Windows adds around a window at 150 %: the title bar and a thin border.
const QMargins kWindowsFrame(1, 31, 1, 1);

// Available geometry of the primary screen; SetUp asserts it is 1280x720 before any window is
// measured.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window with its title bar, both as shown and at its smallest, within the screen.
void expectFits(QWidget* w, const QString& what) {
    // Lets pending layout and resize events run so the geometries read below are current.
    QApplication::processEvents();
    const QRect f = w->frameGeometry(), g = w->geometry();
    // The frame the platform actually reports around the client area; it may be zero on a platform
    // without decorations.
    const QMargins platform(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                            f.bottom() - g.bottom());
    // Each side takes the larger of the reported and the Windows frame, so a platform reporting no
    // frame is still charged 1, 31, 1 and 1.
    const QMargins frame(std::max(platform.left(), kWindowsFrame.left()),
                         std::max(platform.top(), kWindowsFrame.top()),
                         std::max(platform.right(), kWindowsFrame.right()),
                         std::max(platform.bottom(), kWindowsFrame.bottom()));
    // A maximised window has its title bar within the screen's area.
    const QSize extra = w->isMaximized()
                            ? QSize(0, 0)
                            : QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Example: a non-maximised 1278x688 window plus 2x32 of frame gives 1280x720, which fits
    // exactly, while one more pixel either way fails.
    const QSize area = screenArea().size();
    const QSize shown = w->size() + extra;
    // The smallest size is the larger of the layout's hint and any explicit minimum, since the
    // window can never be shrunk below either.
    const QSize smallest = w->minimumSizeHint().expandedTo(w->minimumSize()) + extra;
    // SIGAP_FIT_SHOTS=folder keeps a picture of each state for whoever looks at them.
    if (const QString shots = qEnvironmentVariable("SIGAP_FIT_SHOTS"); !shots.isEmpty()) {
        QString name = what;
        // Each run of characters outside ASCII letters and digits becomes one hyphen. For example,
        // "Publicação LRF, media" becomes "Publica-o-LRF-media".
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        EXPECT_TRUE(w->grab().save(QDir(shots).filePath(name + QStringLiteral(".png"))));
    }
    EXPECT_LE(shown.width(), area.width()) << what.toStdString();
    EXPECT_LE(shown.height(), area.height()) << what.toStdString();
    EXPECT_LE(smallest.width(), area.width()) << what.toStdString() << " (smallest)";
    EXPECT_LE(smallest.height(), area.height()) << what.toStdString() << " (smallest)";
}

// Every tab's caption whole, every tab within the bar.
void expectTabsWhole(QTabWidget* tabs, const QString& what) {
    QTabBar* bar = tabs->tabBar();
    QApplication::processEvents();
    for (int t = 0; t < bar->count(); ++t) {
        const QRect r = bar->tabRect(t);
        // A tab narrower than its caption's advance would elide or clip the text.
        EXPECT_GE(r.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(t)))
            << what.toStdString() << ": " << bar->tabText(t).toStdString();
        // tabRect's right() is its last pixel column, so a tab ending exactly at the bar's edge
        // still passes.
        EXPECT_LE(r.right(), bar->width())
            << what.toStdString() << ": " << bar->tabText(t).toStdString();
    }
}

// Headings and contents of every visible column whole, as long as the grid
// is not wider than its view.
void expectColumnsWhole(QTableView* grid, const QString& what) {
    QHeaderView* header = grid->horizontalHeader();
    // With word wrap a heading only needs its longest word's width. In exchange, the header must
    // be tall enough for every wrapped line.
    const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QString name = grid->model()->headerData(c, Qt::Horizontal).toString();
        int heading = header->sectionSizeHint(c);
        if (wraps) {
            heading = 0;
            for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
                heading = std::max(heading, header->fontMetrics().horizontalAdvance(word));
            // Every line of a wrapped heading in sight.
            const QRect lines = header->fontMetrics().boundingRect(
                QRect(0, 0, grid->columnWidth(c) - 12, 1000), Qt::TextWordWrap, name);
            EXPECT_GE(header->height(), lines.height())
                << what.toStdString() << ": " << name.toStdString();
        }
        // The cast reaches sizeHintForColumn through the base class, where it is public, and still
        // calls the table's override. The widest cell or the heading, whichever is larger, sets
        // the need.
        const int needed =
            std::max(heading, static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c));
        EXPECT_GE(grid->columnWidth(c), needed) << what.toStdString() << ": " << name.toStdString();
    }
    // The sections' total length must fit the viewport, or some column would scroll out of sight.
    EXPECT_LE(header->length(), grid->viewport()->width()) << what.toStdString();
}

// One demo installation serves every test in the suite, built once in SetUpTestSuite. Each test
// gets its own data module connected to it. The statics are pointers because gtest runs
// SetUpTestSuite before constructing any fixture, and the member initialiser of dm dereferences
// ini.
class ScreenFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        ScriptedPort port;
        ini = new QString(
            demo::createInstallation({dir->filePath(QStringLiteral("demo")), 2024, 1}, port));
    }
    static void TearDownTestSuite() {
        // The ini string goes first; deleting the temporary dir then removes the demo files.
        delete ini;
        delete dir;
    }
    void SetUp() override {
        // Every fit is judged against this size, so a different screen would make the results
        // meaningless.
        ASSERT_EQ(screenArea().size(), QSize(1280, 720));
        dm.connectCurrent();
    }

    static QTemporaryDir* dir;
    static QString* ini;
    TDM dm{*ini};
    ScriptedPort port;
};

QTemporaryDir* ScreenFit::dir = nullptr;
QString* ScreenFit::ini = nullptr;

TEST_F(ScreenFit, MainWindowWithEachOfItsWindows) {
    startup::Installation installation;
    // Matches the year the demo installation was created for.
    installation.exercicio = QStringLiteral("2024");
    sigap::MainWindow window(dm, port, installation, QStringLiteral("maria"));
    // Removing the frame leaves 1278x688. Because the window is not actually maximised, expectFits
    // adds the frame back to exactly 1280x720.
    window.setGeometry(screenArea().marginsRemoved(kWindowsFrame)); // maximised
    window.show();
    // Polls until the window has filled in the displayed exercise, so it has finished loading
    // before it is measured.
    ASSERT_TRUE(waitFor([&] { return !window.displayed().installation.exercicio.isEmpty(); }));
    expectFits(&window, QStringLiteral("main window"));
    for (const char* caption :
         {"Gerar Arquivos", "Subsídios Vereadores", "Config. da Entidade", "Unid. Orçamentária",
          "Notas Fiscais", "Detalhamento F. R.", "Comprov. Liquidação", "Tipo Doc. Financeiro"}) {
        // Each button opens a child window inside the main window. The whole main window is then
        // checked with that child showing.
        window.button(QString::fromUtf8(caption))->click();
        ASSERT_NE(window.activeChild(), nullptr) << caption;
        expectFits(&window, QString::fromUtf8(caption));
        if (auto* notas = qobject_cast<NoteAuthorizationsWindow*>(window.activeChild()))
            expectColumnsWhole(notas->grid(), QString::fromUtf8(caption));
        if (auto* tipos = qobject_cast<FinancialDocTypesWindow*>(window.activeChild()))
            for (int t = 0; t < tipos->tabs()->count(); ++t) {
                tipos->tabs()->setCurrentIndex(t);
                expectFits(&window, tipos->tabs()->tabText(t));
                expectTabsWhole(tipos->tabs(), QStringLiteral("Tipo Doc. Financeiro"));
            }
    }
}

TEST_F(ScreenFit, TrialBalanceWindowBeforeAndAfterVisualizar) {
    TrialBalanceWindow w(dm, port);
    // Answers the opening choice with 0 instead of asking.
    w.chooseOpening = [] { return std::optional<int>(0); };
    w.show();
    expectFits(&w, QStringLiteral("opened"));
    // Recorded so showing the entity group for ISOLADO can be checked not to move or resize these
    // controls.
    const QRect listBefore = w.mes()->geometry(), typeBefore = w.tipo()->geometry();
    w.tipo()->setCurrentIndex(0); // ISOLADO
    QApplication::processEvents();
    expectFits(&w, QStringLiteral("ISOLADO"));
    // The entity group shows without narrowing the lists or moving the controls.
    EXPECT_EQ(w.mes()->geometry(), listBefore);
    EXPECT_EQ(w.tipo()->geometry(), typeBefore);
    EXPECT_TRUE(w.entidadeGroup()->isVisible());

    // Period index, type index and entity text. The trace labels failures as period*10+type, e.g.
    // 50, 121 and 122.
    const struct {
        int period, type;
        const char* entity;
    } cases[] = {{5, 0, "2"}, {12, 1, ""}, {12, 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period * 10 + c.type);
        w.mes()->setCurrentIndex(c.period);
        w.tipo()->setCurrentIndex(c.type);
        w.entidade()->setText(QString::fromLatin1(c.entity));
        // Queues a yes for the next question the port is asked.
        port.answer({true});
        w.recalcularClick();
        // Closes and reopens the window so Visualizar runs on a freshly shown window each time.
        w.fecharClick();
        w.show();
        ASSERT_NE(w.shown(), nullptr);
        w.visualizarClick();
        ASSERT_GT(w.grid()->model()->rowCount(), 0);
        expectFits(&w, QStringLiteral("after Visualizar %1 %2").arg(c.period).arg(c.type));
        // A grid filled with data can widen the window, so its right edge is checked against the
        // screen too.
        EXPECT_LE(w.frameGeometry().right(), screenArea().right());
    }
    for (QComboBox* c : {w.mes(), w.tipo()})
        c->hidePopup();
}

TEST_F(ScreenFit, DialogsOfTheParametersAndRegisters) {
    {
        RestosWindow w(dm, port);
        w.show();
        expectFits(&w, QStringLiteral("Restos à Pagar"));
    }
    {
        AccountingLockWindow w(dm, port, QStringLiteral("maria"));
        w.show();
        expectFits(&w, QStringLiteral("Trava SIGAP"));
    }
    {
        LiquidationNumberingWindow w(dm, port);
        w.show();
        expectFits(&w, QStringLiteral("Liquidação"));
    }
    {
        GeneralSettingsWindow w(dm, port);
        w.show();
        expectFits(&w, QStringLiteral("Configurações Gerais"));
    }
    {
        ReleaseKeyDialog w(QStringLiteral("123456789"), QDate(2024, 12, 13));
        w.show();
        expectFits(&w, QStringLiteral("liberação"));
    }
    {
        LrfPublicationsWindow w(dm, port);
        w.show();
        expectFits(&w, QStringLiteral("Publicação LRF"));
        // Column 5 is made current before the TipoComunic list opens. A vertical scroll maximum of
        // 0 means no medium is hidden.
        w.grid()->setCurrentIndex(w.model()->index(0, 5));
        w.showList(QStringLiteral("TipoComunic"));
        QApplication::processEvents();
        expectFits(&w, QStringLiteral("Publicação LRF, media"));
        EXPECT_EQ(w.list()->verticalScrollBar()->maximum(), 0) << "every medium in sight";
        w.listPanel()->hide();
    }
    {
        // A liquidation with its invoices, the widest the demo has.
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        // FIRST 1 limits the result to one row. The join keeps only liquidations that have notes,
        // and VADEM > 0 skips zero-valued ones.
        db::Query q(tr, QStringLiteral("SELECT FIRST 1 L.PKEMP, L.NUMSUB, L.DATAE, L.VADEM FROM "
                                       "VIEWLIQ L JOIN NOTA N ON N.PKEMP = L.PKEMP AND N.NUMSUB = "
                                       "L.NUMSUB WHERE L.VADEM > 0"));
        q.open();
        ASSERT_TRUE(q.next());
        const params::Liquidation l{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDate(),
                                    q.value(3)};
        // The read transaction ends before the dialog opens its own.
        tr.commit();
        LiquidationNotesDialog w(dm, port, l);
        w.show();
        expectFits(&w, QStringLiteral("documentos da liquidação"));
        expectColumnsWhole(w.grid(), QStringLiteral("documentos da liquidação"));
    }
    // The dialogs are created with new; the unique_ptr deletes each one at the end of its
    // iteration.
    for (QDialog* d : std::initializer_list<QDialog*>{new EntitySearchDialog(dm, port),
                                                      new ClassificationSearchDialog(dm, port),
                                                      new TextSearchDialog(dm, port)}) {
        std::unique_ptr<QDialog> owned(d);
        d->show();
        expectFits(d, d->windowTitle());
    }
    {
        AnalysisWindow w;
        w.show();
        expectFits(&w, QStringLiteral("análise"));
    }
    {
        PackageInfoWindow w;
        w.show();
        expectFits(&w, QStringLiteral("pacote"));
    }
}

TEST_F(ScreenFit, XmlViewerWithEachTab) {
    const QString path = dir->filePath(QStringLiteral("PAGAMENTO.XML"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Pagamento>\r\n";
    // 200 repeated elements give the viewer's tabs enough content to fill them.
    for (int i = 0; i < 200; ++i)
        bytes += "<ElemPagamento>\r\n<pagCodigoEntidade>0001</pagCodigoEntidade>\r\n"
                 "<pagValorPagamento>11996834.63</pagValorPagamento>\r\n"
                 "<pagSinalPagamento>+</pagSinalPagamento>\r\n</ElemPagamento>\r\n";
    bytes += "</Pagamento>\r\n";
    // A short write would leave the file truncated, so the whole byte count must have been
    // written.
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    XmlViewerWindow w(port, dir->path());
    w.show();
    expectFits(&w, QStringLiteral("viewer"));
    // The spy is attached before Abrir so the signal cannot be missed; loading is then given up to
    // 20000 ms.
    QSignalSpy finished(&w, &XmlViewerWindow::loadFinished);
    w.EditXmlFile()->setCurrentText(path);
    w.abrir()->click();
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }, 20000));
    for (int t = 0; t < w.tabs()->count(); ++t) {
        w.tabs()->setCurrentIndex(t);
        expectFits(&w, w.tabs()->tabText(t));
    }
}

TEST_F(ScreenFit, PrintPreviewTakesTheScreen) {
    report::Document doc;
    doc.title = QStringLiteral("teste");
    QSize seen;
    // previewReport blocks in a modal dialog. The callback records the preview's size and closes
    // every modal it meets, so previewReport can return.
    whenModal([&](QWidget* modal) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            QApplication::processEvents();
            seen = preview->size();
            expectFits(preview, QStringLiteral("pré-visualização"));
        }
        modal->close();
    });
    previewReport(doc);
    // The preview must fill the screen to within 2 pixels of its width and 40 of its height.
    EXPECT_GE(seen.width(), screenArea().width() - 2);
    EXPECT_GE(seen.height(), screenArea().height() - 40);
}

} // namespace
