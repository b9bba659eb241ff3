/*
 * Provides two small borderless, always-on-top boxes that announce a wait, each centred on its
 * screen when shown. Showing either box sets the application's busy cursor once, and hiding it
 * restores the cursor once, so the override stack stays balanced however often show and hide
 * alternate. The progress variant also records itself in a file-level pointer that other code
 * reaches through current().
 */
#include "widgets/WaitWindows.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace sigap {
namespace {

// Every TfrmAguardeVista constructor sets this, and only the destructor of the box it points to
// clears it. It therefore names the most recently built box still alive, whether shown or not.
TfrmAguardeVista* g_current = nullptr;

void centreOnScreen(QWidget* w) {
    // Falls back to the primary screen for a window not yet on one. For example, an available area
    // of 1920×1040 at the origin has its centre at (959, 519), so a 400×100 box moves to (759,
    // 469).
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

QWidget* frame(QWidget* owner) {
    owner->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    owner->setFixedSize(400, 100);
    auto* box = new QWidget(owner);
    // The id selector confines the border and background to this box, so the labels inside do not
    // pick up a border.
    box->setObjectName(QStringLiteral("waitFrame"));
    box->setStyleSheet(QStringLiteral("#waitFrame { background: #ffffff; border: 2px solid "
                                      "#2f6b8f; border-radius: 4px; }"));
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    return box;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The database-wait cursor while the window shows.
void setWaitCursor(bool& set, bool on) {
    // The flag makes repeated calls harmless: only a show with no override set pushes one, and
    // only a hide that follows it pops one.
    if (on && !set) QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!on && set) QApplication::restoreOverrideCursor();
    set = on;
}

} // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent) : QWidget(parent) {
    QWidget* box = frame(this);
    auto* layout = new QVBoxLayout(box);
    caption_ = heading(QStringLiteral("Aguarde..."), box);
    detail_ = new QLabel(QStringLiteral("..."), box);
    detail_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar(box);
    bar_->setFormat(QStringLiteral("%p%"));
    bar_->setVisible(false);
    layout->addWidget(caption_);
    layout->addWidget(detail_);
    layout->addWidget(bar_);
    g_current = this;
}

TfrmAguardeVista::~TfrmAguardeVista() {
    // Restores the cursor if the box is destroyed while its override is still set.
    setWaitCursor(cursorSet_, false);
    if (g_current == this) g_current = nullptr;
}

TfrmAguardeVista* TfrmAguardeVista::current() {
    return g_current;
}

void TfrmAguardeVista::setMaximum(int maximum) {
    bar_->setMaximum(maximum);
}

void TfrmAguardeVista::setPosition(int position) {
    bar_->setValue(position);
}

void TfrmAguardeVista::setCaption(const QString& text) {
    caption_->setText(text);
}

void TfrmAguardeVista::setDetail(const QString& text) {
    detail_->setText(text);
}

void TfrmAguardeVista::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    setWaitCursor(cursorSet_, true);
    // For example, tag 99 with a maximum of 50 shows the bar, while a maximum of 1 or any other
    // tag keeps it hidden. When the bar appears, the caption goes back to the plain wait text.
    const bool withBar = tag_ == kTagWithProgress && bar_->maximum() > 1;
    bar_->setVisible(withBar);
    if (withBar) caption_->setText(QStringLiteral("Aguarde..."));
    QWidget::showEvent(event);
}

void TfrmAguardeVista::hideEvent(QHideEvent* event) {
    setWaitCursor(cursorSet_, false);
    QWidget::hideEvent(event);
}

TFrmAguarde::TFrmAguarde(QWidget* parent) : QWidget(parent) {
    QWidget* box = frame(this);
    auto* layout = new QVBoxLayout(box);
    detail_ = new QLabel(QStringLiteral("Calculando..."), box);
    detail_->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading(QStringLiteral("Aguarde..."), box));
    layout->addWidget(detail_);
}

void TFrmAguarde::setDetail(const QString& text) {
    detail_->setText(text);
}

void TFrmAguarde::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    setWaitCursor(cursorSet_, true);
    QWidget::showEvent(event);
}

void TFrmAguarde::hideEvent(QHideEvent* event) {
    setWaitCursor(cursorSet_, false);
    QWidget::hideEvent(event);
}

} // namespace sigap
