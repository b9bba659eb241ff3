/*
 * Declares the dialog that edits the option, its three buttons and the editing flag that decides
 * what Fechar does; the getters expose the widgets, and the click handlers can be called directly.
 */
#pragma once

#include "data/TableEditor.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// "Configurações Gerais": the option "Concatenar Empresa ao Número do Empenho"
// (CADCLI.CONCEMP_NEMPGSIGAP).
class GeneralSettingsWindow : public QDialog {
    Q_OBJECT
public:
    GeneralSettingsWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QCheckBox* concatena() const { return concatena_; }
    QPushButton* alterar() const { return alterar_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* fechar() const { return fechar_; }
    bool isEditing() const { return editing_; }

    void alterarClick();
    void confirmarClick();
    void fecharClick();

private:
    void setEditing(bool editing);
    void showStored();

    TDM& dm_;
    UserPort& port_;
    // Open only while editing; showStored closes it after reading.
    TableEditor set_;
    QCheckBox* concatena_;
    QPushButton* alterar_;
    QPushButton* confirmar_;
    QPushButton* fechar_;
    // Changed only through setEditing, together with the buttons.
    bool editing_ = false;
};

} // namespace sigap
