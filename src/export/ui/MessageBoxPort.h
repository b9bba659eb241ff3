#pragma once

#include "data/UserPort.h"

class QWidget;

namespace sigap {

// Messages, questions and the folder chooser of the export window as modal
// dialogs: "\r" breaks lines, questions answer "Sim"/"Não" with No preselected.
class MessageBoxPort : public UserPort {
public:
    explicit MessageBoxPort(QWidget* parent) : parent_(parent) {}

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    QString chooseFolder(const QString& title) override;

private:
    QWidget* parent_;
};

} // namespace sigap
