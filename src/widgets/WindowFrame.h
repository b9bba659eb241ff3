#pragma once

#include <QMargins>
#include <initializer_list>

class QHBoxLayout;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace sigap {

class TitlePanel;

// The layout of the host's dialogs: the title panel across the top, then the
// returned layout with a margin, where the window puts its body.
QVBoxLayout* titledBody(QWidget* window, TitlePanel* heading,
                        const QMargins& margins = QMargins(8, 6, 8, 0));

// Buttons at the right end of a row.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

// The host's grid: one row selected at a time, highlighted in the selection
// colour, no row numbers.
void styleGrid(QTableView* view);

} // namespace sigap
