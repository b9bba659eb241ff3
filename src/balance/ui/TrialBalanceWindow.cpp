/*
 * A dialog for the trial balance. The user picks a period, a type and, for ISOLADO, an entity; the
 * window then loads a BalanceView, shows it in the grid with its totals and checks it for
 * inconsistencies. view_ owns the rows that BalanceModel points at, and display is the only place
 * that replaces it, detaching the model first. Database work goes through guarded, which turns
 * errors into messages. The report preview, entity search and opening choice are std::function
 * hooks, set in the constructor and tested before each use. Recalculation, printing and the ledger
 * opened by double-clicking all start from the current view_ or the current inputs.
 */
#include "balance/ui/TrialBalanceWindow.h"

#include "balance/BalanceTexts.h"
#include "balance/Ledger.h"
#include "balance/report/BalanceReports.h"
#include "balance/ui/BalanceModel.h"
#include "data/DataModule.h"
#include "data/DbErrors.h"
#include "data/UserPort.h"
#include "lookup/ui/EntitySearchDialog.h"
#include "widgets/BeigeGrid.h"
#include "widgets/ReportPreview.h"
#include "widgets/TitlePanel.h"
#include "widgets/WaitWindows.h"
#include "widgets/WindowFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigap {

using namespace balance;

namespace {

const QString kCaption = QStringLiteral("Balancete de Verificação de saldos");
const QString kGridHint =
    QStringLiteral("Clique 2 vezes sobre a conta para visualizar os lançamentos do periodo !");
const QString kFooter = QStringLiteral(
    "(Contas em vermelho)->Saldos finais invertidos em relação a sua natureza.\n Merecem uma "
    "análise mais detalhada. Pois podem conter erros na abertura ou nos lançamentos mensais.\n"
    "Clique 2 vezes na linha em vermelho para visualizar os lançamentos do periodo e "
    "analise-os!");

// The entity's name until one is chosen.
const QString kSemNome = QStringLiteral("???");

// Digits and the comma, as the host's field takes them; anything else typed
// or pasted (the dots of "1.1.1.2.01") is dropped rather than refusing the text.
class AccountCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Drops every character except digits and commas, and moves the cursor back by the number of
    // dropped characters before it. For "1.1.2" with the cursor at 3, the text becomes "112" with
    // the cursor at 2. The result is always Acceptable, so nothing typed is refused.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int keptPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (!c.isDigit() && c != u',') continue;
            kept += c;
            if (i < pos) ++keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TrialBalanceWindow::TrialBalanceWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port) {
    setObjectName(QStringLiteral("frmBalanceteAUDESP"));
    setWindowTitle(kCaption);
    title_ = new TitlePanel(kCaption, this);

    // The model is parented to the window, and its rows stay null until display attaches
    // view_->rows.
    model_ = new BalanceModel(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(model_);
    BeigeGrid::apply(Grid);
    Grid->setToolTip(kGridHint);
    Grid->verticalHeader()->setVisible(false);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->horizontalHeader()->setHighlightSections(false);
    // Only the titles column stretches; display sets this again after resizing the columns to
    // their contents.
    Grid->horizontalHeader()->setSectionResizeMode(BalanceModel::Titulo, QHeaderView::Stretch);
    connect(Grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { gridDoubleClick(i.row()); });

    BtImprimir = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon),
                                 QStringLiteral("Imprimir"), this);
    BtFechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                               QStringLiteral("Fechar"), this);
    BtImprimir->setObjectName(QStringLiteral("BtImprimir"));
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    for (QPushButton* b : {BtImprimir, BtFechar}) {
        // With autoDefault off, no button becomes the default, so Enter in the fields is left to
        // eventFilter instead of pressing a button.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    connect(BtImprimir, &QPushButton::clicked, this, &TrialBalanceWindow::imprimirClick);
    connect(BtFechar, &QPushButton::clicked, this, &TrialBalanceWindow::fecharClick);
    QHBoxLayout* bottom = buttonRow({BtImprimir, BtFechar});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(buildInputs());
    // The errors panel and the grid share extra height in a 2:5 ratio, and the panel gives its
    // room back while hidden.
    layout->addWidget(buildErrorsPanel(), 2);
    layout->addWidget(Grid, 5);
    layout->addWidget(buildFooter());
    auto* bottomHost = new QWidget(this);
    bottomHost->setLayout(bottom);
    layout->addWidget(bottomHost);
    fitToScreen(this, {1100, 720});

    // The hooks are plain members, so other code can replace them; every caller checks a hook
    // before calling it.
    showReport = [this](const report::Document& doc) { previewReport(doc, this); };
    searchEntity = [this]() -> std::optional<std::pair<QString, QString>> {
        EntitySearchDialog search(dm_, port_, this);
        if (search.exec() != QDialog::Accepted) return std::nullopt;
        return std::pair{search.empresa(), search.nome()};
    };
    // "Abertura" gives kMesAbertura and "XML" gives kMesAberturaCarregada. Cancelar, or closing
    // the box, gives nullopt, and loadAndShow then stops.
    chooseOpening = [this]() -> std::optional<int> {
        QMessageBox box(QMessageBox::Question, kAberturaTitle, kAberturaQuestion,
                        QMessageBox::NoButton, this);
        QPushButton* abertura = box.addButton(QStringLiteral("&Abertura"), QMessageBox::YesRole);
        QPushButton* xml = box.addButton(QStringLiteral("&XML"), QMessageBox::NoRole);
        box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
        box.exec();
        if (box.clickedButton() == abertura) return kMesAbertura;
        if (box.clickedButton() == xml) return kMesAberturaCarregada;
        return std::nullopt;
    };
}

