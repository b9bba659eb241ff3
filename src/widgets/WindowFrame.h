#pragma once

#include <QMargins>
#include <QSize>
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

// What a desktop adds around a window that Qt cannot know before it is shown:
// Windows' title bar and border at 150 %.
inline const QMargins kTitleFrame(1, 31, 1, 1);

// Sizes a top-level window to `preferred`, made smaller where the screen's
// available area (less the title bar) is smaller.
void fitToScreen(QWidget* window, QSize preferred);

// The whole available area of the window's screen, title bar included.
void fillScreen(QWidget* window);

// Columns sized to their contents. When they are wider together than the
// grid, the headings wider than their cells wrap onto more lines and give up
// that width first, so that the cells stay whole as far as possible.
void fitColumns(QTableView* view);

// The host's grid: one row selected at a time, highlighted in the selection
// colour, no row numbers.
void styleGrid(QTableView* view);

} // namespace sigap
