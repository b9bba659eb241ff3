#pragma once

#include "balance/BalanceView.h"

#include <QAbstractTableModel>
#include <QColor>

namespace sigap {

// The rows of the trial balance in the grid: the chart's colours (analytic
// accounts blue, synthetic ones bold, balances inverted against the nature red
// with white text) over the beige rows.
class BalanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Conta, Ug, Titulo, Grupo, SaldoInicial, Debito, Credito, SaldoFinal, Natureza };
    static inline const QColor kInverted{Qt::red};
    static inline const QColor kAnalytic{Qt::blue};

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const std::vector<balance::BalanceRow>* rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<balance::BalanceRow>* rows_ = nullptr;
};

} // namespace sigap