// Members such as view_ are destroyed before QObject deletes the child model, so the model is
// detached first to stop it pointing at freed rows.
TrialBalanceWindow::~TrialBalanceWindow() {
    model_->setRows(nullptr);
}

QWidget* TrialBalanceWindow::buildInputs() {
    PnTopo = new QWidget(this);
    PnTopo->setObjectName(QStringLiteral("PnTopo"));
    PnTopo->setAttribute(Qt::WA_StyledBackground);

    CbMes = new QComboBox(PnTopo);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    CbMes->addItems(periodTexts());
    // Both lists start with no choice (index -1), and missingInput reports the choice as missing
    // until the user makes one.
    CbMes->setCurrentIndex(-1);
    CbTipo = new QComboBox(PnTopo);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItems(typeTexts());
    CbTipo->setCurrentIndex(-1);
    connect(CbTipo, &QComboBox::currentIndexChanged, this, &TrialBalanceWindow::tipoChange);

    GbEntidade = new QGroupBox(QStringLiteral(" Entidade "), PnTopo);
    GbEntidade->setObjectName(QStringLiteral("GbEntidade"));
    EdtEntidade = new QLineEdit(GbEntidade);
    EdtEntidade->setObjectName(QStringLiteral("EdtEntidade"));
    EdtEntidade->setMaximumWidth(70);
    // The entity code takes digits only, at most nine of them.
    EdtEntidade->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    // Key presses and focus loss on both line edits are handled in eventFilter.
    EdtEntidade->installEventFilter(this);
    SbEntidade = new QToolButton(GbEntidade);
    SbEntidade->setObjectName(QStringLiteral("SbEntidade"));
    SbEntidade->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(SbEntidade, &QToolButton::clicked, this, [this] {
        // A cancelled search leaves the code and the name as they were.
        if (const auto chosen = searchEntity ? searchEntity() : std::nullopt) {
            EdtEntidade->setText(chosen->first);
            LblNome->setText(chosen->second);
        }
    });
    LblNome = new QLabel(kSemNome, GbEntidade);
    LblNome->setObjectName(QStringLiteral("LblNome"));
    LblNome->setMinimumWidth(260);
    auto* entity = new QHBoxLayout(GbEntidade);
    entity->addWidget(EdtEntidade);
    entity->addWidget(SbEntidade);
    entity->addWidget(LblNome, 1);

    BtVisualizar = new QPushButton(QStringLiteral("Visualizar"), PnTopo);
    BtRecalcular = new QPushButton(QStringLiteral("Recalcular"), PnTopo);
    BtInconsistencias = new QPushButton(QStringLiteral("Inconsistências"), PnTopo);
    BtVisualizar->setObjectName(QStringLiteral("BtVisualizar"));
    BtRecalcular->setObjectName(QStringLiteral("BtRecalcular"));
    BtInconsistencias->setObjectName(QStringLiteral("BtInconsistencias"));
    for (QPushButton* b : {BtVisualizar, BtRecalcular, BtInconsistencias})
        b->setAutoDefault(false);
    connect(BtVisualizar, &QPushButton::clicked, this, &TrialBalanceWindow::visualizarClick);
    connect(BtRecalcular, &QPushButton::clicked, this, &TrialBalanceWindow::recalcularClick);
    connect(BtInconsistencias, &QPushButton::clicked, this,
            &TrialBalanceWindow::inconsistenciasClick);

    EdtConta = new QLineEdit(PnTopo);
    EdtConta->setObjectName(QStringLiteral("EdtConta"));
    EdtConta->setMaximumWidth(160);
    EdtConta->setValidator(new AccountCodeValidator(this));
    EdtConta->installEventFilter(this);
    SbConta = new QToolButton(PnTopo);
    SbConta->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(SbConta, &QToolButton::clicked, this, &TrialBalanceWindow::localizarContaClick);

    auto* choices = new QGridLayout;
    choices->addWidget(caption(QStringLiteral("Mês de Referência"), PnTopo), 0, 0);
    choices->addWidget(CbMes, 1, 0);
    choices->addWidget(caption(QStringLiteral("Tipo de Balancete Contábil"), PnTopo), 0, 1);
    choices->addWidget(CbTipo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtVisualizar);
    buttons->addWidget(BtRecalcular);
    buttons->addWidget(BtInconsistencias);
    buttons->addSpacing(24);
    buttons->addWidget(caption(QStringLiteral("Localizar Conta"), PnTopo));
    buttons->addWidget(EdtConta);
    buttons->addWidget(SbConta);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addWidget(GbEntidade, 1);
    auto* layout = new QVBoxLayout(PnTopo);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The group keeps its room while hidden: choosing ISOLADO neither narrows
    // the lists nor moves the controls.
    QSizePolicy keep = GbEntidade->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    GbEntidade->setSizePolicy(keep);
    for (QComboBox* c : {CbMes, CbTipo})
        c->setMinimumWidth(220);
    // The group starts hidden; tipoChange shows it only for ISOLADO.
    GbEntidade->hide();
    return PnTopo;
}

