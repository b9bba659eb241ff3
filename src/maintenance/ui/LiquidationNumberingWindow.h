/*
 * Declares the numbering dialog. Its accessors expose the buttons, grids and mode, and calcula and
 * the click handlers are public, so other code can drive it.
 */
#pragma once

#include "maintenance/LiquidationNumbering.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace sigap {

class TDM;
class UserPort;

// "Correção da Numeração da Liquidação": the restos whose liquidations share
// a number, the proposal of new numbers, and its correction.
class LiquidationNumberingWindow : public QDialog {
    Q_OBJECT
public:
    LiquidationNumberingWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QPushButton* corrigir() const { return corrigir_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* fechar() const { return fechar_; }
    QTableView* empenhos() const { return empenhosGrid_; }
    QTableView* liquidacoes() const { return liquidacoesGrid_; }
    bool isCorrecting() const { return correcting_; }

    void calcula();
    void corrigirClick();
    void confirmarClick();
    void fecharClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mostraEmpenhos();
    void mostraLiquidacoes(int empenho);
    void setCorrecting(bool correcting);
    void novoNumeroEditado(int row);

    TDM& dm_;
    UserPort& port_;
    // The only store of empenhos, liquidations and new numbers. Both grids are redrawn from it.
    params::liquidacao::Lista lista_;
    // True between Corrigir and a successful Confirmar or a Cancelar.
    bool correcting_ = false;
    // Set on the first calculation from showEvent.
    bool shown_ = false;
    // True while mostraLiquidacoes refills the model, so that itemChanged is ignored.
    bool filling_ = false;
    QStandardItemModel* empenhosModel_;
    QStandardItemModel* liquidacoesModel_;
    QTableView* empenhosGrid_;
    QTableView* liquidacoesGrid_;
    QPushButton* corrigir_;
    QPushButton* confirmar_;
    QPushButton* fechar_;
};

} // namespace sigap
