#pragma once

#include "data/TableEditor.h"

#include <QDialog>

class QFrame;
class QPushButton;
class QTableView;
class QTableWidget;

namespace sigap {

class RecordSetModel;
class TDM;
class UserPort;

// "LRF - Publicidade": the register of the publications of the RREO and RGF
// ("PublicacaoSIGAP.xml"). Rows are typed in the grid; a row left for another
// is kept and written at once. The medium and the report come from lists.
class LrfPublicationsWindow : public QDialog {
    Q_OBJECT
public:
    LrfPublicationsWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    TableEditor& records() { return set_; }
    QTableView* grid() const { return grid_; }
    RecordSetModel* model() const { return model_; }
    QFrame* listPanel() const { return listPanel_; }
    QTableWidget* list() const { return list_; }
    QPushButton* salvar() const { return salvar_; }
    QPushButton* cancelar() const { return cancelar_; }
    QPushButton* sair() const { return sair_; }

    void salvarClick();
    void cancelarClick();
    void sairClick();
    // The list button of a field (TipoComunic or TipoRel) of the current row.
    void showList(const QString& field);
    // A double click in the list: the code stored in the current row, kept.
    void chooseFromList(int listRow);
    // A new row at the end (Down on the last row, or Insert).
    void newRow();
    // The Delete key: asks, then removes the current row.
    void deleteRow();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopen();
    void keepRow(int row);
    int currentRow() const;

    UserPort& port_;
    QString folder_;
    TableEditor set_;
    RecordSetModel* model_;
    QTableView* grid_;
    QFrame* listPanel_;
    QTableWidget* list_;
    QString listField_;
    QPushButton* salvar_;
    QPushButton* cancelar_;
    QPushButton* sair_;
    bool closing_ = false;
};

} // namespace sigap