QWidget* TrialBalanceWindow::buildErrorsPanel() {
    PnErros = new QWidget(this);
    PnErros->setObjectName(QStringLiteral("PnErros"));
    auto* heading = new TitlePanel(QStringLiteral("Inconsistências entre as contas"), PnErros);
    heading->setColors(QColor(160, 32, 32), QColor(220, 120, 100));
    Memo = new QPlainTextEdit(PnErros);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setMinimumHeight(160);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), PnErros);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), PnErros);
    imprimir->setObjectName(QStringLiteral("BtImprimirErros"));
    fechar->setObjectName(QStringLiteral("BtFecharErros"));
    for (QPushButton* b : {imprimir, fechar})
        b->setAutoDefault(false);
    connect(imprimir, &QPushButton::clicked, this, &TrialBalanceWindow::imprimirErrosClick);
    // This Fechar hides only the panel, not the window.
    connect(fechar, &QPushButton::clicked, PnErros, &QWidget::hide);
    QHBoxLayout* buttons = buttonRow({imprimir, fechar});
    auto* layout = new QVBoxLayout(PnErros);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(heading);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    // The panel stays hidden until showErrors fills it.
    PnErros->hide();
    return PnErros;
}

QWidget* TrialBalanceWindow::buildFooter() {
    auto* footer = new QWidget(this);
    auto* explain = new QLabel(kFooter, footer);
    explain->setStyleSheet(QStringLiteral("color: #a00000;"));
    LblTotais = new QLabel(footer);
    LblTotais->setObjectName(QStringLiteral("LblTotais"));
    LblTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text, so amounts are never read as rich text.
    LblTotais->setTextFormat(Qt::PlainText);
    QFont bold = LblTotais->font();
    bold.setBold(true);
    LblTotais->setFont(bold);
    // The explanation wraps and the totals go under it, so that neither
    // widens the window beyond the screen.
    explain->setWordWrap(true);
    // An Ignored horizontal policy keeps the long explanation from setting the window's width.
    explain->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(footer);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(2);
    layout->addWidget(explain);
    layout->addWidget(LblTotais);
    return footer;
}

void TrialBalanceWindow::setHeading(const QString& text, const QColor& topPanel) {
    setWindowTitle(text);
    title_->setTitle(text);
    // Paints the top panel and turns its direct labels and the entity group's title white so they
    // stay readable on that colour.
    PnTopo->setStyleSheet(QStringLiteral("#PnTopo { background: %1; } #PnTopo > QLabel, "
                                         "#PnTopo QGroupBox { color: white; }")
                              .arg(topPanel.name()));
}

void TrialBalanceWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, are skipped,
    // so only the program's own show runs this.
    if (event->spontaneous()) return;
    // The type handler runs once the window is up; with a period and a joint
    // or consolidated type already chosen the balance is shown at once.
    QTimer::singleShot(0, this, [this] {
        tipoChange();
        const BalanceInputs in = inputs();
        if (in.period > kMesAbertura && in.type > int(BalanceType::Isolado)) loadAndShow();
    });
}

void TrialBalanceWindow::closeEvent(QCloseEvent* event) {
    PnErros->hide();
    QDialog::closeEvent(event);
}

// Up and Down move the focus from either field, and Enter moves on from the entity field. Enter in
// the account field runs the search instead. Returning true swallows these keys.
bool TrialBalanceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == EdtEntidade || watched == EdtConta)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
        if (key == Qt::Key_Down || (watched == EdtEntidade && isEnter(key))) {
            focusNextChild();
            return true;
        }
        if (watched == EdtConta && isEnter(key)) {
            localizarContaClick();
            return true;
        }
    }
    if (watched == EdtEntidade && event->type() == QEvent::FocusOut) {
        // Leaving the field, not the window (a message box, a list opened):
        // checked once the focus has moved, since it may open the search.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Deferred to the event loop, so entidadeExit runs after the focus has settled; it may
        // open the search dialog.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &TrialBalanceWindow::entidadeExit);
    }
    return QDialog::eventFilter(watched, event);
}

BalanceInputs TrialBalanceWindow::inputs() const {
    // The list indices serve directly as period and type, so each is -1 while nothing is chosen.
    return {CbMes->currentIndex(), CbTipo->currentIndex(), EdtEntidade->text()};
}

// Returns true when something is missing, after warning the user and focusing the control at
// fault. A list opens its popup only if it is visible.
bool TrialBalanceWindow::refuseMissing(const BalanceInputs& in) {
    const MissingInput missing = missingInput(in);
    if (!missing) return false;
    port_.message(kAtencao, missing.message, UserPort::Icon::Warning);
    switch (missing.which) {
    case MissingInput::Which::Period:
    case MissingInput::Which::Type: {
        QComboBox* list = missing.which == MissingInput::Which::Period ? CbMes : CbTipo;
        list->setFocus();
        if (list->isVisible()) list->showPopup();
        break;
    }
    case MissingInput::Which::Entity:
        EdtEntidade->setFocus();
        break;
    case MissingInput::Which::None:
        break;
    }
    return true;
}

