#pragma once

#include "params/CodesWindow.h"

namespace sigap {

// Audit-court code and CNPJ of every entity (TABEMPRESA).
class TFrmConfigEntidade : public CodesWindow {
    Q_OBJECT
public:
    TFrmConfigEntidade(TDM& dm, UserPort& port, QWidget* parent = nullptr);

protected:
    void showEditRefusal(const QString& message) override;
};

} // namespace sigap
