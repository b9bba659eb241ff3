/*
 * Builds the program's main frame. It holds a banner with the Sair button, the left GroupBar of
 * actions, and a stacked area showing either a centred welcome page or one embedded child window.
 * A status bar carries a marquee, year, version, client and clock. Buttons either embed a window
 * through openChild, which replaces any previous child and returns to the centre when that child
 * is destroyed, or show a dialog through runModal, which owns and deletes it. On first show,
 * formShow runs the startup display and refreshes the status panes and centre text. During an
 * export, buttons that start other work are disabled by caption.
 */
#include "MainWindow.h"

#include "export/report/LogReport.h"
#include "export/ui/ExportWindow.h"
#include "widgets/ReportPreview.h"

#include "GroupBar.h"
#include "Marquee.h"
#include "app/shell/Annex.h"
#include "app/shell/BuildInfo.h"
#include "balance/ui/TrialBalanceWindow.h"
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "history/ui/ArchiveWindow.h"
#include "maintenance/ui/AccountingLockWindow.h"
#include "maintenance/ui/FinancialDocTypesWindow.h"
#include "maintenance/ui/LiquidationNumberingWindow.h"
#include "maintenance/ui/RestosWindow.h"
#include "params/ui/EntityParametersWindow.h"
#include "params/ui/GeneralSettingsWindow.h"
#include "params/ui/UnitParametersWindow.h"
#include "registers/ui/CouncillorSubsidiesWindow.h"
#include "registers/ui/FundSourceDetailsWindow.h"
#include "registers/ui/LiquidationDocumentsWindow.h"
#include "registers/ui/LrfPublicationsWindow.h"
#include "registers/ui/NoteAuthorizationsWindow.h"
#include "view/ui/XmlViewerWindow.h"
#include "widgets/GridWindow.h"
#include "widgets/TitlePanel.h"
#include "widgets/WaitWindows.h"
#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace sigap {
namespace {

// Group captions double as keys in buildLeftBar, so buttons added under the same caption share one
// group page.
const QString kArquivos = QStringLiteral("Arquivos");
const QString kParametros = QStringLiteral("Parâmetros");
const QString kAnexos = QStringLiteral("Anexos");
const QString kConfiguracoes = QStringLiteral("Configurações 2011");

const QString kMarqueeText =
    QStringLiteral("SIRCA 8.0 - MÓDULO TCE - RO - Geração dos arquivos XML para o SIGAP");

// The object name is how statusPane finds the label again, so each pane's name must be distinct.
QLabel* pane(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(60);
    label->setContentsMargins(6, 0, 6, 0);
    return label;
}

} // namespace

// The status panes first show the installation passed in; formShow later overwrites them with what
// the startup display returns.
MainWindow::MainWindow(TDM& dm, UserPort& port, startup::Installation installation,
                       QString auditUser, QWidget* parent)
    : QMainWindow(parent), dm_(dm), port_(port), installation_(std::move(installation)),
      auditUser_(std::move(auditUser)) {
    setObjectName(QStringLiteral("FrmPrincipalQuentar"));
    // Dates as "dd/mm/yyyy" everywhere from now on.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // An empty result leaves the plain application title. Otherwise the caption is built from the
    // program file's modification time and the version text.
    const QString file = programFile(QCoreApplication::applicationDirPath() + u'/',
                                     QCoreApplication::applicationFilePath());
    setWindowTitle(file.isEmpty() ? startup::kApplicationTitle
                                  : updatedCaption(QFileInfo(file).lastModified(), versionText()));

    auto* root = new QWidget(this);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    banner_ = new TitlePanel(QStringLiteral("Gerador de Arquivos do TCE/RO - SIGAP"), root);
    banner_->setMinimumHeight(56);
    // Sair sits in the banner's trailing area, and button() looks it up apart from the bar
    // buttons.
    sair_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                            QStringLiteral("Sair"), banner_);
    sair_->setMinimumSize(90, 34);
    banner_->trailing()->addWidget(sair_);
    connect(sair_, &QPushButton::clicked, this, &MainWindow::sairClick);
    rootLayout->addWidget(banner_);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    buildLeftBar();
    body->addWidget(groups_);
    stack_ = new QStackedWidget(root);
    // The centre is the stack's first page, so it is what shows until a child opens.
    stack_->addWidget(buildCentre());
    // The second page; its layout holds the one embedded child at a time.
    childHost_ = new QWidget(stack_);
    auto* hostLayout = new QVBoxLayout(childHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(childHost_);
    body->addWidget(stack_, 1);
    rootLayout->addLayout(body, 1);
    setCentralWidget(root);

    buildStatusBar();
    fitToScreen(this, {1280, 900});
}

