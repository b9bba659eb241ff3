#pragma once

#include "params/ui/CodesWindow.h"

namespace sigap {

// Audit-court identifier of every budget unit (TABORGAO) outside body 99.
class UnitParametersWindow : public CodesWindow {
    Q_OBJECT
public:
    UnitParametersWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sigap
