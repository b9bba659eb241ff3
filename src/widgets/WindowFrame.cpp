/*
 * Collects layout and sizing helpers shared by the host's windows: the title-plus-body skeleton,
 * right-aligned button rows, fitting a top-level window to its screen's available area, and
 * fitting a grid's columns to its width. The screen helpers subtract kTitleFrame because the
 * window decoration is not part of the geometry Qt sets. GridWindow calls fitColumns on model
 * resets and width changes. Each run first undoes its own heading wrapping, so a grid that has
 * grown wider gets single-line headings back.
 */
#include "widgets/WindowFrame.h"

#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

QVBoxLayout* titledBody(QWidget* window, TitlePanel* heading, const QMargins& margins) {
    auto* layout = new QVBoxLayout(window);
    // There is no side or top margin, so the title panel spans the window edge to edge; the body
    // takes its margins from the inner layout instead.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(heading);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(margins);
    layout->addLayout(body, 1);
    return body;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    // The leading stretch takes all spare width and pushes the buttons right. The row has no
    // parent, so the caller must add it to a layout.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

namespace {

QRect availableArea(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The rect is empty when no screen is known, and the callers then leave the window's size or
    // geometry as it was.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void fitToScreen(QWidget* window, QSize preferred) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) {
        window->resize(preferred);
        return;
    }
    // For example, an available area of 1366×728 less the frame margins is 1364×696, so a
    // preferred 1000×800 becomes 1000×696.
    window->resize(preferred.boundedTo(area.marginsRemoved(kTitleFrame).size()));
}

void fillScreen(QWidget* window) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    // The geometry set here excludes the decoration, so removing kTitleFrame makes the window and
    // its frame together cover the area.
    window->setGeometry(area.marginsRemoved(kTitleFrame));
}

void fitColumns(QTableView* view) {
    QHeaderView* header = view->horizontalHeader();
    // Headings on one line again: the grid may have grown since they wrapped.
    header->setDefaultAlignment(
        Qt::Alignment(QFlag(int(header->defaultAlignment()) & ~int(Qt::TextWordWrap))));
    // The minimum height left by an earlier wrapped run is dropped too, so the header can shrink
    // back.
    header->setMinimumHeight(0);
    view->resizeColumnsToContents();
    const int room = view->viewport()->width();
    // A stretched last column shows the room left, not what its cells need.
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const bool stretched = header->stretchLastSection() && c == header->count() - 1;
        // A stretched last section is as wide as the room left over, so its current size would
        // make any overflow look like a fit; its content and heading hints are used instead.
        total += stretched ? std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c),
                                      header->sectionSizeHint(c))
                           : header->sectionSize(c);
    }
    // A zero-width viewport belongs to a grid not yet laid out, so nothing is shrunk then.
    if (room <= 0 || total <= room) return;
    const QFontMetrics metrics(header->font());
    int headingHeight = 0; // of the tallest wrapped heading
    // Columns are narrowed left to right only until the overflow is gone. For example, with room
    // 500 and total 620, a 200-wide column that needs 150 gives 50 (total 570). A next column with
    // 100 spare then gives only 70, and the loop stops at 500.
    for (int c = 0; c < header->count() && total > room; ++c) {
        if (header->isSectionHidden(c)) continue;
        int longestWord = 0;
        const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
        for (const QString& word : heading.split(u' ', Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        const int needed =
            std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c), longestWord + 12);
        const int spare = header->sectionSize(c) - needed;
        if (spare <= 0) continue;
        const int given = std::min(spare, total - room);
        header->resizeSection(c, header->sectionSize(c) - given);
        total -= given;
        // This measures the wrapped heading's height at its new width; 1000 is only a tall bound
        // for the measurement.
        const QRect lines = metrics.boundingRect(QRect(0, 0, header->sectionSize(c) - 12, 1000),
                                                 Qt::TextWordWrap, heading);
        headingHeight = std::max(headingHeight, lines.height());
    }
    // No column gave up width, so the headings stay on one line.
    if (headingHeight == 0) return;
    header->setDefaultAlignment(
        Qt::Alignment(QFlag(int(header->defaultAlignment()) | Qt::TextWordWrap)));
    // Adds 8 of padding above the tallest wrapped heading.
    header->setMinimumHeight(headingHeight + 8);
}

void styleGrid(QTableView* view) {
    // Gives the same selection colour, row height and hidden row numbers as GridWindow's own grid,
    // but sets neither the selection behaviour nor the edit triggers.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->setStyleSheet(QStringLiteral("QTableView { selection-background-color: %1; "
                                       "selection-color: black; }")
                            .arg(RecordSetModel::kSelected.name()));
}

} // namespace sigap
