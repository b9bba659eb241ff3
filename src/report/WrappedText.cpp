/*
 * Splits a cell's text into paragraphs at line breaks and lays each one out with QTextLayout at
 * the column width. Every resulting line is recorded as a (layout, index) pair, so lines can be
 * drawn one at a time. Blank paragraphs become null entries that take a line but draw nothing. The
 * object owns the layouts that the Line entries point into.
 */
#include "report/WrappedText.h"

#include <QPainter>
#include <QTextOption>

namespace sigap::report {

namespace {

// CRLF and a lone CR both become LF. Trailing whitespace is dropped, so a text ending in a newline
// adds no empty line, and whitespace-only text gives no lines at all.
QStringList paragraphs(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, qreal width, Qt::Alignment align,
                         const QPaintDevice* device) {
    QTextOption option;
    // Breaks at word boundaries, or inside a word that is wider than the column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(align & Qt::AlignHorizontal_Mask);
    for (const QString& para : paragraphs(text)) {
        if (para.trimmed().isEmpty()) {
            lines_.push_back({nullptr, 0});
            continue;
        }
        auto layout = std::make_unique<QTextLayout>(para, font, device);
        layout->setTextOption(option);
        layout->beginLayout();
        int count = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            // Each line sits at the layout's origin; drawLine supplies the real top-left at paint
            // time.
            line.setPosition(QPointF(0, 0));
            ++count;
        }
        layout->endLayout();
        for (int i = 0; i < count; ++i)
            lines_.push_back({layout.get(), i});
        // unique_ptr keeps each layout at a fixed address as layouts_ grows, so the pointers
        // stored in lines_ stay valid.
        layouts_.push_back(std::move(layout));
    }
}

void WrappedText::drawLine(QPainter& painter, int index, QPointF topLeft) const {
    const Line& l = lines_[size_t(index)];
    if (l.layout) l.layout->lineAt(l.index).draw(&painter, topLeft);
}

} // namespace sigap::report
