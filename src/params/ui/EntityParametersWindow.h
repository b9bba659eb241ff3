#pragma once

#include "params/ui/CodesWindow.h"

namespace sigap {

// Audit-court code and CNPJ of every entity (TABEMPRESA).
class EntityParametersWindow : public CodesWindow {
    Q_OBJECT
public:
    EntityParametersWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

protected:
    void showEditRefusal(const QString& message) override;
};

} // namespace sigap
