/*
 * Declares the status bar widget that scrolls a fixed text; its child timer drives offset_, the
 * pixels moved since the text entered.
 */
#pragma once

#include <QWidget>

class QTimer;

namespace sigap {

// The status bar's scrolling text.
class Marquee : public QWidget {
    Q_OBJECT
public:
    explicit Marquee(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTimer* timer_;
    int offset_ = 0;
};

} // namespace sigap
