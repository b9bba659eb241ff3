#pragma once

#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace sigap {

// The gradient heading the host puts on top of its windows.
class TitlePanel : public QWidget {
    Q_OBJECT
public:
    explicit TitlePanel(const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    // Widgets placed at the right end (the main window's "Sair").
    QHBoxLayout* trailing() const { return trailing_; }
    void setColors(const QColor& from, const QColor& to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QHBoxLayout* trailing_;
    QColor from_;
    QColor to_;
};

} // namespace sigap
