/*
 * Builds an accordion bar. Each addGroup appends a checkable header, plus a hidden scroll area
 * holding the returned page, to one vertical layout. It records them in lists that share the
 * group's index. setCurrentIndex checks one header and shows only its area. The first group added
 * becomes the open one.
 */
#include "GroupBar.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sigap {

GroupBar::GroupBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupBar"));
    setAttribute(Qt::WA_StyledBackground);
    // The header rules apply only to buttons carrying the groupHeader property that addGroup sets.
    // The checked header is drawn orange and bold.
    setStyleSheet(QStringLiteral(
        "#groupBar { background: #dfe8ef; }"
        "QPushButton[groupHeader=\"true\"] { text-align: left; padding: 5px 6px; border: none; "
        "border-radius: 3px; color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #3d7ab0, stop:1 #1f4e79); }"
        "QPushButton[groupHeader=\"true\"]:checked { color: black; font-weight: bold; "
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f0b347, stop:1 #d98c10); }"
        "QScrollArea { background: transparent; border: none; }"
        "QToolButton { padding: 3px; border: none; }"
        "QToolButton:hover { background: #ffe3a3; border-radius: 3px; }"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
}

QWidget* GroupBar::addGroup(const QString& title) {
    auto* header = new QPushButton(title, this);
    header->setProperty("groupHeader", true);
    header->setCheckable(true);
    header->setFocusPolicy(Qt::NoFocus);
    // Taken before the append, so it equals the group's position in all three lists. For example,
    // the third group added captures 2.
    const int index = int(headers_.size());
    connect(header, &QPushButton::clicked, this, [this, index] { setCurrentIndex(index); });

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(area);
    page->setObjectName(title);
    area->setWidget(page);
    // The bar's colour shows through the scroll area.
    area->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    area->setVisible(false);

    layout_->addWidget(header);
    // Stretch 1 lets the one visible area take the height left below the headers.
    layout_->addWidget(area, 1);
    headers_ << header;
    pages_ << page;
    areas_ << area;
    // Only the first group opens itself; later ones stay closed until chosen.
    if (current_ < 0) setCurrentIndex(0);
    return page;
}

void GroupBar::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    current_ = index;
    for (int i = 0; i < count(); ++i) {
        // Clicking the open header first unchecks it, then clicked re-checks it here, so the open
        // header stays checked.
        headers_[i]->setChecked(i == index);
        areas_[i]->setVisible(i == index);
    }
}

QString GroupBar::title(int index) const {
    // value gives nullptr for an out-of-range index, which yields an empty title.
    const QPushButton* h = headers_.value(index);
    return h ? h->text() : QString();
}

int GroupBar::indexOf(const QWidget* page) const {
    // Gives -1 for a widget that is not a group page.
    return int(pages_.indexOf(const_cast<QWidget*>(page)));
}

} // namespace sigap
