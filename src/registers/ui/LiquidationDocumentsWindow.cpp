/*
 * Lists liquidation movements in a grid and opens the documents of one of them in a modal dialog
 * on a double click. The constructor builds the column model over list_ and adds the "&Localizar"
 * button. The first program-requested show and each "&Localizar" click reopen list_ on dm_.Conexao
 * and reload the model. openDocuments builds a LiquidationNotesDialog for the clicked row's
 * liquidation, and when that dialog reports that the program must end, the window passes this on
 * through programEndRequested instead of ending anything itself.
 */
#include "registers/ui/LiquidationDocumentsWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "data/UserPort.h"
#include "registers/LiquidationDocuments.h"
#include "registers/ui/LiquidationNotesDialog.h"
#include "widgets/GridColumns.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

namespace sigap {
namespace {

using Format = RecordSetModel::Format;

} // namespace

// list_ holds no rows until localizarClick opens it, which the first show does.
LiquidationDocumentsWindow::LiquidationDocumentsWindow(TDM& dm, UserPort& port, QWidget* parent)
    : GridWindow(QStringLiteral("  Informe o(s) comprovante(s) para as liquidações"), parent),
      dm_(dm), port_(port), list_(params::liquidationsWithoutDocuments()) {
    setObjectName(QStringLiteral("FrmComprovanteLiquidacao"));
    // Each gridColumn pairs a field of list_ with its heading; the Date and Money columns are
    // formatted by the model, and the model is parented to the window.
    auto* m = new RecordSetModel(list_,
                                 {gridColumn("NEMPG", "NEMPG"),
                                  gridColumn("NUMSUB", "LIQ"),
                                  gridColumn("TPEM", "TIPO"),
                                  gridColumn("NUMSUBA", "LIQ_ANU"),
                                  gridColumn("EMPRESA", "ENTIDADE"),
                                  gridColumn("PROC", "PROCESSO"),
                                  gridColumn("FICHA", "FICHA"),
                                  gridColumn("DATAE", "DT LIQ", Format::Date),
                                  gridColumn("CODIF", "FORNEC"),
                                  gridColumn("NOME", "NOME"),
                                  gridColumn("VADEM", "LIQUIDADO", Format::Money),
                                  gridColumn("VAPAG", "PAGO", Format::Money),
                                  gridColumn("ANULA", "ANULADO", Format::Money),
                                  gridColumn("CODLO", "UNIDADE"),
                                  gridColumn("CFPRO", "FUNCIONAL"),
                                  gridColumn("CATEC", "NATUREZA"),
                                  gridColumn("PKEMP", "PKEMP"),
                                  gridColumn("BALCO", "BALCO"),
                                  gridColumn("EXTRA", "EXTRA"),
                                  gridColumn("LICIT", "LICIT"),
                                  gridColumn("NUMPED", "NUMPED"),
                                  gridColumn("SUBEMPENHADO", "PARCELADO", Format::Money)},
                                 this);
    m->setRowColors(QColor(234, 244, 234));
    setModel(m);
    grid()->setToolTip(QStringLiteral("Clique duas vezes sobre o registro para incluir/editar ou "
                                      "excluir o(s) comprovante(s)."));
    // Only the row of the double-clicked cell matters; openDocuments checks it against list_
    // before use.
    connect(grid(), &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openDocuments(index.row()); });

    addButtonStretch();
    localizar_ = addButton(QStringLiteral("&Localizar"));
    connect(localizar_, &QPushButton::clicked, this, &LiquidationDocumentsWindow::localizarClick);
}

void LiquidationDocumentsWindow::showEvent(QShowEvent* event) {
    GridWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show asked for by the program queries the database again.
    if (!event->spontaneous()) localizarClick();
}

void LiquidationDocumentsWindow::localizarClick() {
    try {
        list_.open(dm_.Conexao);
    } catch (const Error& e) {
        // On a failed open the user is told and the model still reloads, showing whatever list_
        // holds then.
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    // The reload also runs after a successful open, so the grid matches list_'s new rows.
    model()->reload();
}

// The movement stays listed until "&Localizar", as it was when double-clicked.
void LiquidationDocumentsWindow::openDocuments(int row) {
    // Rejects -1 and any row from a grid that no longer matches list_.
    if (row < 0 || row >= list_.rowCount()) return;
    LiquidationNotesDialog dialog(dm_, port_, params::liquidationAt(list_, row), this);
    // The dialog reports its own read error in its constructor; a dialog whose documents did not
    // open is dropped without being shown.
    if (!dialog.isOpen()) return;
    dialog.exec();
    // The dialog only sets a flag on a deadlock, so the owner of this window decides how the
    // program ends.
    if (dialog.programEnd()) emit programEndRequested();
}

} // namespace sigap
