/*
 * Builds the export window, turns its inputs into an ExportRequest, and runs gerar with a Port
 * that forwards the run's messages, file rows and progress into the window's widgets. The Port's
 * yield processes events during the run, so the "Cancela&r" button and window closes arrive while
 * gerar is still going. They reach the run only through stop_. Three flags order a run: inRun_
 * covers the whole click (the run, then validation and history), running_ covers only the span
 * between runStarted and runFinished, and closeAfterRun_ defers a close until gerarClick returns.
 * Settings are loaded on first show and saved on close.
 */
#include "export/ui/ExportWindow.h"

#include "data/Error.h"
#include "export/run/ExportSettings.h"
#include "export/ui/AnalysisWindow.h"
#include "export/ui/StatusIcons.h"
#include "export/ui/ValidationPanel.h"
#include "history/RunKeeper.h"
#include "history/ui/HistoryPanel.h"
#include "widgets/TitlePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace sigap {
namespace {

// setRunning swaps the close button's caption between these two, so one button both closes the
// window and stops a run.
const QString kFecha = QStringLiteral("Fecha&r");
const QString kCancela = QStringLiteral("Cancela&r");
const QString kHintReceita = QStringLiteral(
    "É obrigatório informar o Órgão e Unidade Orçamentária para validação dos arquivos de "
    "Receita e Balancete da Receita.");

// Column indices of lstArqs, shared by the header setup and Port::show.
enum Column { ColArquivo, ColRegistros, ColData, ColTamanho };

// Uses the message of this program's Error, and for any other exception the what() text decoded as
// local 8-bit.
QString errorText(const std::exception& e) {
    const auto* err = dynamic_cast<const Error*>(&e);
    return err ? err->message() : QString::fromLocal8Bit(e.what());
}

// Accepts at most two digits, and empty text too, because the pattern allows zero digits. The
// width fits four zeros plus 12 pixels.
QLineEdit* twoDigitEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(2);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), edit));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    edit->setToolTip(kHintReceita);
    return edit;
}

// Shows one icon and caption per file status, in the order generated, with errors, filling, no
// rows.
QWidget* legend(QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto status : {FileRow::Status::Generated, FileRow::Status::WithErrors,
                              FileRow::Status::Filling, FileRow::Status::NoRows}) {
        auto* picture = new QLabel(w);
        picture->setPixmap(statusIcon(status).pixmap(16, 16));
        row->addWidget(picture);
        row->addWidget(new QLabel(statusText(status), w));
        row->addSpacing(14);
    }
    row->addStretch();
    return w;
}

} // namespace

// What the run reports, shown in the window's controls.
class ExportWindow::Port : public ExportPort {
public:
    // Holds a reference to the window, which owns it through port_, so it lives only as long as
    // the window.
    explicit Port(ExportWindow& w) : w_(w) {}

    void message(const QString& title, const QString& text, Icon icon) override {
        w_.messages_->message(title, text, icon);
    }
    bool ask(const QString& title, const QString& text) override {
        return w_.messages_->ask(title, text);
    }
    QString chooseFolder(const QString& title) override { return w_.chooseFolder(title); }
    // Repaints the bars and lets a press of "Cancela&r" set the stop flag.
    void yield() override { QCoreApplication::processEvents(); }
    // stop_ is set by fecharClick or closeEvent, both of which arrive through yield's event
    // processing.
    bool stopRequested() const override { return w_.stop_; }

    // Locks the inputs and sets the wait cursor; runFinished undoes both through setRunning.
    void runStarted() override { w_.setRunning(true); }
    void runFinished() override { w_.setRunning(false); }

