/*
 * Builds the host's grid window as a vertical stack of three parts: the title panel, a table view
 * that takes all spare height, and a tinted panel whose horizontal layout receives buttons in the
 * order the subclass adds them. A subclass hands its model to setModel. From then on the columns
 * are refitted on every model reset and, through an event filter on the viewport, on every change
 * of width. setEditing switches the model and the view together between read-only row selection
 * and cell editing, and focusField moves the current cell within that model.
 */
#include "widgets/GridWindow.h"

#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {
namespace {

// Typing or a double click starts editing the cell, as in the host's grids.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;

// Fits the columns again when the grid gets another width.
class RefitOnResize : public QObject {
public:
    // The viewport's own resize: by then its width is the one to fit.
    explicit RefitOnResize(QTableView* view) : QObject(view), view_(view) {
        // Filtering the viewport rather than the view reacts to the width the cells actually get.
        // The filter is a child of the view, so it is destroyed with it.
        view->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // fitColumns reads the model's header texts, so nothing happens before a model is set.
        // Changes of height alone are ignored because they leave the fit as it was.
        if (watched == view_->viewport() && event->type() == QEvent::Resize && view_->model()) {
            const auto* e = static_cast<QResizeEvent*>(event);
            if (e->size().width() != e->oldSize().width()) fitColumns(view_);
        }
        // Returning false lets the viewport handle its own resize as usual.
        return false;
    }

private:
    QTableView* view_;
};

} // namespace

GridWindow::GridWindow(const QString& title, QWidget* parent) : QWidget(parent) {
    setWindowTitle(title);
    title_ = new TitlePanel(title, this);
    grid_ = new QTableView(this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // There are no edit triggers until setEditing(true), so a new window is read-only even before
    // a model arrives.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setStyleSheet(QStringLiteral("QTableView { selection-background-color: %1; "
                                        "selection-color: black; }")
                             .arg(RecordSetModel::kSelected.name()));

    new RefitOnResize(grid_);

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    buttonPanel->setStyleSheet(
        QStringLiteral("#buttonPanel { background: #e8eef3; border-top: 1px solid #b8c7d3; }"));
    buttons_ = new QHBoxLayout(buttonPanel);
    buttons_->setContentsMargins(8, 6, 8, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttonPanel);
}

void GridWindow::setModel(RecordSetModel* model) {
    model_ = model;
    grid_->setModel(model);
    // A reset changes rows and contents, so the columns are fitted again from scratch.
    connect(model, &QAbstractItemModel::modelReset, grid_, [this] { fitColumns(grid_); });
    grid_->horizontalHeader()->setStretchLastSection(true);
}

QPushButton* GridWindow::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setMinimumWidth(100);
    buttons_->addWidget(b);
    return b;
}

void GridWindow::addButtonStretch() {
    buttons_->addStretch(1);
}

void GridWindow::setEditing(bool editing) {
    editing_ = editing;
    if (model_) model_->setEditable(editing);
    // While editing, single cells are selected so that the current index is one field; outside
    // editing, whole rows are highlighted again.
    grid_->setEditTriggers(editing ? kEditTriggers : QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(editing ? QAbstractItemView::SelectItems
                                        : QAbstractItemView::SelectRows);
}

void GridWindow::focusField(const QString& field) {
    if (!model_) return;
    const int column = model_->columnOf(field);
    if (column < 0) return;
    // With no current cell the row is -1, so it falls back to the first row. For example, with the
    // cursor on row 3 and the field in column 2, the current cell becomes (3, 2). An unknown field
    // or an empty set leaves the cell where it is.
    const int row = std::max(0, grid_->currentIndex().row());
    if (model_->rowCount() == 0) return;
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->setFocus();
}

} // namespace sigap
