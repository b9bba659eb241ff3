#pragma once

#include "data/UserPort.h"

class QWidget;

namespace sigap {

// UserPort of the desktop program: the host's modal message boxes.
class DialogPort : public UserPort {
public:
    explicit DialogPort(QWidget* parent = nullptr) : parent_(parent) {}
    // The window the boxes are centred on.
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    void yield() override;
    bool stopRequested() const override { return stop_; }
    void requestStop() { stop_ = true; }
    void clearStop() { stop_ = false; }

private:
    QWidget* parent_;
    bool stop_ = false;
};

} // namespace sigap
