#pragma once

#include "data/TableEditor.h"
#include "widgets/GridWindow.h"

class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// "Detalhamento das Fontes de Recursos (TCE - RO)": the table FONRO. Browse
// mode keeps the grid disabled; "&Inserir" and "&Alterar" enter editing mode,
// "&Confirmar" and "Cancela&r" leave it.
class FundSourceDetailsWindow : public GridWindow {
    Q_OBJECT
public:
    FundSourceDetailsWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QPushButton* inserir() const { return inserir_; }
    QPushButton* alterar() const { return alterar_; }
    QPushButton* excluir() const { return excluir_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* cancelar() const { return cancelar_; }
    TableEditor& records() { return set_; }

    void inserirClick();
    void alterarClick();
    void excluirClick();
    void confirmarClick();
    void cancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void setEditing(bool editing) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDM& dm_;
    UserPort& port_;
    TableEditor set_;
    QPushButton* inserir_;
    QPushButton* alterar_;
    QPushButton* excluir_;
    QPushButton* confirmar_;
    QPushButton* cancelar_;
};

} // namespace sigap
