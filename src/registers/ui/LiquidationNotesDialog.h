#pragma once

#include "data/TableEditor.h"
#include "registers/LiquidationDocuments.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace sigap {

class RecordSetModel;
class TDM;
class UserPort;

// "Notas de Liquidação": the documents of one liquidation movement, typed in
// the grid; a navigator inserts, deletes, stores and cancels, and every
// store or deletion reaches the database at once.
class LiquidationNotesDialog : public QDialog {
    Q_OBJECT
public:
    // The narrowest widths; wider when the headings or cells need it.
    static constexpr int kWidth = 465;
    static constexpr int kWidthWithKey = 624; // CADCLI.EST "RN": the validation key too

    LiquidationNotesDialog(TDM& dm, UserPort& port, const params::Liquidation& liquidation,
                           QWidget* parent = nullptr);

    // False when the documents could not be read (the user was told).
    bool isOpen() const { return documents_.isOpen(); }
    // A deadlock was reported: the program must end.
    bool programEnd() const { return endProgram_; }
    TableEditor& documents() { return documents_; }
    QTableView* grid() const { return grid_; }
    RecordSetModel* model() const { return model_; }
    QLabel* valorTotal() const { return total_; }
    QToolButton* incluir() const { return insert_; }
    QToolButton* excluir() const { return delete_; }
    QToolButton* gravar() const { return post_; }
    QToolButton* cancelar() const { return cancel_; }
    QPushButton* fechar() const { return fechar_; }

    void incluirClick();
    // Asks first, from the navigator or the Delete key.
    void excluirClick();
    void gravarClick();
    void cancelarClick();
    void fecharClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown();
    int currentRow() const;
    void storeLeftRow(int previous);
    void end();

    TDM& dm_;
    UserPort& port_;
    params::Liquidation liquidation_;
    TableEditor documents_;
    RecordSetModel* model_;
    QTableView* grid_;
    QLabel* total_;
    QToolButton* insert_;
    QToolButton* delete_;
    QToolButton* post_;
    QToolButton* cancel_;
    QPushButton* fechar_;
    bool closing_ = false;
    bool endProgram_ = false;
};

} // namespace sigap
