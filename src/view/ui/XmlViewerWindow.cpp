/*
 * Builds the "Editor de Xml" dialog and drives its loading. abrirClick checks the path, detaches
 * both grid models, empties table_ and pivot_, creates an XmlTableReader and starts a
 * zero-interval timer. loadStep then reads one slice per event-loop turn and moves the progress
 * bar; at the end it takes the table, fills the grouping lists (which rebuild the pivot) and marks
 * validation problems. isLoading is true exactly while reader_ exists, and endLoading drops it.
 * The grid models point at the table_ and pivot_ members, so each model is detached before the
 * member it shows is replaced.
 */
#include "view/ui/XmlViewerWindow.h"

#include "data/Error.h"
#include "data/UserPort.h"
#include "export/validate/Validation.h"
#include "view/Csv.h"
#include "view/FileKind.h"
#include "view/ProblemMarks.h"
#include "view/XmlTableReader.h"
#include "view/ui/XmlGridModel.h"
#include "view/ui/XmlLinesView.h"
#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigap {
namespace {

using Icon = UserPort::Icon;

// Tab indices follow the order in which the constructor adds the pages.
constexpr int kGridTab = 0;
constexpr int kPivotTab = 1;
constexpr int kRawTab = 2;

// Shared by both grid tabs: read-only, one cell at a time, rows 20 pixels high. Columns are
// resized each time the model resets, measuring at most 200 sections for the width.
QTableView* makeGrid(QAbstractItemModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setResizeContentsPrecision(200);
    grid->setStyleSheet(QStringLiteral(
        "QTableView { selection-background-color: #ffcc66; selection-color: black; }"));
    QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                     &QTableView::resizeColumnsToContents);
    return grid;
}

} // namespace

XmlViewerWindow::XmlViewerWindow(UserPort& port, QString folder, QWidget* parent)
    : QDialog(parent), port_(port), folder_(std::move(folder)),
      installationFolder_(QCoreApplication::applicationDirPath()) {
    setObjectName(QStringLiteral("FormXmlEdit"));
    setWindowTitle(QStringLiteral("Editor de Xml"));
    auto* title = new TitlePanel(QStringLiteral("Editor de XML"), this);

    file_ = new QComboBox(this);
    file_->setObjectName(QStringLiteral("EditXmlFile"));
    // Editable so that a path can be typed; NoInsert keeps typed text out of the list, which
    // abrirClick fills only with paths whose reader opened.
    file_->setEditable(true);
    file_->setInsertPolicy(QComboBox::NoInsert);
    file_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    choose_ = new QToolButton(this);
    choose_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    choose_->setToolTip(QStringLiteral("Localiza Arquivo XML"));
    abrir_ = new QPushButton(QStringLiteral("Abrir"), this);
    csv_ = new QPushButton(QStringLiteral("Exportar CSV"), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Arquivo Xml"), this));
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(choose_);
    fileRow->addWidget(abrir_);
    fileRow->addWidget(csv_);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Informe a condição para pesquisa"));
    auto* find = new QToolButton(this);
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    find->setToolTip(QStringLiteral("Localiza Texto no Arquivo XML"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(find);

    tabs_ = new QTabWidget(this);
    tableModel_ = new view::XmlGridModel(this);
    grid_ = makeGrid(tableModel_, tabs_);
    tabs_->addTab(grid_, QStringLiteral("Grid Simples"));

    auto* pivotPage = new QWidget(tabs_);
    group1_ = new QComboBox(pivotPage);
    group2_ = new QComboBox(pivotPage);
    // The pivot has its own model, which rebuildPivot detaches and points at pivot_ again.
    pivotModel_ = new view::XmlGridModel(this);
    pivotGrid_ = makeGrid(pivotModel_, pivotPage);
    auto* groups = new QHBoxLayout;
    groups->addWidget(new QLabel(QStringLiteral("Agrupar por"), pivotPage));
    groups->addWidget(group1_, 1);
    groups->addWidget(new QLabel(QStringLiteral("e por"), pivotPage));
    groups->addWidget(group2_, 1);
    auto* pivotLayout = new QVBoxLayout(pivotPage);
    pivotLayout->addLayout(groups);
    pivotLayout->addWidget(pivotGrid_, 1);
    tabs_->addTab(pivotPage, QStringLiteral("Grid Avançada"));

    auto* rawPage = new QWidget(tabs_);
    selected_ = new QLabel(rawPage);
    selected_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), rawPage);
    raw_ = new view::XmlLinesView(rawPage);
    auto* selectedRow = new QHBoxLayout;
    selectedRow->addWidget(new QLabel(QStringLiteral("Arquivo Selecionado:"), rawPage));
    selectedRow->addWidget(selected_, 1);
    selectedRow->addWidget(refresh);
    auto* rawLayout = new QVBoxLayout(rawPage);
    rawLayout->addLayout(selectedRow);
    rawLayout->addWidget(raw_, 1);
    tabs_->addTab(rawPage, QStringLiteral("Ver XML"));

    status_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    // Percent of bytes read, set by loadStep.
    progress_->setRange(0, 100);
    progress_->setVisible(false);
    parar_ = new QPushButton(QStringLiteral("Parar"), this);
    parar_->setVisible(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(parar_);
    bottom->addWidget(fechar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(fileRow);
    body->addLayout(searchRow);
    body->addWidget(tabs_, 1);
    body->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body, 1);
    fitToScreen(this, {1100, 700});

    timer_ = new QTimer(this);
    // Zero interval: the timer fires whenever the event loop is free, so each reading slice runs
    // between repaints and clicks and Parar stays usable.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &XmlViewerWindow::loadStep);
    connect(choose_, &QToolButton::clicked, this, &XmlViewerWindow::chooseFile);
    connect(abrir_, &QPushButton::clicked, this, &XmlViewerWindow::abrirClick);
    connect(csv_, &QPushButton::clicked, this, &XmlViewerWindow::exportCsvClick);
    connect(parar_, &QPushButton::clicked, this, &XmlViewerWindow::pararClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(find, &QToolButton::clicked, this, &XmlViewerWindow::localizarClick);
    // Enter in the search box acts as a click on the find button.
    connect(search_, &QLineEdit::returnPressed, find, &QToolButton::click);
    connect(refresh, &QPushButton::clicked, this, &XmlViewerWindow::refreshClick);
    // Changing either grouping rebuilds the pivot at once; fillGroupLists blocks these signals
    // while it refills the lists.
    connect(group1_, &QComboBox::currentIndexChanged, this, &XmlViewerWindow::rebuildPivot);
    connect(group2_, &QComboBox::currentIndexChanged, this, &XmlViewerWindow::rebuildPivot);
    // A refused switch to the raw tab is undone by going back to lastTab_ with the tab widget's
    // signals blocked, so this handler does not run again for the undo.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!switchingTab(index)) {
            QSignalBlocker block(tabs_);
            tabs_->setCurrentIndex(lastTab_);
            return;
        }
        lastTab_ = index;
    });
}

