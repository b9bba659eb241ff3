/*
 * Edits the LRF publications register, opened from and written to the folder that dm.paths()
 * returns for "D", in an editable grid. PublicationModel shows the two code columns as code and
 * text, and ListButtonDelegate draws a button on those cells whose press opens a list panel under
 * the grid; a double click in that list stores the chosen code in the current row. Rows left for
 * another, codes chosen and the exit are written through params::keepLrfRows, while "&Salvar",
 * "Cancela&r" and the Delete key use their own params helpers. Esc, the title bar and "Sair (Esc)"
 * all end in sairClick, and closing_ keeps closeEvent from running it twice.
 */
#include "registers/ui/LrfPublicationsWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "data/UserPort.h"
#include "registers/LrfPublications.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sigap {
namespace {

using Format = RecordSetModel::Format;

// The two code fields; itemsOf picks the list of codes for each.
const QString kMeio = QStringLiteral("TipoComunic");
const QString kRelatorio = QStringLiteral("TipoRel");

// Any field other than kMeio gets the report types, so callers pass only these two fields.
const QList<params::CodeItem>& itemsOf(const QString& field) {
    return field == kMeio ? params::lrfMedia() : params::lrfReportTypes();
}

// The code columns show the code with its text (the report by its acronym,
// the whole name as a tooltip).
class PublicationModel : public RecordSetModel {
public:
    using RecordSetModel::RecordSetModel;
    // For example, code 2 whose text is "Long name - ABC" displays as "2 - ABC", with "Long name -
    // ABC" as the tooltip; other fields and roles keep the base behaviour.
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && index.isValid()) {
            const QString& field = columns()[index.column()].field;
            if (field == kMeio || field == kRelatorio) {
                const Value code = set().value(index.row(), field);
                QString text = params::codeText(itemsOf(field), code);
                if (role == Qt::ToolTipRole) return text;
                // section(" - ", -1) keeps what follows the last " - "; a text without that
                // separator stays whole.
                if (field == kRelatorio) text = text.section(QStringLiteral(" - "), -1);
                // A code not found in the list shows on its own.
                return text.isEmpty() ? code.toString() : code.toString() + " - " + text;
            }
        }
        return RecordSetModel::data(index, role);
    }
};

// The list button at the right of a code cell, as the host's grid draws it.
class ListButtonDelegate : public QStyledItemDelegate {
public:
    ListButtonDelegate(std::function<void(const QModelIndex&)> pressed, QObject* parent)
        : QStyledItemDelegate(parent), pressed_(std::move(pressed)) {}

