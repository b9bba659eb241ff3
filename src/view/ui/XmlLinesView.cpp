/*
 * Shows the lines of an XML file in a QListView through a small list model and a painting
 * delegate, both of which keep a reference to the view's own lines_ member. showFile and clear
 * replace that member in place and then reset the model, so model and delegate see the new lines
 * without being rebuilt. Only the rows on screen are asked for their text and coloured. findNext
 * and the Ctrl+C handler both work from the current row.
 */
#include "view/ui/XmlLinesView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace sigap::view {
namespace {

// Declaration has no colour of its own: it breaks out to the grey below.
QColor colourOf(XmlSpan::Kind kind) {
    switch (kind) {
    case XmlSpan::Tag:
        return QColor(0, 0, 160);
    case XmlSpan::AttributeName:
        return QColor(160, 0, 0);
    case XmlSpan::AttributeValue:
        return QColor(0, 120, 0);
    case XmlSpan::Declaration:
        break;
    }
    return QColor(128, 128, 128);
}

// Paints a line with its pieces coloured; as wide as the longest line, so
// that the list scrolls sideways.
class LineDelegate : public QStyledItemDelegate {
public:
    LineDelegate(const XmlLines& lines, QObject* parent)
        : QStyledItemDelegate(parent), lines_(lines) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The selected row gets an orange fill painted before the text, instead of the style's
        // highlight.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, QColor(255, 204, 102));
        const QString text = lines_.line(index.row());
        const QFontMetrics fm(option.font);
        // Centres the text vertically: with top 0, height 20, ascent 12 and descent 3, the
        // baseline is 0 + (20 + 12 - 3) / 2 = 14.
        const int baseline =
            option.rect.top() + (option.rect.height() + fm.ascent() - fm.descent()) / 2;
        const int left = option.rect.left() + 4;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(Qt::black);
        // The whole line is drawn in black first, and each span is then drawn again over it in its
        // colour, offset by the width of the text before it: a span starting at 5 begins at left
        // plus the advance of the first five characters.
        painter->drawText(left, baseline, text);
        for (const XmlSpan& s : xmlSpans(text)) {
            painter->setPen(colourOf(s.kind));
            painter->drawText(left + fm.horizontalAdvance(text.left(s.start)), baseline,
                              text.mid(s.start, s.length));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics fm(option.font);
        // Every row gets the width of the longest line counted in 'M' widths, plus one character
        // and 8 pixels, so the list can scroll sideways to the end of the widest line.
        return {fm.horizontalAdvance(QLatin1Char('M')) * (lines_.longestLine() + 1) + 8,
                fm.height() + 2};
    }

private:
    // Refers to the view's lines_ member, so replacing that member needs no new delegate.
    const XmlLines& lines_;
};

} // namespace

class XmlLinesView::Model : public QAbstractListModel {
public:
    Model(const XmlLines& lines, QObject* parent) : QAbstractListModel(parent), lines_(lines) {}
    // Holds no data of its own: the reset makes the view ask again for the row count and the rows
    // once lines_ has been replaced.
    void changed() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A list has rows only under the invisible root.
        return parent.isValid() ? 0 : lines_.lineCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return lines_.line(index.row());
    }

private:
    const XmlLines& lines_;
};

XmlLinesView::XmlLinesView(QWidget* parent) : QListView(parent) {
    // Model and delegate get lines_ before it holds any file; they read it through their
    // references, so every later assignment to lines_ reaches them.
    model_ = new Model(lines_, this);
    setModel(model_);
    setItemDelegate(new LineDelegate(lines_, this));
    setUniformItemSizes(true);
    // With a fixed-width font every character is as wide as 'M', which the delegate's width
    // estimate counts on.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void XmlLinesView::showFile(const QString& path) {
    // The file is read into a local first: if reading throws, lines_ and the model keep the file
    // shown before.
    XmlLines read = XmlLines::read(path);
    lines_ = std::move(read);
    model_->changed();
}

void XmlLinesView::clear() {
    lines_ = XmlLines();
    model_->changed();
}

bool XmlLinesView::findNext(const QString& text) {
    // With no current row the search starts at row 0; otherwise it starts on the row after the
    // current one. A negative result from find means no match.
    const int from = currentIndex().isValid() ? currentIndex().row() + 1 : 0;
    const int found = lines_.find(text, from);
    if (found < 0) return false;
    setCurrentIndex(model_->index(found));
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    return true;
}

// Ctrl+C copies the selected line.
void XmlLinesView::keyPressEvent(QKeyEvent* event) {
    // Copy is handled here only when a row is current; without one, and for every other key, the
    // list handles the key as usual.
    if (event->matches(QKeySequence::Copy) && currentIndex().isValid()) {
        QApplication::clipboard()->setText(lines_.line(currentIndex().row()));
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace sigap::view