// The grids outlive the tables they show (children go with the QDialog part):
// they must not read them while the window is taken down.
XmlViewerWindow::~XmlViewerWindow() {
    tableModel_->setGrid(nullptr);
    pivotModel_->setGrid(nullptr);
}

QString XmlViewerWindow::startFolder() const {
    // The export folder is used only when it is set and exists as a directory.
    if (!folder_.isEmpty() && QFileInfo(folder_).isDir()) return folder_;
    return installationFolder_;
}

void XmlViewerWindow::chooseFile() {
    // Choosing only fills the path; "Abrir" reads the file.
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("Localiza Arquivo XML"), startFolder(),
                                     QStringLiteral("XML (*.xml *.XML)"));
    // A cancelled dialog returns an empty name and leaves the typed path as it was.
    if (!chosen.isEmpty()) file_->setCurrentText(chosen);
}

void XmlViewerWindow::abrirClick() {
    const QString path = file_->currentText().trimmed();
    if (path.isEmpty()) {
        port_.message(QStringLiteral("Atenção"),
                      QStringLiteral("Especifique o arquivo a ser aberto!"), Icon::Warning);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        port_.message(QStringLiteral("Atenção"),
                      QStringLiteral("O Arquivo \"") + path +
                          QStringLiteral("\" não existe ou não foi encontrado no caminho "
                                         "especificado!"),
                      Icon::Warning);
        return;
    }
    // A load already running is abandoned first: its timer stops and its reader is dropped.
    if (isLoading()) endLoading();
    // Both models are detached before table_ and pivot_ are reset, so neither grid reads a table
    // while it is being replaced.
    tableModel_->setGrid(nullptr);
    pivotModel_->setGrid(nullptr);
    table_ = view::XmlTable();
    pivot_ = view::PivotTable();
    try {
        // If opening throws, the window stays empty, loadedPath_ keeps the previous path and
        // loadFinished(false) is sent.
        reader_ = std::make_unique<view::XmlTableReader>(path);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        emit loadFinished(false);
        return;
    }
    loadedPath_ = path;
    // The opened path goes to the top of the list only once; a path already listed is not added
    // again.
    if (file_->findText(path) < 0) file_->insertItem(0, path);
    status_->setText(QStringLiteral("Carregando Arquivo..."));
    progress_->setValue(0);
    progress_->setVisible(true);
    parar_->setVisible(true);
    // Abrir stays disabled until endLoading, so the button cannot start a second load while one is
    // running.
    abrir_->setEnabled(false);
    timer_->start();
}

