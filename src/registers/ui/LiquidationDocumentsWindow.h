#pragma once

#include "data/TableEditor.h"
#include "widgets/GridWindow.h"

class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// The liquidation movements that have no supporting document yet; a double
// click opens the documents of one of them (LiquidationNotesDialog).
class LiquidationDocumentsWindow : public GridWindow {
    Q_OBJECT
public:
    LiquidationDocumentsWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QPushButton* localizar() const { return localizar_; }
    TableEditor& records() { return list_; }

    void localizarClick();
    // The double click on a row: the documents dialog, modal.
    void openDocuments(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDM& dm_;
    UserPort& port_;
    TableEditor list_;
    QPushButton* localizar_;
};

} // namespace sigap