MainWindow::~MainWindow() {
    // The child goes with the frame; its end must not reach the half-destroyed centre.
    if (activeChild_) activeChild_->disconnect(this);
}

// Groups come into being with their first button, so their order follows first use: Arquivos 0,
// Parâmetros 1, Anexos 2, Configurações 3. Within a group, buttons appear in call order.
void MainWindow::buildLeftBar() {
    groups_ = new GroupBar(this);
    groups_->setFixedWidth(kButtonBarWidth);

    QHash<QString, QVBoxLayout*> pages;
    const auto page = [&](const QString& group) {
        if (QVBoxLayout* l = pages.value(group)) return l;
        auto* l = new QVBoxLayout(groups_->addGroup(group));
        l->setContentsMargins(2, 4, 2, 4);
        l->setSpacing(2);
        // The trailing stretch keeps buttons packed at the top; add inserts each new button just
        // before it.
        l->addStretch(1);
        pages.insert(group, l);
        return l;
    };
    const auto add = [&](const QString& group, const QString& caption, const QString& hint,
                         QStyle::StandardPixmap icon, std::function<void()> run) {
        QVBoxLayout* l = page(group);
        auto* b = new QToolButton(l->parentWidget());
        b->setText(caption);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(28, 28));
        // Caption under the icon: the bar is only 160 pixels wide.
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, std::move(run));
        l->insertWidget(l->count() - 1, b);
        // button() and setRunControlsEnabled search this list by caption.
        buttons_ << b;
    };
    // Creation is deferred to the click, so each click builds a new window and openChild discards
    // the previous one.
    const auto child = [this](std::function<QWidget*()> make) {
        return [this, make] { openChild(make()); };
    };

    add(kArquivos, QStringLiteral("Gerar Arquivos"),
        QStringLiteral("Gerar arquivos XML para Importação no SIGAP"), QStyle::SP_DialogSaveButton,
        [this] { openExportWindow(); });
    add(kArquivos, QStringLiteral("Subsídios Vereadores"),
        QStringLiteral("Subsídio Vereadores (Somente para o Legislativo)"),
        QStyle::SP_FileDialogDetailedView,
        child([this] { return new CouncillorSubsidiesWindow(dm_, port_); }));
    add(kArquivos, QStringLiteral("Balanc.de Verificação"),
        QStringLiteral("Balancete de Verificação"), QStyle::SP_FileDialogContentsView, [this] {
            auto* balancete = new TrialBalanceWindow(dm_, port_, this);
            balancete->setHeading(QStringLiteral("Balancete SIGAP"), QColor(0, 128, 128));
            connect(balancete, &TrialBalanceWindow::programEndRequested, this,
                    &MainWindow::programEndRequested);
            // runModal takes ownership and deletes the balancete once it closes.
            runModal(balancete);
        });
    add(kArquivos, QStringLiteral("Último Log de Erros"), QStringLiteral("Último Log de Erros"),
        QStyle::SP_MessageBoxWarning, [this] { ultimoLogClick(); });
    add(kArquivos, QStringLiteral("Abrir Arquivos XML   "),
        QStringLiteral("Permite abrir arquivos XML exportados para verificação de informações."),
        QStyle::SP_DialogOpenButton, [this] { openXmlViewer(); });

    add(kArquivos, QStringLiteral("Histórico de Remessas"),
        QStringLiteral("Remessas enviadas por entidade e mês: abrir, comparar e verificar o que "
                       "mudou depois do envio"),
        QStyle::SP_FileDialogInfoView, [this] { openArchiveWindow(); });
    add(kParametros, QStringLiteral("Config. da Entidade"),
        QStringLiteral("Parâmetros da Entidade"), QStyle::SP_DirHomeIcon,
        child([this] { return new EntityParametersWindow(dm_, port_); }));
    add(kParametros, QStringLiteral("Unid. Orçamentária"),
        QStringLiteral("Parâmetros da Unidade Orçamentária"), QStyle::SP_DirIcon,
        child([this] { return new UnitParametersWindow(dm_, port_); }));
    add(kParametros, QStringLiteral("Restos à Pagar"),
        QStringLiteral("Parâmetros dos Restos à Pagar"), QStyle::SP_BrowserReload,
        [this] { runModal(new RestosWindow(dm_, port_, this), true); });
    add(kParametros, QStringLiteral("Trava SIGAP"), QStringLiteral("Trava da Contabilidade"),
        QStyle::SP_BrowserStop,
        [this] { runModal(new AccountingLockWindow(dm_, port_, auditUser_, this), true); });
    add(kParametros, QStringLiteral("Liquidação"),
        QStringLiteral("Corrigi Numeração da Liquidação"), QStyle::SP_FileDialogListView,
        [this] { runModal(new LiquidationNumberingWindow(dm_, port_, this)); });

    add(kAnexos, QStringLiteral("Anexos do TCE/RO"), QStringLiteral("Anexos do TCE/RO"),
        QStyle::SP_DesktopIcon, [this] { anexosClick(); });

    add(kConfiguracoes, QStringLiteral("Tipo Doc. Financeiro"),
        QStringLiteral("Informe os tipos de documentos financeiro de movimentações já existentes"),
        QStyle::SP_FileIcon, child([this] {
            auto* w = new FinancialDocTypesWindow(dm_, port_);
            connect(w, &FinancialDocTypesWindow::programEndRequested, this,
                    &MainWindow::programEndRequested);
            return w;
        }));
    add(kConfiguracoes, QStringLiteral("Notas Fiscais"),
        QStringLiteral("Informe as autorizações das Notas Fiscais"), QStyle::SP_FileLinkIcon,
        child([this] { return new NoteAuthorizationsWindow(dm_, port_); }));
    add(kConfiguracoes, QStringLiteral("Detalhamento F. R."),
        QStringLiteral("Detalhamento das Fontes de Recursos (TCE - RO)"),
        QStyle::SP_FileDialogInfoView,
        child([this] { return new FundSourceDetailsWindow(dm_, port_); }));
    add(kConfiguracoes, QStringLiteral("Comprov. Liquidação"),
        QStringLiteral("Informe o(s) comprovante(s) das liquidações"), QStyle::SP_DialogApplyButton,
        child([this] { return new LiquidationDocumentsWindow(dm_, port_); }));
    add(kConfiguracoes, QStringLiteral("Configurações Gerais"), QString(),
        QStyle::SP_FileDialogDetailedView,
        [this] { runModal(new GeneralSettingsWindow(dm_, port_, this)); });
    add(kConfiguracoes, QStringLiteral("Publicação LRF"),
        QStringLiteral("Digite as informações de Publicação da LRF"), QStyle::SP_DriveNetIcon,
        [this] { runModal(new LrfPublicationsWindow(dm_, port_, this)); });

    // addGroup already made the first group current; this states it outright.
    groups_->setCurrentIndex(0); // "Arquivos" open at start
}