void XmlViewerWindow::loadStep() {
    // Without a reader there is nothing to read, so the tick does nothing.
    if (!reader_) return;
    bool more = false;
    try {
        // Each tick passes 40 to the reader's step; a true result means more remains and the timer
        // keeps firing.
        more = reader_->step(40);
    } catch (const Error& e) {
        endLoading();
        status_->setText(QString());
        port_.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        emit loadFinished(false);
        return;
    }
    // The total is at least 1, so an empty file does not divide by zero: 3000 of 12000 bytes gives
    // 3000 * 100 / 12000 = 25 percent, and the qint64 product does not overflow on large files.
    const qint64 total = std::max<qint64>(1, reader_->bytesTotal());
    progress_->setValue(int(reader_->bytesRead() * 100 / total));
    if (more) return;
    // The table is taken out before endLoading drops the reader that holds it.
    table_ = reader_->takeTable();
    endLoading();
    // Only now does the simple grid see the table; fillGroupLists then builds the pivot from it.
    tableModel_->setGrid(&table_);
    fillGroupLists();
    status_->setText(QStringLiteral("%1 registro(s), %2 coluna(s)")
                         .arg(table_.rowCount())
                         .arg(table_.columnCount()));
    // Clears the previous file's tooltip; markProblems may set a new one.
    status_->setToolTip({});
    markProblems();
    emit loadFinished(true);
}

void XmlViewerWindow::markProblems() {
    const QFileInfo info(loadedPath_);
    // Validation runs only for file names that layoutOfFile recognises; other files keep the plain
    // counts.
    if (!validate::layoutOfFile(info.fileName())) return;
    // Validation checks the whole folder in the GUI thread, so a wait cursor is shown. Any error
    // is caught into failed first, so the cursor is always restored before the status is changed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    validate::Report report;
    QString failed;
    try {
        report = validate::validateFolder(info.absolutePath());
    } catch (const Error& e) {
        failed = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (!failed.isEmpty()) {
        status_->setText(status_->text() + QStringLiteral("; validação não feita: ") + failed);
        return;
    }
    const QList<view::ProblemMark> marks =
        view::problemMarks(table_, view::fileKind(loadedPath_), report.problems, info.fileName());
    for (const view::ProblemMark& m : marks)
        tableModel_->setMark(m.row, m.column, m.text);
    // What concerns the file as a whole goes with the counts below the grid.
    QStringList whole;
    // Problems with row 0 belong to no record; they are gathered into the status tooltip, one per
    // line.
    for (const validate::Problem& p : report.problems)
        if (p.file == info.fileName() && p.row == 0) whole << p.description;
    qint64 found = 0;
    // The count comes from the file's summary; when the file has no summary it stays 0 and "nenhum
    // problema" is shown.
    for (const validate::FileSummary& f : report.files)
        if (f.file == info.fileName()) found = f.problems;
    status_->setText(
        status_->text() +
        (found == 0 ? QStringLiteral("; validação: nenhum problema")
                    : QStringLiteral("; validação: %1 problema(s), marcados na grade").arg(found)));
    status_->setToolTip(whole.join(u'\n'));
}

void XmlViewerWindow::endLoading() {
    // Resetting reader_ is what makes isLoading false.
    timer_->stop();
    reader_.reset();
    progress_->setVisible(false);
    parar_->setVisible(false);
    abrir_->setEnabled(true);
}

void XmlViewerWindow::pararClick() {
    // With no load running the click does nothing. Otherwise the partly read table goes with the
    // reader, table_ stays empty from abrirClick and loadFinished(false) is sent.
    if (!isLoading()) return;
    endLoading();
    status_->setText(QStringLiteral("Leitura interrompida."));
    emit loadFinished(false);
}

void XmlViewerWindow::fillGroupLists() {
    // Blocked so that clearing and refilling the lists does not call rebuildPivot on each change;
    // it is called once at the end.
    QSignalBlocker b1(group1_), b2(group2_);
    group1_->clear();
    group2_->clear();
    group1_->addItems(table_.columns());
    // The second list starts with "(nenhuma)", so its index is one more than the column's: index 3
    // means column 2 and index 0 means no second grouping.
    group2_->addItem(QStringLiteral("(nenhuma)"));
    group2_->addItems(table_.columns());
    // With no columns the first list has no selection, and rebuildPivot leaves the pivot empty.
    group1_->setCurrentIndex(table_.columnCount() > 0 ? 0 : -1);
    group2_->setCurrentIndex(0);
    rebuildPivot();
}

void XmlViewerWindow::rebuildPivot() {
    // Detached before pivot_ is replaced, so the grid never reads a table that is being
    // reassigned.
    pivotModel_->setGrid(nullptr);
    pivot_ = view::PivotTable();
    if (group1_->currentIndex() < 0) return;
    QList<int> columns{group1_->currentIndex()};
    const int second = group2_->currentIndex() - 1;
    // Choosing the same column in both lists groups by it only once.
    if (second >= 0 && second != columns.first()) columns << second;
    try {
        // If pivot throws, pivot_ stays the empty table assigned above and the model stays
        // detached.
        pivot_ = view::pivot(table_, columns);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        return;
    }
    pivotModel_->setGrid(&pivot_);
}

bool XmlViewerWindow::switchingTab(int index) {
    // Only the raw tab needs a check; the grid tabs are always accepted.
    if (index != kRawTab) return true;
    const QString path = file_->currentText().trimmed();
    // The path in the box is checked, not loadedPath_, so the raw tab can show a file that was
    // never opened in the grids.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        port_.message(QStringLiteral("Atenção"), QStringLiteral("Nenhum arquivo para exibir!"),
                      Icon::Warning);
        return false;
    }
    // The file is read again only when the path differs from the one last shown; Refresh rereads
    // it on demand.
    if (selected_->text() != path) refreshClick();
    return true;
}

