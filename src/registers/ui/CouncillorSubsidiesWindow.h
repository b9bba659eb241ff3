/*
 * Declares the councillor subsidies window. The public button accessors, records() and the click
 * handlers let a caller drive it the same way the buttons do.
 */
#pragma once

#include "data/TableEditor.h"
#include "widgets/GridWindow.h"

class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// "Cadastro de Subsídios a Vereadores": the councillor file the export sends
// as SUBSIDIOVEREADORES.XML, edited in a grid and saved whole.
class CouncillorSubsidiesWindow : public GridWindow {
    Q_OBJECT
public:
    CouncillorSubsidiesWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QPushButton* incluir() const { return incluir_; }
    QPushButton* alterar() const { return alterar_; }
    QPushButton* duplicar() const { return duplicar_; }
    QPushButton* excluir() const { return excluir_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* fechar() const { return fechar_; }
    TableEditor& records() { return set_; }

    void incluirClick();
    void alterarClick();
    void duplicarClick();
    void excluirClick();
    void confirmarClick();
    void fecharClick();

protected:
    // Also enables or disables the six buttons and swaps the Fechar/Cancelar caption.
    void setEditing(bool editing) override;

private:
    void reopen();
    qsizetype currentRow() const;

    // The declaration order of port_, folder_ and set_ is the order the constructor initialises
    // them in.
    UserPort& port_;
    QString folder_;
    TableEditor set_;
    QPushButton* incluir_;
    QPushButton* alterar_;
    QPushButton* duplicar_;
    QPushButton* excluir_;
    QPushButton* confirmar_;
    QPushButton* fechar_;
};

} // namespace sigap