QWidget* MainWindow::buildCentre() {
    centre_ = new QWidget(this);
    centre_->setObjectName(QStringLiteral("centre"));
    // The filter lets every resize of the centre recompute the spacer widths in layoutCentre.
    centre_->installEventFilter(this);
    auto* layout = new QHBoxLayout(centre_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    leftSpacer_ = new QWidget(centre_);
    rightSpacer_ = new QWidget(centre_);

    auto* middle = new QWidget(centre_);
    middle->setObjectName(QStringLiteral("middle"));
    middle->setStyleSheet(QStringLiteral(
        "#middle { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
        "stop:1 #d6e4ef); }"));
    auto* inner = new QVBoxLayout(middle);
    // Stretches of 2 above and 3 below put the text a little above the vertical middle.
    inner->addStretch(2);
    auto* heading = new QLabel(QStringLiteral("TCE - RO (SIGAP)"), middle);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 18);
    f.setBold(true);
    heading->setFont(f);
    heading->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    heading->setAlignment(Qt::AlignCenter);
    auto* sub = new QLabel(QStringLiteral("Geração dos arquivos XML para o Tribunal de Contas do "
                                          "Estado de Rondônia"),
                           middle);
    QFont fs = sub->font();
    fs.setPointSize(fs.pointSize() + 3);
    sub->setFont(fs);
    sub->setAlignment(Qt::AlignCenter);
    centreEntity_ = new QLabel(middle);
    centreEntity_->setFont(fs);
    centreEntity_->setAlignment(Qt::AlignCenter);
    centreEntity_->setStyleSheet(QStringLiteral("color: #404040;"));
    inner->addWidget(heading);
    inner->addWidget(sub);
    inner->addSpacing(24);
    inner->addWidget(centreEntity_);
    inner->addStretch(3);

    layout->addWidget(leftSpacer_);
    layout->addWidget(middle, 1);
    layout->addWidget(rightSpacer_);
    return centre_;
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    auto* marquee = new Marquee(kMarqueeText, bar);
    marquee->setObjectName(QStringLiteral("marquee"));
    bar->addWidget(marquee, 1);
    QLabel* exerc = pane(QStringLiteral("Exerc"), bar);
    QLabel* clock = pane(QStringLiteral("relogio"), bar);
    QLabel* vrs = pane(QStringLiteral("vrs"), bar);
    QLabel* cli = pane(QStringLiteral("CLI"), bar);
    exerc->setText(QStringLiteral("Ex: ") + installation_.exercicio);
    vrs->setText(QStringLiteral("Vrs: ") + versionText());
    cli->setText(installation_.clientName);
    for (QLabel* l : {exerc, clock, vrs, cli})
        bar->addPermanentWidget(l);
    // The lambda holds the label pointer. The timer is a child of the window and stops with it.
    const auto tick = [clock] {
        clock->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    };
    // Run once straight away so the pane is not blank for the first 100 ms.
    tick();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, tick);
    // A 100 ms period keeps the shown second at most a tenth of a second late.
    timer->start(100);
}