// Only the lines on screen are drawn: a large file shows at once.
void XmlViewerWindow::refreshClick() {
    const QString path = file_->currentText().trimmed();
    // The label takes the new path even when reading fails, so the next visit to the tab does not
    // retry the same path.
    selected_->setText(path);
    try {
        raw_->showFile(path);
    } catch (const Error& e) {
        // On failure the list is emptied, so the previous file's lines are not left under the new
        // name.
        raw_->clear();
        port_.message(QStringLiteral("Erro"), e.message(), Icon::Error);
    }
}

void XmlViewerWindow::localizarClick() {
    const QString wanted = search_->text();
    // An empty search does nothing and shows no message.
    if (wanted.isEmpty()) return;
    if (tabs_->currentIndex() == kRawTab) {
        // A miss in the raw tab falls through to the "not found" message below.
        if (raw_->findNext(wanted)) return;
    } else {
        QTableView* view = tabs_->currentIndex() == kPivotTab ? pivotGrid_ : grid_;
        QAbstractItemModel* m = view->model();
        const int rows = m->rowCount(), columns = m->columnCount();
        const qint64 cells = qint64(rows) * columns;
        const QModelIndex at = view->currentIndex();
        // Cells are numbered row by row and the search starts one past the current cell, wrapping:
        // in a 3 x 4 grid with row 1, column 3 current, start is 1 * 4 + 3 + 1 = 8, which is row
        // 2, column 0, and after cell 11 it goes back to cell 0. With no cells the loop does not
        // run.
        const qint64 start = at.isValid() ? qint64(at.row()) * columns + at.column() + 1 : 0;
        for (qint64 i = 0; i < cells; ++i) {
            const qint64 cell = (start + i) % cells;
            const QModelIndex index = m->index(int(cell / columns), int(cell % columns));
            // Compares the model's display text, ignoring case.
            if (index.data().toString().contains(wanted, Qt::CaseInsensitive)) {
                view->setCurrentIndex(index);
                view->scrollTo(index);
                return;
            }
        }
    }
    port_.message(QStringLiteral("Atenção"),
                  QStringLiteral("Texto \"%1\" não encontrado.").arg(wanted), Icon::Information);
}

bool XmlViewerWindow::exportCsvTo(const QString& path) {
    // The pivot tab exports pivot_; every other tab, the raw one included, exports table_.
    const view::TextGrid& grid =
        tabs_->currentIndex() == kPivotTab ? static_cast<const view::TextGrid&>(pivot_) : table_;
    try {
        view::writeCsv(grid, path);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        return false;
    }
    return true;
}

void XmlViewerWindow::exportCsvClick() {
    // No columns means no file was read whole, including a load that was stopped.
    if (table_.columnCount() == 0) {
        port_.message(QStringLiteral("Atenção"), QStringLiteral("Nenhum arquivo aberto!"),
                      Icon::Warning);
        return;
    }
    const QFileInfo source(loadedPath_);
    // For /out/ABC.xml this suggests /out/ABC.csv on the simple grid and /out/ABC-resumo.csv on
    // the pivot tab.
    const QString suggested = source.absolutePath() + u'/' + source.completeBaseName() +
                              (tabs_->currentIndex() == kPivotTab ? QStringLiteral("-resumo.csv")
                                                                  : QStringLiteral(".csv"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar CSV"),
                                                      suggested, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (exportCsvTo(path))
        port_.message(QStringLiteral("OK"), QStringLiteral("Arquivo gravado: ") + path,
                      Icon::Information);
}

} // namespace sigap
