/*
 * Shows a generic pick list. The given rows are copied into a read-only QStandardItemModel, which
 * is filtered case-insensitively on one column as the search text changes. The user accepts with a
 * double click, Enter, Return or Confirmar. chosen(column) reads the current row through the
 * proxy, so it returns what is shown after filtering and sorting.
 */
#include "params/PickDialog.h"

#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

PickDialog::PickDialog(const QString& title, const QStringList& columns,
                       const QList<QStringList>& rows, int descriptionColumn, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pesquisa..."));
    auto* heading = new TitlePanel(QStringLiteral("   ") + title, this);

    model_ = new QStandardItemModel(int(rows.size()), int(columns.size()), this);
    model_->setHorizontalHeaderLabels(columns);
    // A row shorter than the column list gets empty cells through QStringList::value; any extra
    // entries are ignored.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QStandardItem(rows[r].value(c));
            item->setEditable(false);
            // Rows 0, 2 and 4 (the first, third and fifth, counting from one) get the kOddRow
            // background.
            if (r % 2 == 0) item->setBackground(RecordSetModel::kOddRow);
            model_->setItem(r, c, item);
        }
    filter_ = new QSortFilterProxyModel(this);
    filter_->setSourceModel(model_);
    filter_->setFilterKeyColumn(descriptionColumn);
    // The filter matches a fixed substring of descriptionColumn in any case. For example, typing "
    // ped " filters by "ped" after trimming, which matches "PEDRA" and "Tapede".
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Descrição (Pesquisar)"));
    connect(search_, &QLineEdit::textChanged, filter_,
            [this](const QString& t) { filter_->setFilterFixedString(t.trimmed()); });

    grid_ = new QTableView(this);
    grid_->setModel(filter_);
    styleGrid(grid_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(true);
    // Column -1 keeps the given order until a title is clicked.
    grid_->sortByColumn(-1, Qt::AscendingOrder);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->resizeColumnsToContents();
    grid_->installEventFilter(this);
    // The first row is made current so that Enter or Confirmar has a row. With an empty list there
    // is no current row, and chosen() returns empty.
    if (filter_->rowCount() > 0) grid_->setCurrentIndex(filter_->index(0, 0));
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);

    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Descrição (Pesquisar)"), this));
    searchRow->addWidget(search_, 1);
    QVBoxLayout* body = titledBody(this, heading, QMargins(8, 4, 8, 0));
    body->addLayout(searchRow);
    body->addWidget(grid_, 1);
    body->addLayout(buttonRow({confirmar, cancelar}));
    resize(640, 480);
}

QString PickDialog::chosen(int column) const {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) return {};
    // The column number is used on the proxy directly, because the proxy filters and sorts rows
    // but does not reorder columns.
    return filter_->index(current.row(), column).data().toString();
}

bool PickDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter and Return accept even with no current row; the caller then gets an empty string
        // from chosen().
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace sigap
