#pragma once

#include "params/CodesWindow.h"

namespace sigap {

// Audit-court identifier of every budget unit (TABORGAO) outside body 99.
class TFrmConfigUnidade : public CodesWindow {
    Q_OBJECT
public:
    TFrmConfigUnidade(TDM& dm, UserPort& port, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sigap
