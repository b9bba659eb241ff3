/*
 * Shows a grid of documents lacking a fiscal-note authorization, drawn from one of two record
 * sets: the invoices when the window is shown by the program, and every document after Localizar.
 * Each set gets its own model from makeModel, with eleven columns of which only the first takes
 * typing and the rest are tinted. A committed edit raises dataChanged, which runs store() on
 * whichever set records() picks through wide_. store() hands any pending changes to
 * params::storeAuthorizations and relays an end-of-program outcome as a signal. list() opens a set
 * on the connection, reports errors through the port, swaps the grid's model when needed and
 * selects the first row.
 */
#include "registers/ui/NoteAuthorizationsWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "data/UserPort.h"
#include "registers/NoteAuthorizations.h"
#include "widgets/GridColumns.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

namespace sigap {
namespace {

using Format = RecordSetModel::Format;

// The tint for the read-only columns; the model returns it as the background of every column after
// the first.
const QColor kDisplayColumns{234, 244, 234};

// Only the authorization is typed; the other columns are shown on a pale
// green background.
class AuthorizationModel : public RecordSetModel {
public:
    using RecordSetModel::RecordSetModel;
    // Only the background role is overridden; every other role, and column 0, falls through to the
    // base model, so text and editing are unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && index.isValid() && index.column() > 0)
            return kDisplayColumns;
        return RecordSetModel::data(index, role);
    }
};

} // namespace

// Both record sets and both models are built up front. The grid starts on the invoices model, and
// showEvent fills it.
NoteAuthorizationsWindow::NoteAuthorizationsWindow(TDM& dm, UserPort& port, QWidget* parent)
    : GridWindow(QStringLiteral("  Informe Autorização da Nota Fiscal"), parent), dm_(dm),
      port_(port), invoices_(params::invoicesWithoutAuthorization()),
      every_(params::documentsWithoutAuthorization()) {
    setObjectName(QStringLiteral("FrmConfigNota"));
    invoicesModel_ = makeModel(invoices_);
    everyModel_ = makeModel(every_);
    setModel(invoicesModel_);
    GridWindow::setEditing(true);
    // The whole current row is painted; only its first cell takes typing.
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid()->setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgb(247, "
                                         "222, 156); selection-color: black; }"));

    addButtonStretch();
    localizar_ = addButton(QStringLiteral("&Localizar"));
    connect(localizar_, &QPushButton::clicked, this, &NoteAuthorizationsWindow::localizarClick);
}

RecordSetModel* NoteAuthorizationsWindow::makeModel(TableEditor& set) {
    QList<RecordSetModel::Column> columns = {
        gridColumn("AUTORIZANF", "Autorização da Nota Fiscal"),
        gridColumn("NEMPG", "Nº Empenho"),
        gridColumn("NUMSUB", "Nº Liquidação"),
        gridColumn("PROC", "Processo"),
        gridColumn("NOTA", "Nº Nota"),
        gridColumn("SERIE", "Série"),
        gridColumn("DTLAN", "Data", Format::Date),
        gridColumn("VALOR", "Valor", Format::Money),
        gridColumn("CONTROLE", "Controle"),
        gridColumn("CHAVE_NOTA", "Chave Validação da Nota"),
        gridColumn("NOME", "Fornecedor"),
    };
    // AUTORIZANF is the only editable column; the others keep the readOnly value gridColumn gives
    // them.
    columns[0].readOnly = false;
    auto* m = new AuthorizationModel(set, columns, this);
    m->setEditable(true);
    // The cell's editor commits on Enter or when the cell is left: stored then.
    connect(m, &QAbstractItemModel::dataChanged, this, &NoteAuthorizationsWindow::store);
    // A refused edit reaches the user as an error box instead of passing unnoticed.
    connect(m, &RecordSetModel::editRefused, this, [this](const QString& message) {
        port_.message(QStringLiteral("Erro"), message, UserPort::Icon::Error);
    });
    return m;
}

void NoteAuthorizationsWindow::showEvent(QShowEvent* event) {
    GridWindow::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore; only a show from the
    // program resets to the invoices and reloads, so a Localizar view survives.
    if (event->spontaneous()) return;
    // wide_ must match the set before list() runs, because records(), and so store(), reads it.
    wide_ = false;
    list(invoices_, invoicesModel_);
}

void NoteAuthorizationsWindow::localizarClick() {
    wide_ = true;
    list(every_, everyModel_);
}

void NoteAuthorizationsWindow::list(TableEditor& set, RecordSetModel* model) {
    try {
        // A failed open is reported but not rethrown; the model is still set and reloaded from
        // whatever the set then holds.
        set.open(dm_.Conexao);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    // The model is swapped only when the grid shows the other one, so listing the same set again
    // just reloads it.
    if (grid()->model() != model) setModel(model);
    model->reload();
    // With no rows, nothing is selected.
    if (model->rowCount() > 0) grid()->setCurrentIndex(model->index(0, 0));
}

void NoteAuthorizationsWindow::store() {
    // Nothing is written unless the current set holds pending edits.
    if (!records().hasPendingChanges()) return;
    // storeAuthorizations decides whether the program must end; the window only relays that
    // through programEndRequested.
    if (params::storeAuthorizations(dm_, records(), port_) == params::Outcome::EndProgram)
        emit programEndRequested();
}

} // namespace sigap