// Returns nullptr when no label has that object name. formShow dereferences the result, so its
// names must match those given to pane().
QLabel* MainWindow::statusPane(const QString& name) const {
    return statusBar()->findChild<QLabel*>(name);
}

// Bar buttons are searched first and Sair last; the result is nullptr when no caption matches
// exactly.
QAbstractButton* MainWindow::button(const QString& caption) const {
    for (QAbstractButton* b : buttons_)
        if (b->text() == caption) return b;
    return caption == sair_->text() ? sair_ : nullptr;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent fires on every show, for example after restoring from minimised; shown_ limits
    // formShow to the first one.
    if (shown_) return;
    shown_ = true;
    // After the frame is on screen, so that the wait window stands over it.
    QTimer::singleShot(0, this, &MainWindow::formShow);
}

void MainWindow::formShow() {
    TfrmAguardeVista* wait = nullptr;
    // display calls back with true when a conversion starts and false when it ends. On true a wait
    // window is created and painted through processEvents; on false it is deleted.
    displayed_ = startup::display(dm_, port_, [&](bool converting) {
        if (converting) {
            wait = new TfrmAguardeVista(this);
            wait->show();
            QCoreApplication::processEvents();
        } else {
            delete wait;
            wait = nullptr;
        }
    });
    // The panes set in buildStatusBar from the constructor's installation are overwritten with
    // what display returned.
    const startup::Installation& shown = displayed_.installation;
    statusPane(QStringLiteral("Exerc"))->setText(QStringLiteral("Ex: ") + shown.exercicio);
    statusPane(QStringLiteral("CLI"))->setText(shown.clientName);
    statusPane(QStringLiteral("vrs"))->setText(QStringLiteral("Vrs: ") + versionText());
    centreEntity_->setText(shown.clientName + QStringLiteral("\nExercício ") + shown.exercicio);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centre_ && event->type() == QEvent::Resize) layoutCentre();
    return QMainWindow::eventFilter(watched, event);
}