    // A square of at most 22 px at the right end of the cell: a cell spanning x 100 to 199 and 30
    // px high gives a button from x 178, 22 px wide and 30 high.
    static QRect buttonRect(const QRect& cell) {
        const int w = std::min(cell.height(), 22);
        return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        QStyleOptionViewItem text(option);
        // The text area ends one pixel before the button, so the cell text is not drawn under it.
        text.rect.setRight(button.rect.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The button is only drawn with the application style; clicks on it are detected in
        // editorEvent.
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // A release inside the button calls pressed_ and consumes the event; every other event
        // gets the default delegate handling.
        if (event->type() == QEvent::MouseButtonRelease &&
            buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->pos())) {
            pressed_(index);
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void(const QModelIndex&)> pressed_;
};

} // namespace

LrfPublicationsWindow::LrfPublicationsWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), port_(port), folder_(dm.paths().retornaCaminho(QStringLiteral("D"))),
      set_(params::lrfPublications()) {
    setObjectName(QStringLiteral("FrmPubLRF"));
    setWindowTitle(QStringLiteral("LRF - Publicidade"));
    auto* title = new TitlePanel(QStringLiteral("  LRF - Publicidade"), this);

    // Each entry gives the field, the heading, a flag that is true only for the two code columns,
    // the alignment and the format.
    model_ = new PublicationModel(
        set_,
        {{QStringLiteral("Entidade"), QStringLiteral("Entidade TCE"), false, Qt::AlignCenter},
         {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
         {QStringLiteral("Exercicio"), QStringLiteral("Exercício"), false, Qt::AlignCenter},
         {QStringLiteral("DataRef"), QStringLiteral("Data de Referência"), false, Qt::AlignCenter,
          Format::Date},
         {QStringLiteral("DataPub"), QStringLiteral("Data de Publicação"), false, Qt::AlignCenter,
          Format::Date},
         {kMeio, QStringLiteral("Tipo de Meio de Comunicação"), true},
         {kRelatorio, QStringLiteral("Tipo do Relatório Fiscal"), true}},
        this);
    model_->setRowColors(QColor(234, 244, 234));
    model_->setEditable(true);
    grid_ = makeDataGrid(model_, RecordSetModel::kSelected, this);
    // The description column takes the room the others leave.
    grid_->horizontalHeader()->setSectionResizeMode(model_->columnOf(QStringLiteral("Descricao")),
                                                    QHeaderView::Stretch);
    // One delegate serves both code columns; the cursor is moved to the pressed cell first, so
    // chooseFromList later acts on that row.
    auto* listButtons = new ListButtonDelegate(
        [this](const QModelIndex& index) {
            grid_->setCurrentIndex(index);
            showList(model_->columns()[index.column()].field);
        },
        this);
    grid_->setItemDelegateForColumn(model_->columnOf(kMeio), listButtons);
    grid_->setItemDelegateForColumn(model_->columnOf(kRelatorio), listButtons);
    // The filter handles Delete, Insert, Down, F4 and Alt+Down in the grid.
    grid_->installEventFilter(this);
    connect(model_, &RecordSetModel::editRefused, this, [this](const QString& message) {
        port_.message(QStringLiteral("Erro"), message, UserPort::Icon::Error);
    });
    // Moving to another row keeps the row typed.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                // keepRow ignores rows without changes.
                if (previous.isValid()) keepRow(previous.row());
            });

    listPanel_ = new QFrame(this);
    listPanel_->setFrameShape(QFrame::StyledPanel);
    // The list is read-only, selects whole rows and is refilled by showList each time it opens.
    list_ = new QTableWidget(0, 2, listPanel_);
    list_->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Descrição")});
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(22);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* listClose = new QPushButton(QStringLiteral("Fechar"), listPanel_);
    auto* listLayout = new QVBoxLayout(listPanel_);
    listLayout->addWidget(list_, 1);
    listLayout->addWidget(listClose, 0, Qt::AlignRight);
    // Hidden until a list button, F4 or Alt+Down asks for it.
    listPanel_->setVisible(false);
    connect(list_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { chooseFromList(row); });
    // Closing the list without choosing leaves the row as it was.
    connect(listClose, &QPushButton::clicked, this, [this] {
        listPanel_->setVisible(false);
        grid_->setFocus();
    });

    salvar_ = new QPushButton(QStringLiteral("&Salvar"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    sair_ = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    for (QPushButton* b : {salvar_, cancelar_, sair_}) {
        // Without auto-default, Enter typed in the grid presses none of these buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(salvar_);
    buttons->addWidget(cancelar_);
    buttons->addWidget(sair_);
    connect(salvar_, &QPushButton::clicked, this, &LrfPublicationsWindow::salvarClick);
    connect(cancelar_, &QPushButton::clicked, this, &LrfPublicationsWindow::cancelarClick);
    connect(sair_, &QPushButton::clicked, this, &LrfPublicationsWindow::sairClick);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(grid_, 1);
    body->addWidget(listPanel_);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body, 1);
    fitToScreen(this, {1100, 560});

    // The register is opened as soon as the window is built.
    reopen();
}

void LrfPublicationsWindow::reopen() {
    try {
        // On failure the user is told, and the model reloads whatever set_ holds.
        params::openLrfRegister(set_, folder_);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    model_->reload();
    grid_->resizeColumnsToContents();
    // Room for the list buttons.
    for (const QString& field : {kMeio, kRelatorio}) {
        const int c = model_->columnOf(field);
        // The extra 24 px leave room for the list button, which is at most 22 px wide.
        grid_->setColumnWidth(c, grid_->columnWidth(c) + 24);
    }
    // An empty register starts on a blank row.
    if (model_->rowCount() == 0) newRow(); // an empty register starts with a row to type
}

int LrfPublicationsWindow::currentRow() const {
    const QModelIndex at = grid_->currentIndex();
    // -1 when there is no current cell or when it lies past the rows of set_.
    return at.isValid() && at.row() < set_.rowCount() ? at.row() : -1;
}

void LrfPublicationsWindow::keepRow(int row) {
    // Stale rows and rows without changes write nothing.
    if (row < 0 || row >= set_.rowCount() || !set_.isRowChanged(row)) return;
    // The whole set is handed over, not just the row that was left.
    params::keepLrfRows(set_, folder_, port_);
    model_->refresh();
}

void LrfPublicationsWindow::newRow() {
    grid_->setFocus(); // commits the cell being typed
    const int last = int(set_.rowCount()) - 1;
    // If the last row is new and every field is null, no second blank row is added; the loop stops
    // at the first field holding a value.
    if (last >= 0 && set_.isNew(last)) {
        bool blank = true;
        for (int f = 0; blank && f < set_.rows().fieldCount(); ++f)
            blank = set_.rows().value(last, f).isNull();
        if (blank) return; // already on a new, blank row
    }
    // appendRow returns the new row's index, where the cursor goes, on the first column.
    const qsizetype row = set_.appendRow();
    model_->reload();
    grid_->setCurrentIndex(model_->index(int(row), 0));
}

void LrfPublicationsWindow::deleteRow() {
    const int row = currentRow();
    if (row < 0) return;
    // The grid reloads only when deleteLrfRow reports that a row was removed.
    if (params::deleteLrfRow(set_, row, folder_, port_)) model_->reload();
}

void LrfPublicationsWindow::showList(const QString& field) {
    // Remembered so that chooseFromList knows which field the chosen code goes to.
    listField_ = field;
    const QList<params::CodeItem>& items = itemsOf(field);
    // The rows are replaced each time, so switching between the two lists leaves nothing behind.
    list_->setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        list_->setItem(i, 0, new QTableWidgetItem(QString::number(items[i].code)));
        list_->setItem(i, 1, new QTableWidgetItem(items[i].text));
    }
    list_->resizeColumnToContents(0);
    // Every item in sight, without scrolling; the grid above gives the room.
    list_->setFixedHeight(list_->horizontalHeader()->sizeHint().height() +
                          list_->rowCount() * list_->verticalHeader()->defaultSectionSize() +
                          2 * list_->frameWidth());
    listPanel_->setVisible(true);
    list_->setFocus();
}

void LrfPublicationsWindow::chooseFromList(int listRow) {
    const QList<params::CodeItem>& items = itemsOf(listField_);
    const int row = currentRow();
    // Nothing happens without a current row or with a list row outside the items.
    if (row < 0 || listRow < 0 || listRow >= items.size()) return;
    set_.setValue(row, listField_, items[listRow].code);
    // The code is written at once, without waiting for the cursor to leave the row.
    params::keepLrfRows(set_, folder_, port_);
    model_->refresh();
    listPanel_->setVisible(false);
    grid_->setFocus();
}

void LrfPublicationsWindow::salvarClick() {
    // Taking the focus commits the cell being typed before saving.
    grid_->setFocus();
    params::saveLrfRegister(set_, folder_, port_);
    model_->refresh();
}

void LrfPublicationsWindow::cancelarClick() {
    grid_->setFocus();
    // The register is read again from the folder only when cancelLrfTyping returns true.
    if (params::cancelLrfTyping(set_, folder_, port_)) reopen();
}

// Leaving: the typing is cancelled (or kept, when the user says No) and the
// register is written as it is closed.
void LrfPublicationsWindow::sairClick() {
    // The typing is dealt with first, then the rows are written, then closing_ is set so the close
    // event that done raises does not run sairClick again.
    cancelarClick();
    params::keepLrfRows(set_, folder_, port_);
    closing_ = true;
    done(QDialog::Accepted);
}

void LrfPublicationsWindow::reject() {
    // Esc always closes here, through sairClick.
    sairClick();
}

void LrfPublicationsWindow::closeEvent(QCloseEvent* event) {
    // A close that did not come through sairClick runs it first.
    if (!closing_) sairClick();
    QDialog::closeEvent(event);
}

bool LrfPublicationsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // On an empty grid currentRow() is -1 and rowCount() - 1 is -1 too, so Down there adds the
        // first row.
        const bool onLast = currentRow() == set_.rowCount() - 1;
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deleteRow();
            return true;
        }
        // This test comes first, so Down on the last row adds a row whatever the modifiers, Alt
        // included.
        if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && onLast)) {
            newRow();
            return true;
        }
        // F4 and Alt+Down open a list only on a code column; elsewhere the key goes on to the
        // grid.
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
            const QModelIndex at = grid_->currentIndex();
            const QString field = at.isValid() ? model_->columns()[at.column()].field : QString();
            if (field == kMeio || field == kRelatorio) {
                showList(field);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace sigap
