#pragma once

#include "data/TableEditor.h"
#include "params/Parameters.h"
#include "widgets/GridWindow.h"

class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// The entity and unit windows: a grid of host rows whose audit-court code the
// user types, with "&Alterar", "&Confirmar" and "&Fechar" / "Cancela&r".
class CodesWindow : public GridWindow {
    Q_OBJECT
public:
    QPushButton* alterar() const { return alterar_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* fechar() const { return fechar_; }
    TableEditor& records() { return set_; }

    void alterarClick();
    void confirmarClick();
    void fecharClick();

protected:
    CodesWindow(TDM& dm, UserPort& port, const QString& title, TableEditor::Definition definition,
                QList<RecordSetModel::Column> columns, QString codeField, params::Refusals refusals,
                QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // Shows a typed value the field refused.
    virtual void showEditRefusal(const QString& message);

    TDM& dm_;
    UserPort& port_;

private:
    void reopen();
    void leaveEditing();

    TableEditor set_;
    QString codeField_;
    params::Refusals refusals_;
    QPushButton* alterar_;
    QPushButton* confirmar_;
    QPushButton* fechar_;
};

} // namespace sigap