// Example with the 1024-pixel width named below: a centre 1281 wide leaves 257 extra, and
// qRound(128.5) gives 129 per spacer. A centre narrower than the limit gives 0.
int MainWindow::spacerWidth() const {
    const int extra = centre_->width() - kCentreWidth;
    return extra > 0 ? qRound(extra / 2.0) : 0;
}

// The spacers take what exceeds 1024 pixels, half each.
void MainWindow::layoutCentre() {
    const int w = spacerWidth();
    leftSpacer_->setFixedWidth(w);
    rightSpacer_->setFixedWidth(w);
}

void MainWindow::openExportWindow() {
    // Created without a parent; openChild reparents it into the child host.
    auto* window = new ExportWindow(dm_);
    window->setUser(auditUser_);
    // A run must not lose its window: the frame's buttons wait for it to end.
    connect(window, &ExportWindow::runningChanged, this,
            [this](bool running) { setRunControlsEnabled(!running); });
    openChild(window);
}

// Modal as the viewer it opens; the working window goes first.
void MainWindow::openArchiveWindow() {
    // Only a visible child is closed. The centre is shown so that it lies behind the modal window.
    if (activeChild_ && activeChild_->isVisible()) {
        closeActiveChild();
        showCentre();
    }
    auto* window = new history::ArchiveWindow(dm_, port_, this);
    // The viewer lives on the stack with the archive window as parent, so it is modal over it and
    // is destroyed when exec returns. abrirClick, called after show, loads the file put in the
    // edit box.
    window->openViewer = [this, window](const QString& file) {
        XmlViewerWindow viewer(port_, QFileInfo(file).absolutePath(), window);
        viewer.EditXmlFile()->setEditText(file);
        viewer.show();
        viewer.abrirClick();
        viewer.exec();
    };
    runModal(window);
}

// The viewer is modal: the working window goes first, and "Sair" quits again.
void MainWindow::openXmlViewer() {
    if (activeChild_ && activeChild_->isVisible()) {
        closeActiveChild();
        showCentre();
    }
    sair_->setText(QStringLiteral("Sair"));
    // The viewer starts in the data module's file folder and is told which folder holds the ini
    // file.
    auto* viewer = new XmlViewerWindow(port_, dm_.VarLocalArquivos, this);
    viewer->setInstallationFolder(QFileInfo(dm_.iniPath()).absolutePath());
    runModal(viewer);
}

void MainWindow::showExportLog(const RecordSet& log) {
    // When logReportViewer_ is set it replaces the preview, and the report is never built.
    if (logReportViewer_) {
        logReportViewer_(log);
        return;
    }
    previewReport(logReport(log, loadLogReportHeader(dm_)), this);
}

void MainWindow::closeActiveChild() {
    if (!activeChild_) return;
    QWidget* old = activeChild_;
    // Cleared before the delete, so the destroyed handler of the old window sees no current child
    // and shows the centre. openChild switches to the host afterwards.
    activeChild_ = nullptr;
    old->close();
    // The window is destroyed here and now rather than later by the event loop.
    delete old;
}

void MainWindow::showCentre() {
    stack_->setCurrentWidget(centre_);
}

