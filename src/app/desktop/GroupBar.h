#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace sigap {

// The left bar: groups of buttons under headers; one group open at a time.
class GroupBar : public QWidget {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent = nullptr);

    // A new closed group; its buttons go in the page returned.
    QWidget* addGroup(const QString& title);

    int count() const { return int(pages_.size()); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QString title(int index) const;
    QWidget* page(int index) const { return pages_.value(index); }
    int indexOf(const QWidget* page) const;
    QPushButton* header(int index) const { return headers_.value(index); }

private:
    QVBoxLayout* layout_;
    QList<QPushButton*> headers_;
    QList<QWidget*> pages_;
    QList<QWidget*> areas_;
    int current_ = -1;
};

} // namespace sigap
