#pragma once

#include "data/TableEditor.h"
#include "widgets/GridWindow.h"

class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// "Informe Autorização da Nota Fiscal": the documents whose fiscal-note
// authorization is blank; what is typed in the first column is stored on that
// document as soon as the cell is left or Enter is pressed.
class NoteAuthorizationsWindow : public GridWindow {
    Q_OBJECT
public:
    NoteAuthorizationsWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QPushButton* localizar() const { return localizar_; }
    // The list shown: the invoices first, every document after "&Localizar".
    TableEditor& records() { return wide_ ? every_ : invoices_; }

    void localizarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    RecordSetModel* makeModel(TableEditor& set);
    void list(TableEditor& set, RecordSetModel* model);
    void store();

    TDM& dm_;
    UserPort& port_;
    TableEditor invoices_;
    TableEditor every_;
    RecordSetModel* invoicesModel_;
    RecordSetModel* everyModel_;
    QPushButton* localizar_;
    bool wide_ = false;
};

} // namespace sigap