void MainWindow::openChild(QWidget* window) {
    closeActiveChild();
    // Updates stay off while the window is reparented and laid out, so it is painted once, in
    // place.
    setUpdatesEnabled(false);
    window->setParent(childHost_);
    // Qt::Widget turns a top-level window into a plain child embedded in the host.
    window->setWindowFlags(Qt::Widget);
    // A child that closes itself is then deleted, which fires the destroyed handler below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    childHost_->layout()->addWidget(window);
    activeChild_ = window;
    // A child that closes itself gives the centre back.
    // A widget announces its end before its guards are cleared: compare.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        // When a newer child is already active, the end of an older one leaves the view alone.
        if (activeChild_ && static_cast<QObject*>(activeChild_.data()) != gone) return;
        activeChild_ = nullptr;
        showCentre();
    });
    // Grid windows can ask for the program to end; the request is forwarded as the frame's own
    // signal.
    if (auto* grid = qobject_cast<GridWindow*>(window))
        connect(grid, &GridWindow::programEndRequested, this, &MainWindow::programEndRequested);
    stack_->setCurrentWidget(childHost_);
    window->show();
    setUpdatesEnabled(true);
}

void MainWindow::runModal(QDialog* dialog, bool withWaitWindow) {
    // The dialog is owned here and deleted on return. wait is declared after it and so is
    // destroyed first, taking the wait window down before the dialog.
    std::unique_ptr<QDialog> owned(dialog);
    std::unique_ptr<TfrmAguardeVista> wait;
    if (withWaitWindow) {
        wait = std::make_unique<TfrmAguardeVista>(this);
        wait->show();
    }
    // Reparenting replaces the window flags, so Qt::Dialog is passed again to keep it a separate
    // window over the frame.
    dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    // exec blocks until the dialog closes, and application modality blocks every other window
    // meanwhile.
    dialog->exec();
}

void MainWindow::sairClick() {
    // With a child open, Sair only returns to the centre; the quit question comes only from the
    // centre page.
    if (activeChild_ && activeChild_->isVisible()) {
        closeActiveChild();
        showCentre();
        return;
    }
    if (port_.ask(QStringLiteral("Atenção"),
                  QStringLiteral("Deseja sair do Gerador de Arquivos do TCE/RO?")))
        close();
}

void MainWindow::ultimoLogClick() {
    RecordSet log;
    try {
        // The log is ERROLOG.XML in the folder retornaCaminho gives for "D". Any Error while
        // loading is reported as a missing file.
        log = datapacket::load(dm_.paths().retornaCaminho(QStringLiteral("D")) +
                               QStringLiteral("ERROLOG.XML"));
    } catch (const Error&) {
        port_.message(QStringLiteral("Atenção"), QStringLiteral("Arquivo de Log não Econtrado!"),
                      UserPort::Icon::Error);
        return;
    }
    showExportLog(log);
}

void MainWindow::anexosClick() {
    // The year read when the frame was shown stands for the whole run.
    const QString& exercicio = displayed_.installation.exercicio.isEmpty()
                                   ? installation_.exercicio
                                   : displayed_.installation.exercicio;
    // The program folder is passed with a trailing slash.
    annex::launch(QCoreApplication::applicationDirPath() + u'/', exercicio, port_);
}

void MainWindow::setRunControlsEnabled(bool enabled) {
    // Captions must match those given in buildLeftBar exactly, trailing spaces included; one that
    // matches nothing is skipped. Unlisted buttons, such as the whole Configurações 2011 group,
    // stay enabled during a run.
    for (const char16_t* caption :
         {u"Gerar Arquivos", u"Subsídios Vereadores", u"Restos à Pagar", u"Balanc.de Verificação",
          u"Último Log de Erros", u"Config. da Entidade", u"Unid. Orçamentária",
          u"Anexos do TCE/RO", u"Liquidação", u"Trava SIGAP", u"Sair", u"Abrir Arquivos XML   ",
          u"Histórico de Remessas"})
        if (QAbstractButton* b = button(QString::fromUtf16(caption))) b->setEnabled(enabled);
}

} // namespace sigap
