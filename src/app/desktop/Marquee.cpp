/*
 * Draws one line of text that slides from right to left across the widget and starts again: a 60
 * ms timer moves an offset two pixels and repaints, and paintEvent places the text from that
 * offset.
 */
#include "Marquee.h"

#include <QPainter>
#include <QTimer>

namespace sigap {

Marquee::Marquee(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, [this] {
        const int span = width() + fontMetrics().horizontalAdvance(text_);
        // The offset wraps once the text has crossed the width plus its own length. For example, a
        // 300 px widget with 100 px of text restarts after 400 px. A zero span keeps the offset at
        // 0.
        offset_ = span > 0 ? (offset_ + 2) % span : 0;
        update();
    });
    timer_->start(60);
}

QSize Marquee::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_) + 40, fontMetrics().height() + 4};
}

void Marquee::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    // Enters at the right edge and leaves at the left one, then again.
    const int x = width() - offset_;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, 0, textWidth + 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

} // namespace sigap