// Runs work and reports its failures. Only the two caught error types lead to false, and any other
// exception passes through. The wait window appears only when asked for and when the dialog is
// visible. processEvents lets it paint before the work blocks. On error it closes before the
// message, so it never covers the box.
bool TrialBalanceWindow::guarded(const std::function<void()>& work, bool wait) {
    std::unique_ptr<TFrmAguarde> waiting;
    if (wait && isVisible()) {
        waiting = std::make_unique<TFrmAguarde>(this);
        waiting->show();
        QCoreApplication::processEvents();
    }
    try {
        work();
        return true;
    } catch (const db::DbError& e) {
        waiting.reset();
        // trataErroBanco decides whether the program must end, and the window only emits the
        // signal for it.
        if (trataErroBanco(e.message(), port_, dm_).endProgram) emit programEndRequested();
    } catch (const Error& e) {
        waiting.reset();
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    return false;
}

void TrialBalanceWindow::visualizarClick() {
    loadAndShow();
}

bool TrialBalanceWindow::loadAndShow() {
    const BalanceInputs in = inputs();
    if (refuseMissing(in)) return false;
    const auto type = BalanceType(in.type);
    int periodRead = in.period;
    // An ISOLADO opening month may be read from somewhere else. Calculated reads the month itself,
    // Loaded reads kMesAberturaCarregada, and Ask lets the user choose. in.period still names the
    // period shown, while periodRead picks the data source.
    if (type == BalanceType::Isolado && in.period == kMesAbertura) {
        Opening opening = Opening::Calculated;
        if (!guarded([&] { opening = openingToShow(dm_, in.entity); })) return false;
        if (opening == Opening::Loaded) periodRead = kMesAberturaCarregada;
        if (opening == Opening::Ask) {
            const std::optional<int> chosen = chooseOpening ? chooseOpening() : std::nullopt;
            if (!chosen) return false;
            periodRead = *chosen;
        }
    }
    // Kept on the heap, so the rows the model points at stay at the same address once the view
    // moves into view_.
    auto view = std::make_unique<BalanceView>();
    if (!guarded([&] { *view = loadBalance(dm_, in.period, periodRead, type, in.entity); }))
        return false;
    // An empty result clears the grid and the totals before the warning, so no older balance stays
    // on screen.
    if (view->isEmpty()) {
        display(nullptr);
        port_.message(kAtencao, kNadaEncontrado, UserPort::Icon::Warning);
        return false;
    }
    display(std::move(view));
    Analysis analysis;
    // After display, view is empty and view_ holds the balance. A failed analysis still returns
    // true, because the balance is already shown.
    if (!guarded([&] { analysis = balance::inconsistencias(dm_, *view_); }, true)) return true;
    if (analysis.found()) {
        port_.message(kAtencao, kInconsistenciasACorrigir, UserPort::Icon::Warning);
        showErrors(analysis.lines);
    } else {
        PnErros->hide();
    }
    return true;
}

// The model is detached before view_ is replaced, so it never reads rows that are being freed. A
// null view leaves the grid empty and the totals blank.
void TrialBalanceWindow::display(std::unique_ptr<BalanceView> view) {
    model_->setRows(nullptr);
    view_ = std::move(view);
    model_->setRows(view_ ? &view_->rows : nullptr);
    Grid->resizeColumnsToContents();
    Grid->horizontalHeader()->setSectionResizeMode(BalanceModel::Titulo, QHeaderView::Stretch);
    if (!view_) {
        LblTotais->clear();
        return;
    }
    const BalanceTotals& t = view_->totals;
    LblTotais->setText(QStringLiteral("Saldo Anterior: %1   Débito: %2   Crédito: %3   "
                                      "Saldo Atual: %4")
                           .arg(t.saldoInicial.toBrazilian(2), t.debit.toBrazilian(2),
                                t.credi.toBrazilian(2), t.saldoFinal.toBrazilian(2)));
    // Selects the first row, so the grid has a current index for the keyboard.
    if (!view_->rows.empty()) Grid->setCurrentIndex(model_->index(0, 0));
}

void TrialBalanceWindow::showErrors(const QStringList& lines) {
    // Sets the lines and scrolls to the top before showing the panel.
    Memo->setPlainText(lines.join(u'\n'));
    Memo->moveCursor(QTextCursor::Start);
    PnErros->show();
}

// Asks before recalculating. Unknown items from recalcula go to the errors panel and stop the
// process. A result that was not stored stops silently. Otherwise the new balance is reloaded and
// announced. Postings on synthetic accounts then get their own report and a warning.
void TrialBalanceWindow::recalcularClick() {
    const BalanceInputs in = inputs();
    if (refuseMissing(in)) return;
    const auto type = BalanceType(in.type);
    if (!port_.ask(kAtencao, recalcularQuestion(type, in.period))) return;

    // Clears the panel, so the only lines left on it afterwards are the ones this run adds.
    Memo->clear();
    Recalculation r;
    if (!guarded([&] { r = recalcula(dm_, port_, in.period, type, in.entity); }, true)) return;
    if (!r.unknown.isEmpty()) {
        showErrors(r.unknown);
        return;
    }
    if (!r.result.stored()) return;

    loadAndShow();
    port_.message(kAtencao, kCalculoEfetuado, UserPort::Icon::Information);

    const std::vector<TitlePosting>& titles = r.titles;
    if (titles.empty()) return;
    if (showReport) showReport(titlePostingsReport(titles, header()));
    port_.message(kErroNaChecagemTitle, kErroNaChecagem, UserPort::Icon::Warning);
}

void TrialBalanceWindow::inconsistenciasClick() {
    // With nothing loaded, loadAndShow runs, and it does its own analysis after loading.
    if (!view_) {
        loadAndShow();
        return;
    }
    Analysis analysis;
    if (!guarded([&] { analysis = balance::inconsistencias(dm_, *view_); }, true)) return;
    // When the analysis needs an entity, the entity group is shown and focused even for types that
    // normally hide it. Any lines found so far still reach the panel.
    if (analysis.entityMissing) {
        GbEntidade->show();
        EdtEntidade->setFocus();
        if (!analysis.lines.isEmpty()) showErrors(analysis.lines);
        return;
    }
    if (analysis.found()) {
        showErrors(analysis.lines);
        return;
    }
    PnErros->hide();
    port_.message(kAtencao, kNenhumaInconsistencia, UserPort::Icon::Information);
}

void TrialBalanceWindow::applyRecalcular(const std::optional<Recalcular>& rule) {
    // nullopt leaves the button's state and the user untouched.
    if (!rule) return;
    BtRecalcular->setEnabled(rule->enabled);
    if (rule->warn) port_.message(kAtencao, kRecalcularDesabilitado, UserPort::Icon::Warning);
}

// The entity group is hidden first and shown again only for ISOLADO. Every other type also clears
// the code and the name. The recalculation rule for the type then sets the button, and any error
// is left to guarded.
void TrialBalanceWindow::tipoChange() {
    const int type = CbTipo->currentIndex();
    GbEntidade->hide();
    if (type == int(BalanceType::Isolado)) {
        GbEntidade->show();
    } else {
        EdtEntidade->clear();
        LblNome->setText(kSemNome);
    }
    guarded([&] { applyRecalcular(recalcularForType(clientState(dm_), type)); });
}

void TrialBalanceWindow::entidadeExit() {
    const QString code = EdtEntidade->text().trimmed();
    if (code.isEmpty()) {
        LblNome->setText(kSemNome);
        return;
    }
    std::optional<QString> name;
    if (!guarded([&] { name = entityName(dm_, code); })) return;
    // An unknown code opens the search at once: click() runs its handler before returning. The
    // focus then goes back to the field.
    if (!name) {
        LblNome->setText(kSemNome);
        SbEntidade->click();
        EdtEntidade->setFocus();
        return;
    }
    LblNome->setText(*name);
    // A known entity can change the recalculation rule, so it is applied again for this code.
    guarded([&] { applyRecalcular(recalcularForEntity(dm_, clientState(dm_), code)); });
}

// findAccount gives -1 when no row matches. A match becomes the current row and is scrolled to the
// top of the grid.
void TrialBalanceWindow::localizarContaClick() {
    if (!view_) return;
    const int row = findAccount(view_->rows, EdtConta->text());
    if (row < 0) {
        port_.message(kAtencao, kContaNaoLocalizada, UserPort::Icon::Warning);
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

// Only analytic rows have postings to show, so synthetic rows get a warning. The ledger covers
// this row's account and the view's entity, over the dates ledgerPeriod derives from the view's
// period. A refusal text from ledgerPeriod stops it with a message.
void TrialBalanceWindow::gridDoubleClick(int row) {
    if (!view_ || row < 0 || row >= int(view_->rows.size())) return;
    const BalanceRow& r = view_->rows[size_t(row)];
    if (!r.isAnalytic()) {
        port_.message(kAtencao, kContaSintetica, UserPort::Icon::Warning);
        return;
    }
    guarded([&] {
        const LedgerPeriod period = ledgerPeriod(dm_, view_->period);
        if (!period.refusal.isEmpty()) {
            port_.message(kAtencao, period.refusal, UserPort::Icon::Warning);
            return;
        }
        const std::vector<LedgerAccount> ledger =
            razao(dm_, {view_->entity, r.balco, period.from, period.to});
        if (showReport) showReport(ledgerReport(ledger, ledgerHeader(dm_)));
    });
}

// If loading fails, guarded shows the error and a default Header is returned, so printing still
// goes ahead.
report::Header TrialBalanceWindow::header() {
    report::Header h;
    guarded([&] { h = report::loadHeader(dm_); });
    return h;
}

// Nothing prints without a loaded balance or a preview hook.
void TrialBalanceWindow::imprimirClick() {
    PnErros->hide();
    if (!view_ || !showReport) return;
    showReport(balanceReport(*view_, header()));
}

void TrialBalanceWindow::imprimirErrosClick() {
    if (!showReport) return;
    // With a balance loaded, the type and period come from view_. Otherwise they come from the
    // lists, with an unchosen type (-1) raised to the first one and the period index passed as it
    // is.
    const BalanceType type = view_ ? view_->type : BalanceType(std::max(0, CbTipo->currentIndex()));
    const int period = view_ ? view_->period : CbMes->currentIndex();
    // Each line of the panel's text becomes one row of the report.
    showReport(inconsistencyReport(Memo->toPlainText().split(u'\n'), type, period, header()));
}

// The errors panel is hidden before closing; closeEvent hides it as well when the window is closed
// by other means.
void TrialBalanceWindow::fecharClick() {
    PnErros->hide();
    close();
}

} // namespace sigap
