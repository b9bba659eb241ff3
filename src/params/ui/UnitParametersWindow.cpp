/*
 * Sets up the budget-unit code window over params::unidades(), with refusals kept silent, and adds
 * one key to the grid: Delete while editing clears the identifier of the current row.
 */
#include "params/ui/UnitParametersWindow.h"

#include <QKeyEvent>
#include <QTableView>

namespace sigap {

UnitParametersWindow::UnitParametersWindow(TDM& dm, UserPort& port, QWidget* parent)
    : CodesWindow(
          dm, port, QStringLiteral("Configuração dos Parâmetros das Unidades Orçamentárias"),
          params::unidades(),
          {{QStringLiteral("PODER"), QStringLiteral("Orgão"), true, Qt::AlignCenter},
           {QStringLiteral("ORGAO"), QStringLiteral("Unidade"), true, Qt::AlignCenter},
           {QStringLiteral("NOME"), QStringLiteral("Nome"), true},
           {QStringLiteral("CODAUDESP"), QStringLiteral("Identificador"), false, Qt::AlignCenter}},
          QStringLiteral("CODAUDESP"), params::Refusals::Silent, parent) {
    setObjectName(QStringLiteral("FrmConfigUnidade"));
    // The filter on the grid sees key presses before the grid handles them.
    grid()->installEventFilter(this);
}

// While editing, Delete clears the current unit's identifier.
bool UnitParametersWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::KeyPress && isEditing() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const QModelIndex current = grid()->currentIndex();
        if (current.isValid()) {
            // The column is looked up by name, so with the cursor on any cell of a row, say Nome,
            // Delete still clears that row's CODAUDESP; returning true keeps the grid from
            // handling the key too.
            model()->setData(
                model()->index(current.row(), model()->columnOf(QStringLiteral("CODAUDESP"))),
                QVariant(), Qt::EditRole);
            return true;
        }
    }
    return CodesWindow::eventFilter(watched, event);
}

} // namespace sigap
