#pragma once

#include "data/UserPort.h"

class QWidget;

namespace sigap {

// UserPort of the desktop program: the host's modal message boxes.
class DialogPort : public UserPort {
public:
    // questionIcon: the icon of ask()'s boxes (the export window's December
    // question carries a warning).
    explicit DialogPort(QWidget* parent = nullptr, Icon questionIcon = Icon::Question)
        : parent_(parent), questionIcon_(questionIcon) {}
    // The window the boxes are centred on.
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    void yield() override;
    QString chooseFolder(const QString& title) override;
    bool stopRequested() const override { return stop_; }
    void requestStop() { stop_ = true; }
    void clearStop() { stop_ = false; }

private:
    QWidget* parent_;
    Icon questionIcon_;
    bool stop_ = false;
};

} // namespace sigap
