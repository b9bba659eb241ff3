/*
 * Draws a heading strip: a left-to-right colour gradient painted behind a large, bold, white title
 * label, with a layout at the right end for extra widgets.
 */
#include "widgets/TitlePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace sigap {

TitlePanel::TitlePanel(const QString& title, QWidget* parent)
    : QWidget(parent), from_(0x1f, 0x4e, 0x79), to_(0x9c, 0xc3, 0xe0) {
    label_ = new QLabel(title, this);
    QFont f = label_->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    label_->setFont(f);
    // A transparent label background lets the painted gradient show behind the text.
    label_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->addWidget(label_, 1);
    // The label's stretch of 1 pushes whatever goes into this layout to the right edge.
    trailing_ = new QHBoxLayout;
    layout->addLayout(trailing_);
    setMinimumHeight(44);
}

void TitlePanel::setTitle(const QString& title) {
    label_->setText(title);
}

QString TitlePanel::title() const {
    return label_->text();
}

void TitlePanel::setColors(const QColor& from, const QColor& to) {
    from_ = from;
    to_ = to;
    // The colours are read only in paintEvent, so a repaint is scheduled here.
    update();
}

void TitlePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, from_);
    g.setColorAt(1, to_);
    p.fillRect(rect(), g);
}

} // namespace sigap
