/*
 * Edits the supporting documents of one liquidation in a grid whose changed rows are stored as the
 * cursor leaves them or on "Gravar". The constructor opens documents_ for the liquidation, then
 * builds the navigator, the editable grid and the total label, and ties the label to every model
 * change. Each action goes through a params:: helper returning an Outcome; EndProgram from any of
 * them leads to end(), which closes the dialog with endProgram_ set for the caller to read. Esc,
 * the title bar's close and "Fecha&r" all pass through fecharClick, and closing_ marks a close
 * already decided so that closeEvent lets it through.
 */
#include "registers/ui/LiquidationNotesDialog.h"

#include "data/Error.h"
#include "data/UserPort.h"
#include "widgets/DataGrid.h"
#include "widgets/GridColumns.h"
#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigap {
namespace {

using Format = RecordSetModel::Format;

// Field names looked up with columnOf: the cursor lands on kNota, and kChave is hidden unless
// showsValidationKey says otherwise.
const QString kNota = QStringLiteral("NOTA");
const QString kChave = QStringLiteral("CHAVE_NOTA");

} // namespace

LiquidationNotesDialog::LiquidationNotesDialog(TDM& dm, UserPort& port,
                                               const params::Liquidation& liquidation,
                                               QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port), liquidation_(liquidation),
      documents_(params::liquidationDocuments()) {
    setObjectName(QStringLiteral("frmNotas"));
    setWindowTitle(QStringLiteral("Notas de Liquidação"));
    // A read error is only reported here; isOpen() then returns false and the caller does not show
    // the dialog.
    try {
        params::openDocuments(dm_, documents_, liquidation_);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }

    auto* title = new TitlePanel(QStringLiteral("   NOTAS DE LIQUIDAÇÃO"), this);
    // Each navigator action is a flat tool button with a standard style icon and its name as
    // tooltip.
    const auto navigator = [this](QStyle::StandardPixmap icon, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    insert_ = navigator(QStyle::SP_FileIcon, QStringLiteral("Incluir"));
    delete_ = navigator(QStyle::SP_TrashIcon, QStringLiteral("Excluir"));
    post_ = navigator(QStyle::SP_DialogApplyButton, QStringLiteral("Gravar"));
    cancel_ = navigator(QStyle::SP_DialogCancelButton, QStringLiteral("Cancelar"));
    fechar_ = new QPushButton(QStringLiteral("Fecha&r"), this);
    // Without auto-default, Enter typed in the grid does not press "Fecha&r".
    fechar_->setAutoDefault(false);
    auto* frame = new QHBoxLayout;
    for (QToolButton* b : {insert_, delete_, post_, cancel_})
        frame->addWidget(b);
    frame->addStretch(1);
    frame->addWidget(fechar_);

    model_ = new RecordSetModel(documents_,
                                {gridColumn("NOTA", "NOTA", {}, false),
                                 gridColumn("SERIE", "SERIE", {}, false),
                                 gridColumn("DTLAN", "DTLAN", Format::Date, false),
                                 gridColumn("CONTROLE", "CONTROLE", {}, false),
                                 gridColumn("VALOR", "VALOR", Format::Money, false),
                                 gridColumn("CHAVE_NOTA", "CHAVE DE VALIDAÇÃO", {}, false),
                                 gridColumn("AUTORIZANF", "AUTORIZAÇÃO DA NOTA FISCAL", {}, false)},
                                this);
    model_->setRowColors(QColor(239, 239, 230), QColor(247, 247, 239));
    // Cells are typed straight into documents_ through this model.
    model_->setEditable(true);
    grid_ = makeDataGrid(model_, QColor(247, 222, 156), this);
    // The filter turns a plain Delete in the grid into excluirClick.
    grid_->installEventFilter(this);

    total_ = new QLabel(this);
    total_->setFrameShape(QFrame::StyledPanel);
    total_->setFrameShadow(QFrame::Sunken);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(120);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(QStringLiteral("Valor Total"), this));
    totalRow->addWidget(total_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->addLayout(frame);
    body->addWidget(grid_, 1);
    body->addLayout(totalRow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    // The total is recomputed from all of documents_, so typed values, inserts, deletions, reverts
    // and stores all update it.
    const auto showTotal = [this] {
        total_->setText(params::documentsTotal(documents_).toBrazilian(2));
    };
    showTotal();
    connect(model_, &QAbstractItemModel::dataChanged, this, showTotal);
    connect(model_, &QAbstractItemModel::modelReset, this, showTotal);
    // The model emits editRefused with a message when it rejects a typed value.
    connect(model_, &RecordSetModel::editRefused, this, [this](const QString& m) {
        port_.message(QStringLiteral("Erro"), m, UserPort::Icon::Error);
    });
    // Leaving a row stores it, as the host's grid posts it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                // previous is the row the cursor left; an invalid one means there was no earlier
                // current cell.
                if (previous.isValid()) storeLeftRow(previous.row());
            });
    connect(insert_, &QToolButton::clicked, this, &LiquidationNotesDialog::incluirClick);
    connect(delete_, &QToolButton::clicked, this, &LiquidationNotesDialog::excluirClick);
    connect(post_, &QToolButton::clicked, this, &LiquidationNotesDialog::gravarClick);
    connect(cancel_, &QToolButton::clicked, this, &LiquidationNotesDialog::cancelarClick);
    connect(fechar_, &QPushButton::clicked, this, &LiquidationNotesDialog::fecharClick);
}

void LiquidationNotesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shown();
}

// EST is read afresh each time: "RN" shows the validation key.
void LiquidationNotesDialog::shown() {
    // If reading the setting fails, the key column stays hidden.
    bool withKey = false;
    try {
        withKey = params::showsValidationKey(dm_);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    // Hidden before resizing, so the width computed below counts only the visible columns.
    grid_->setColumnHidden(model_->columnOf(kChave), !withKey);
    grid_->resizeColumnsToContents();
    // At least the host's width, and wide enough for every heading and cell.
    const int columns = grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() +
                        grid_->verticalScrollBar()->sizeHint().width() + 12;
    setFixedSize(std::max(withKey ? kWidthWithKey : kWidth, columns), 340);
    // Only a grid without a current cell is moved to the first row, so showing again keeps the
    // cursor where it was.
    if (model_->rowCount() > 0 && !grid_->currentIndex().isValid())
        grid_->setCurrentIndex(model_->index(0, model_->columnOf(kNota)));
    grid_->setFocus();
}

// -1 when there is no current cell or when it lies past the rows of documents_.
int LiquidationNotesDialog::currentRow() const {
    const QModelIndex at = grid_->currentIndex();
    return at.isValid() && at.row() < documents_.rowCount() ? at.row() : -1;
}

void LiquidationNotesDialog::storeLeftRow(int previous) {
    // Stale indexes and unchanged rows are skipped, so moving through the grid writes nothing
    // until a row is typed in.
    if (previous >= documents_.rowCount() || !documents_.isRowChanged(previous)) return;
    if (params::storeDocuments(dm_, documents_, port_) == params::Outcome::EndProgram) end();
    model_->refresh();
}

void LiquidationNotesDialog::incluirClick() {
    grid_->setFocus(); // commits the cell being typed
    const int current = currentRow();
    // A changed current row is stored first, as "Gravar" would, before the new row is added.
    if (current >= 0 && documents_.isRowChanged(current)) gravarClick();
    // newDocument returns the index of the new row, where the cursor goes, on the NOTA column.
    const qsizetype row = params::newDocument(documents_, liquidation_);
    model_->reload();
    grid_->setCurrentIndex(model_->index(int(row), model_->columnOf(kNota)));
    grid_->setFocus();
}

void LiquidationNotesDialog::excluirClick() {
    const int row = currentRow();
    if (row < 0) return;
    if (!port_.ask(QStringLiteral("Aviso"), QStringLiteral("Deseja excluir a nota selecionada ?")))
        return;
    // After the deletion the model reloads, since the row count has changed.
    if (params::deleteDocument(dm_, documents_, row, port_) == params::Outcome::EndProgram) end();
    model_->reload();
}

void LiquidationNotesDialog::gravarClick() {
    grid_->setFocus();
    // The row is taken before storing, so the cursor can be put back on it, in the same column,
    // after the refresh.
    const int row = currentRow();
    if (params::storeDocuments(dm_, documents_, port_) == params::Outcome::EndProgram) end();
    model_->refresh();
    if (row >= 0) grid_->setCurrentIndex(model_->index(row, grid_->currentIndex().column()));
}

void LiquidationNotesDialog::cancelarClick() {
    const int row = currentRow();
    // Only a row with changes can be reverted; anything else leaves the grid untouched.
    if (row < 0 || !documents_.isRowChanged(row)) return;
    documents_.revertRow(row);
    model_->reload();
}

void LiquidationNotesDialog::fecharClick() {
    grid_->setFocus();
    // closeDocuments decides from the current row; closing_ is set before accept so the resulting
    // close event is not sent back into fecharClick.
    switch (params::closeDocuments(dm_, documents_, currentRow(), port_)) {
    case params::Outcome::Saved:
        closing_ = true;
        accept();
        break;
    case params::Outcome::Refused:
        model_->reload(); // a blank document may be gone
        break;
    case params::Outcome::EndProgram:
        end();
        break;
    }
}

// A deadlock: the dialog goes and the program must end.
void LiquidationNotesDialog::end() {
    // done is called directly because reject is overridden to run fecharClick, which would start
    // the close again.
    closing_ = true;
    endProgram_ = true;
    done(QDialog::Rejected);
}

// Esc does what "Fecha&r" does.
void LiquidationNotesDialog::reject() {
    // So Esc never closes by itself: only accept in fecharClick or done in end() do.
    fecharClick();
}

// The title bar's close does what "Fecha&r" does.
void LiquidationNotesDialog::closeEvent(QCloseEvent* event) {
    // A close not yet decided runs fecharClick first; if that did not set closing_ (a Refused
    // outcome), the event is ignored and the dialog stays open.
    if (!closing_) {
        fecharClick();
        if (!closing_) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

bool LiquidationNotesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete without modifiers is taken; returning true keeps the grid from also handling the
    // key.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        excluirClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace sigap