    // A new file list also empties the validation panel, so old problems never stand beside new
    // files.
    void fileListCleared() override {
        w_.lstArqs->clear();
        w_.validacao->clear();
    }
    // The new row is scrolled into view and the list is focused, so the file being produced stays
    // visible.
    void fileAdded(int index, const FileRow& row) override {
        auto* item = new QTreeWidgetItem;
        show(item, row);
        w_.lstArqs->insertTopLevelItem(index, item);
        w_.lstArqs->scrollToItem(item);
        w_.lstArqs->setFocus();
    }
    void fileUpdated(int index, const FileRow& row) override {
        // An index with no row in the list is ignored.
        if (QTreeWidgetItem* item = w_.lstArqs->topLevelItem(index)) show(item, row);
    }
    void fileProgress(qint64 done, qint64 total) override { setBar(w_.p1, done, total); }
    void overallProgress(int done, int total) override { setBar(w_.p2, done, total); }
    // The window keeps its own caption, "TCE/RO".
    void showAnalysis(const QString&, const QStringList& lines) override {
        // exec blocks until the dialog is closed, so the run waits for the user here.
        AnalysisWindow analise(&w_);
        analise.append(lines);
        analise.exec();
    }

private:
    static void show(QTreeWidgetItem* item, const FileRow& row) {
        item->setText(ColArquivo, row.name);
        item->setText(ColRegistros, row.rows);
        item->setText(ColData, row.date);
        item->setText(ColTamanho, row.size);
        item->setIcon(ColArquivo, statusIcon(row.status));
        item->setToolTip(ColArquivo, statusText(row.status));
        // The status is also kept as an int in the item's user role, beside its icon and tooltip.
        item->setData(ColArquivo, Qt::UserRole, int(row.status));
        item->setTextAlignment(ColRegistros, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(ColTamanho, Qt::AlignRight | Qt::AlignVCenter);
    }
    // An unknown total shows an empty bar rather than Qt's busy animation.
    static void setBar(QProgressBar* bar, qint64 done, qint64 total) {
        // A total of 0 or less gives a maximum of 1 and an empty bar, and a total above INT_MAX is
        // capped. done is clamped into 0..max, so 7 of 5 shows as full.
        const int max = int(std::clamp<qint64>(total, 1, INT_MAX));
        bar->setMaximum(max);
        bar->setValue(int(std::clamp<qint64>(done, 0, max)));
    }

    ExportWindow& w_;
};

// messages_ starts at dialogs_, the window's own dialogs, until setUserPort replaces it.
ExportWindow::ExportWindow(TDM& dm, QWidget* parent)
    : QWidget(parent), dm_(dm), dialogs_(this, UserPort::Icon::Warning), messages_(&dialogs_),
      port_(std::make_unique<Port>(*this)) {
    setObjectName(QStringLiteral("FrmXML"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos XML para o SIGAP"));

    cbent = new QComboBox(this);
    cbent->setObjectName(QStringLiteral("cbent"));
    cbent->setMinimumContentsLength(40);
    CbMes = new QComboBox(this);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    CbMes->addItems(monthItems());
    CkBalFechado = new QCheckBox(QStringLiteral("Balanço SIGAP Fechado?"), this);
    CkBalFechado->setObjectName(QStringLiteral("CkBalFechado"));
    // The hidden check box keeps its grid space, so showing it for December does not shift the
    // row.
    QSizePolicy keepPlace = CkBalFechado->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    CkBalFechado->setSizePolicy(keepPlace);
    CkBalFechado->hide();

    auto* choice = new QGridLayout;
    choice->addWidget(new QLabel(QStringLiteral("Entidade"), this), 0, 0);
    choice->addWidget(cbent, 0, 1, 1, 2);
    choice->addWidget(new QLabel(QStringLiteral("Mês"), this), 1, 0);
    choice->addWidget(CbMes, 1, 1);
    choice->addWidget(CkBalFechado, 1, 2);
    choice->setColumnStretch(2, 1);

    auto* tipos = new QGroupBox(QStringLiteral("Tipos de Arquivos a serem Gerados"), this);
    tipos->setObjectName(QStringLiteral("box"));
    // Two by two, so that the window fits a 720-pixel screen.
    auto* tiposLayout = new QGridLayout(tipos);
    // Row g/2 and column g%2 put groups 0 and 1 on the first line and groups 2 and 3 on the
    // second.
    for (int g = 0; g < 4; ++g) {
        box[size_t(g)] = new QCheckBox(groupNames().at(g), tipos);
        box[size_t(g)]->setObjectName(QStringLiteral("box%1").arg(g));
        tiposLayout->addWidget(box[size_t(g)], g / 2, g % 2);
    }

    auto* receita = new QGroupBox(QStringLiteral("Unidade Orçamentária das Receitas"), this);
    receita->setToolTip(kHintReceita);
    EditOrgao = twoDigitEdit(QStringLiteral("EditOrgao"), receita);
    EditUnidade = twoDigitEdit(QStringLiteral("EditUnidade"), receita);
    auto* receitaLayout = new QFormLayout(receita);
    receitaLayout->addRow(QStringLiteral("Órgão"), EditOrgao);
    receitaLayout->addRow(QStringLiteral("Unidade Orcam."), EditUnidade);

    auto* remessa = new QGroupBox(QStringLiteral("Tipo de Remessa"), this);
    RbRemNormal = new QRadioButton(QStringLiteral("Normal"), remessa);
    RbRemNormal->setObjectName(QStringLiteral("RbRemNormal"));
    RbRemNormal->setChecked(true);
    RbRemCons = new QRadioButton(QStringLiteral("Consolidada"), remessa);
    RbRemCons->setObjectName(QStringLiteral("RbRemCons"));
    auto* remessaLayout = new QVBoxLayout(remessa);
    remessaLayout->addWidget(RbRemNormal);
    remessaLayout->addWidget(RbRemCons);
    remessaLayout->addStretch();

    auto* groups = new QHBoxLayout;
    groups->addWidget(tipos, 2);
    groups->addWidget(receita, 1);
    groups->addWidget(remessa, 1);

    ckPastas = new QCheckBox(QStringLiteral("Pastas Automáticas?"), this);
    ckPastas->setObjectName(QStringLiteral("ckPastas"));
    ckPastas->setChecked(true);
    edtLocal = new QLineEdit(this);
    edtLocal->setObjectName(QStringLiteral("edtLocal"));
    edtLocal->setReadOnly(true);
    sb = new QToolButton(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    sb->setToolTip(QStringLiteral("Selecione arquivo ou pasta"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtLocal, 1);
    folderRow->addWidget(sb);

    lstArqs = new QTreeWidget(this);
    lstArqs->setObjectName(QStringLiteral("lstArqs"));
    lstArqs->setRootIsDecorated(false);
    lstArqs->setUniformRowHeights(true);
    lstArqs->setAlternatingRowColors(true);
    lstArqs->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Registros"),
                              QStringLiteral("Data"), QStringLiteral("Tamanho")});
    lstArqs->header()->setStretchLastSection(false);
    lstArqs->header()->setSectionResizeMode(ColArquivo, QHeaderView::Stretch);
    for (const int c : {ColRegistros, ColData, ColTamanho})
        lstArqs->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    lstArqs->headerItem()->setTextAlignment(ColRegistros, Qt::AlignRight | Qt::AlignVCenter);
    lstArqs->headerItem()->setTextAlignment(ColTamanho, Qt::AlignRight | Qt::AlignVCenter);

    p1 = new QProgressBar(this);
    p1->setObjectName(QStringLiteral("p1"));
    p2 = new QProgressBar(this);
    p2->setObjectName(QStringLiteral("p2"));
    // Range 0..1 at 0 shows an empty bar until a run reports progress, not Qt's busy animation.
    for (QProgressBar* bar : {p1, p2}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }

    btGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    btGerar->setObjectName(QStringLiteral("btGerar"));
    btFechar = new QPushButton(kFecha, this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btGerar);
    buttons->addWidget(btFechar);

    // Hosted without a frame, so the title is shown inside.
    auto* title = new TitlePanel(windowTitle(), this);
    auto* body = new QVBoxLayout;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(title);
    outer->addLayout(body, 1);
    body->setContentsMargins(9, 9, 9, 9);
    body->setSpacing(6); // the outer layout has none; nested layouts would inherit it
    body->addLayout(choice);
    body->addLayout(groups);
    auto* folderCaption = new QHBoxLayout;
    folderCaption->addWidget(
        new QLabel(QStringLiteral("Pasta onde os arquivos serão gerados"), this));
    folderCaption->addStretch(1);
    folderCaption->addWidget(ckPastas);
    body->addLayout(folderCaption);
    body->addLayout(folderRow);
    // The files of the run above, the problems the validation found below.
    validacao = new ValidationPanel(this);
    validacao->setObjectName(QStringLiteral("validacao"));
    auto* files = new QWidget(this);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(lstArqs, 1);
    filesLayout->addWidget(legend(files));
    // Beside the files: how this run differs from the month's last archive.
    historico = new history::HistoryPanel(this);
    historico->setObjectName(QStringLiteral("historico"));
    auto* sideBySide = new QSplitter(Qt::Horizontal, this);
    sideBySide->setChildrenCollapsible(false);
    sideBySide->addWidget(files);
    sideBySide->addWidget(historico);
    sideBySide->setStretchFactor(0, 3);
    sideBySide->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    split->addWidget(sideBySide);
    split->addWidget(validacao);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    body->addWidget(split, 1);
    body->addWidget(new QLabel(QStringLiteral("Arquivo Atual"), this));
    body->addWidget(p1);
    body->addWidget(new QLabel(
        QStringLiteral("Progresso Geral de Criação dos Arquivos de Envio ao Tribunal de Contas"),
        this));
    body->addWidget(p2);
    body->addLayout(buttons);

    // Everything that shapes the request stays fixed while a run uses it.
    inputs_ = {btGerar, cbent, CbMes, CkBalFechado, tipos, receita, remessa, ckPastas, sb};

    // Each change that affects the automatic folder recomputes it; a month change first updates
    // the closed-balance box.
    connect(cbent, &QComboBox::currentIndexChanged, this, [this] { GetPasta(); });
    connect(CbMes, &QComboBox::currentIndexChanged, this, [this] { CbMesChange(); });
    connect(CkBalFechado, &QCheckBox::toggled, this, [this] { GetPasta(); });
    connect(RbRemCons, &QRadioButton::toggled, this, [this](bool on) { RbRemConsClick(on); });
    connect(ckPastas, &QCheckBox::toggled, this, [this] { GetPasta(); });
    connect(sb, &QToolButton::clicked, this,
            [this] { chooseFolder(QStringLiteral("Selecione arquivo ou pasta")); });
    connect(btGerar, &QPushButton::clicked, this, &ExportWindow::gerarClick);
    connect(btFechar, &QPushButton::clicked, this, &ExportWindow::fecharClick);
}

ExportWindow::~ExportWindow() {
    // A window destroyed during a run pops the wait cursor that setRunning(true) pushed.
    if (running_) QApplication::restoreOverrideCursor();
}

void ExportWindow::setUserPort(UserPort* port) {
    // A null port falls back to the window's own dialogs.
    messages_ = port ? port : &dialogs_;
}

void ExportWindow::setRequestCustomiser(std::function<void(ExportRequest&)> customise) {
    customise_ = std::move(customise);
}

void ExportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow runs on the first show only; later shows keep what the user chose.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Loads the settings, then the exercise year and the entities, each in its own try, so a failure
// in one is shown and the other still runs. Finally it selects January and calls CbMesChange once,
// which sets the check box and the folder.
void ExportWindow::FormShow() {
    try {
        const ExportSettings settings = ExportSettings::load(dm_.iniPath());
        EditOrgao->setText(settings.orgao);
        EditUnidade->setText(settings.unidade);
        // Blocked so the toggle does not call GetPasta before ano_ and the entity list are loaded.
        const QSignalBlocker quiet(ckPastas);
        ckPastas->setChecked(settings.pastaAutomatica);
    } catch (const std::exception& e) {
        messages_->message(QStringLiteral("Erro"), errorText(e), UserPort::Icon::Error);
    }
    try {
        {
            db::Transaction tr(dm_.Conexao, db::Transaction::Mode::ReadOnly);
            // The year is read in its own scoped transaction, closed before loadEntities opens
            // another one.
            ano_ = db::scalar(tr, QStringLiteral("SELECT MEXER FROM CADCLI")).toString().trimmed();
        }
        const EntityList entities = loadEntities(dm_, *port_);
        // Blocked so filling the combo does not recompute the folder for every item added.
        const QSignalBlocker quiet(cbent);
        cbent->clear();
        for (const EntityItem& e : entities.items)
            cbent->addItem(e.item);
        cbent->setCurrentIndex(cbent->count() > 0 ? 0 : -1);
    } catch (const std::exception& e) {
        messages_->message(QStringLiteral("Erro"), errorText(e), UserPort::Icon::Error);
    }
    const QSignalBlocker quiet(CbMes);
    // Blocked so the month change runs once, through the explicit CbMesChange call below.
    CbMes->setCurrentIndex(0);
    CbMesChange();
}

void ExportWindow::CbMesChange() {
    // Closed balance is offered only for month "12". For any other month it is silently unchecked,
    // so GetPasta runs once below and not also from the toggle.
    if (CbMes->currentText().left(2) != QLatin1String("12")) {
        const QSignalBlocker quiet(CkBalFechado);
        CkBalFechado->setChecked(false);
        CkBalFechado->hide();
    } else {
        CkBalFechado->show();
    }
    GetPasta();
}

void ExportWindow::RbRemConsClick(bool checked) {
    // Choosing consolidated selects the last entity whose item contains PREFEITURA, or the first
    // entity when none does. The selection is blocked so the folder is computed once, by the
    // GetPasta below.
    if (checked) {
        int chosen = 0;
        for (int i = 0; i < cbent->count(); ++i)
            if (cbent->itemText(i).contains(QLatin1String("PREFEITURA"))) chosen = i;
        const QSignalBlocker quiet(cbent);
        cbent->setCurrentIndex(cbent->count() > 0 ? chosen : -1);
    }
    GetPasta();
}

// With automatic folders off, edtLocal keeps the user's own choice.
void ExportWindow::GetPasta() {
    // Nothing is computed until an entity is selected.
    if (!ckPastas->isChecked() || cbent->currentIndex() < 0) return;
    try {
        // The entity and month are the first two characters of their items; on error the previous
        // folder text stays.
        edtLocal->setText(automaticFolder(dm_.VarLocalServidor, cbent->currentText().left(2), ano_,
                                          CbMes->currentText().left(2), RbRemCons->isChecked(),
                                          CkBalFechado->isChecked()));
    } catch (const std::exception& e) {
        messages_->message(QStringLiteral("Erro"), errorText(e), UserPort::Icon::Error);
    }
}

QString ExportWindow::chooseFolder(const QString& title) {
    const QString chosen = messages_->chooseFolder(title);
    // A cancelled choice leaves edtLocal as it was and returns empty.
    if (chosen.isEmpty()) return {};
    QString folder = QDir::toNativeSeparators(chosen);
    // A separator is added at the end, so outputFolder always ends with one, as RunContext
    // expects.
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    edtLocal->setText(folder);
    return folder;
}

void ExportWindow::gerarClick() {
    // yield processes events during the run and validation, so a second click could re-enter here;
    // inRun_ turns it away.
    if (inRun_) return;
    inRun_ = true;
    // Each run starts with the stop flag cleared, so a stop from the previous run does not carry
    // over.
    stop_ = false;
    ExportRequest request;
    request.entityItem = cbent->currentText();
    request.monthItem = CbMes->currentText();
    request.consolidada = RbRemCons->isChecked();
    request.balancoFechado = CkBalFechado->isChecked();
    for (size_t g = 0; g < box.size(); ++g)
        request.groups[g] = box[g]->isChecked();
    request.orgao = EditOrgao->text();
    request.unidade = EditUnidade->text();
    request.outputFolder = edtLocal->text();
    request.keepRun = history::runKeeper(dm_, user_);
    // The customiser sees the request after the window has filled it and may change any field
    // before the run.
    if (customise_) customise_(request);

    // The month's last archive before this run, to show what changed.
    const QString dataFolder = dm_.paths().retornaCaminho(QStringLiteral("D"));
    // The previous archive is looked up before the run, because after a successful run lastRun
    // returns this run's own archive.
    history::Manifest month;
    month.entity = request.entityItem.left(2);
    month.month = request.monthItem.left(2);
    month.consolidated = request.consolidada;
    month.closedBalance = request.balancoFechado;
    std::optional<history::ArchivedRun> before;
    QString beforeProblem;
    try {
        before = history::lastRun(dataFolder, month.prefix(), dm_.config().ano, month.period());
    } catch (const Error& e) {
        beforeProblem = e.message();
    }
    historico->clear();

    try {
        lastResult_ = gerar(dm_, *port_, request);
    } catch (const std::exception& e) {
        // gerar reports its own errors; this guards the event loop from the rest.
        lastResult_ = ExportResult{};
        lastResult_.outcome = ExportResult::Outcome::Failed;
        lastResult_.message = errorText(e);
        messages_->message(QStringLiteral("Erro"), lastResult_.message, UserPort::Icon::Error);
    }
    // If gerar threw before runFinished, this restores the inputs and the cursor.
    if (running_) setRunning(false);
    // Whatever the run managed to write is checked as SIGAP will check it;
    // until that ends, "&Gerar" waits and a close waits.
    if (!request.check && !lastResult_.files.isEmpty())
        validateFolder(request.outputFolder, request.groups);
    if (!request.check && !lastResult_.files.isEmpty())
        showHistory(before, beforeProblem, request.outputFolder, dataFolder, month);
    // Cleared only after validation and history, so a close during them is still deferred.
    inRun_ = false;

    using Outcome = ExportResult::Outcome;
    // The log is handed to onPrintLog only for these three outcomes, when it has rows and a
    // handler is set.
    const bool completed = lastResult_.outcome == Outcome::Success ||
                           lastResult_.outcome == Outcome::WithErrors ||
                           lastResult_.outcome == Outcome::Analysis;
    if (completed && lastResult_.log.rowCount() > 0 && onPrintLog) onPrintLog(lastResult_.log);
    // A close requested during the run is carried out now that the run has finished.
    if (closeAfterRun_) close();
}

void ExportWindow::showHistory(const std::optional<history::ArchivedRun>& before,
                               const QString& beforeProblem, const QString& outputFolder,
                               const QString& dataFolder, const history::Manifest& month) {
    // Shows one of three things: the lookup error, a note that there is nothing earlier to compare
    // with, or the comparison.
    if (!beforeProblem.isEmpty()) {
        historico->showMessage(beforeProblem);
        return;
    }
    if (!before) {
        historico->showMessage(QStringLiteral("Primeira remessa deste mês: nada a comparar."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // This run as archived when it succeeded, else as its folder holds it.
        const std::optional<history::ArchivedRun> now =
            lastResult_.outcome == ExportResult::Outcome::Success
                ? history::lastRun(dataFolder, month.prefix(), dm_.config().ano, month.period())
                : std::nullopt;
        const history::Comparison c =
            history::compareSets(history::loadFileSet(before->path),
                                 history::loadFileSet(now ? now->path : outputFolder));
        historico->showComparison(
            QStringLiteral("Diferenças desta geração para a última remessa do mês (%1, %2):")
                .arg(before->manifest.time.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                     before->manifest.user),
            c);
    } catch (const Error& e) {
        historico->showMessage(e.message());
    }
    QApplication::restoreOverrideCursor();
}

void ExportWindow::validateFolder(const QString& folder, const std::array<bool, 4>& groups) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    validate::Options options;
    // With the written groups ticked, missing files of those groups are reported as problems.
    options.groups = groups; // the files of the groups just written must be there
    // Each file being read is shown, and events are processed so the panel repaints during long
    // validations.
    options.reading = [this](const QString& file) {
        validacao->showReading(file);
        QCoreApplication::processEvents();
    };
    try {
        validacao->showReport(validate::validateFolder(folder, options));
    } catch (const std::exception& e) {
        validacao->showError(errorText(e));
    }
    QApplication::restoreOverrideCursor();
}

void ExportWindow::fecharClick() {
    // During a run this only sets the stop flag, which the run reads at its next check. After
    // runFinished, close goes through closeEvent, which still defers while inRun_ is set.
    if (running_)
        stop_ = true;
    else
        close();
}

void ExportWindow::setRunning(bool running) {
    // A repeated call returns early, so each push of the wait cursor is matched by exactly one
    // restore.
    if (running == running_) return;
    running_ = running;
    for (QWidget* w : inputs_)
        w->setEnabled(!running);
    btFechar->setText(running ? kCancela : kFecha);
    if (running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // Emitted on each real change only, after the inputs, caption and cursor are updated.
    emit runningChanged(running);
}

// A close while a run is active stops the run first; the window closes when
// gerar returns, since the run still uses it.
void ExportWindow::closeEvent(QCloseEvent* event) {
    // Ignored while gerarClick is still active: the stop flag ends the run, and closeAfterRun_
    // closes the window once gerarClick returns.
    if (inRun_) {
        stop_ = true;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // Reset so a deferred close does not repeat on a later run.
    closeAfterRun_ = false;
    // Settings never loaded are not written back over the host's.
    if (shown_) saveSettings();
    QWidget::closeEvent(event);
}

// Saves only the organ, unit and automatic-folder choice; a failure to write them is shown and the
// close goes on.
void ExportWindow::saveSettings() {
    ExportSettings settings;
    settings.orgao = EditOrgao->text();
    settings.unidade = EditUnidade->text();
    settings.pastaAutomatica = ckPastas->isChecked();
    try {
        settings.save(dm_.iniPath());
    } catch (const std::exception& e) {
        messages_->message(QStringLiteral("Erro"), errorText(e), UserPort::Icon::Error);
    }
}

} // namespace sigap
