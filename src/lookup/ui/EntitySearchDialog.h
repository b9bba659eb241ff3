#pragma once

#include "lookup/ui/LookupDialog.h"

class QPushButton;

namespace sigap {

// "Pesquisa de Entidades": every entity by name; the caller reads `empresa`
// and `nome` of the row confirmed.
class EntitySearchDialog : public LookupDialog {
    Q_OBJECT
public:
    EntitySearchDialog(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QString empresa() const { return text(QStringLiteral("EMPRESA")); }
    QString nome() const { return text(QStringLiteral("NOME")); }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* cancelar() const { return cancelar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* confirmar_;
    QPushButton* cancelar_;
};

} // namespace sigap
