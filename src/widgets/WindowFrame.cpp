#include "widgets/WindowFrame.h"

#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

QVBoxLayout* titledBody(QWidget* window, TitlePanel* heading, const QMargins& margins) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(heading);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(margins);
    layout->addLayout(body, 1);
    return body;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

void styleGrid(QTableView* view) {
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->setStyleSheet(QStringLiteral("QTableView { selection-background-color: %1; "
                                       "selection-color: black; }")
                            .arg(RecordSetModel::kSelected.name()));
}

} // namespace sigap
