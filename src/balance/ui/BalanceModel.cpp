/*
 * Serves a vector of BalanceRow to a QTableView without copying or owning it. setRows stores a
 * pointer and every query reads through it, so the vector must stay alive while attached, or be
 * detached first with setRows(nullptr). Columns follow the Column enum. data maps each role to
 * text, alignment, colour or font, taken from the row's isAnalytic and isInverted flags.
 */
#include "balance/ui/BalanceModel.h"

#include "balance/BalanceTexts.h"
#include "widgets/BeigeGrid.h"

#include <QFont>

namespace sigap {

// Resetting around the swap makes views drop what they hold before the pointer changes. A null
// pointer is allowed and gives an empty table.
void BalanceModel::setRows(const std::vector<balance::BalanceRow>* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int BalanceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : int(rows_->size());
}

int BalanceModel::columnCount(const QModelIndex& parent) const {
    // There are nine columns, Conta through Natureza. A table has no children, hence zero for a
    // valid parent.
    return parent.isValid() ? 0 : Natureza + 1;
}

QVariant BalanceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_) return {};
    // index.row() lies within rows_, because rowCount reported the vector's size.
    const balance::BalanceRow& r = (*rows_)[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Conta:
            return balance::maskedAccount(r.balco);
        case Ug:
            return QStringLiteral("%1").arg(r.ug, 2, 10, QChar(u'0'));
        case Titulo:
            return r.titco;
        case Grupo:
            return r.grupo;
        case SaldoInicial:
            return r.saldoInicial.toBrazilian(2);
        case Debito:
            return r.debit.toBrazilian(2);
        case Credito:
            return r.credi.toBrazilian(2);
        case SaldoFinal:
            return r.saldoFinal.toBrazilian(2);
        case Natureza:
            return r.dc;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Columns 4 to 7, SaldoInicial through SaldoFinal, hold amounts and align right. All the
        // others align left.
        return int(index.column() >= SaldoInicial && index.column() <= SaldoFinal
                       ? Qt::AlignRight | Qt::AlignVCenter
                       : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Inverted rows take solid red instead of the alternating beige colour, and
        // KeepsBackgroundRole reports the same flag.
        return r.isInverted() ? kInverted : BeigeGrid::rowColor(index.row());
    case BeigeGrid::KeepsBackgroundRole:
        return r.isInverted();
    case Qt::ForegroundRole:
        if (r.isInverted()) return QColor(Qt::white);
        // Inverted rows get white text on red. Otherwise analytic rows are blue and synthetic rows
        // black.
        return r.isAnalytic() ? kAnalytic : QColor(Qt::black);
    case Qt::FontRole:
        // Synthetic rows are bold. Analytic rows get no font value, so the view's default font
        // applies.
        if (!r.isAnalytic()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant BalanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // This array is indexed by Column, so its order must follow the enum. Sections outside
    // 0..Natureza fall through to the base class.
    static const char* const kTitles[] = {"Conta",   "Ent.",           "Título",
                                          "GR",      "Saldo Anterior", "Débito",
                                          "Crédito", "Saldo Atual",    "D/C"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section <= Natureza)
        return QString::fromUtf8(kTitles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace sigap
