/*
 * Builds the councillor subsidies grid window over a TableEditor loaded from the folder returned
 * for "D", and wires its six buttons. Browse mode enables Incluir, Alterar, Duplicar and Excluir.
 * Incluir and Alterar switch to editing, where only Confirmar and the Fechar button, relabelled
 * Cancelar, act. Confirmar leaves editing only when confirmCouncillors returns Saved, and Cancelar
 * reloads the file, dropping unconfirmed typing. Duplicar and Excluir pass the folder and port to
 * params functions. Every change to set_ is followed by model()->reload() so the grid shows it.
 */
#include "registers/ui/CouncillorSubsidiesWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "registers/CouncillorSubsidies.h"
#include "widgets/MaskDelegate.h"

#include <QPushButton>
#include <QTableView>

namespace sigap {
namespace {

using Format = RecordSetModel::Format;

// The title comes from councillorTitle. By default a column is left-aligned, shown as stored and
// editable.
RecordSetModel::Column column(const char* field,
                              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                              Format format = Format::AsStored, bool readOnly = false) {
    const QString f = QString::fromLatin1(field);
    return {f, params::councillorTitle(f), readOnly, alignment, format};
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// The folder is resolved once, here. set_ is built after port_ and folder_ because the members are
// declared in that order.
CouncillorSubsidiesWindow::CouncillorSubsidiesWindow(TDM& dm, UserPort& port, QWidget* parent)
    : GridWindow(QStringLiteral("Cadastro de Subsídios a Vereadores"), parent), port_(port),
      folder_(dm.paths().retornaCaminho(QStringLiteral("D"))), set_(params::councillorSubsidies()) {
    setObjectName(QStringLiteral("FrmVereador"));
    // The movement month is the export's: not shown.
    setModel(new RecordSetModel(set_,
                                {column("subCodigoEntidade", Qt::AlignCenter),
                                 column("subMesAnoReferencia", Qt::AlignCenter, Format::Date),
                                 column("subNomeVereador"), column("subCPF", Qt::AlignCenter),
                                 column("subMensal", kRight, Format::MoneyText),
                                 column("subExtraordinario", kRight, Format::MoneyText),
                                 column("subTotal", kRight, Format::MoneyText, true)},
                                this));
    // The host's edit masks, applied while the user types.
    grid()->setItemDelegate(
        new MaskDelegate({{QStringLiteral("subCodigoEntidade"), QStringLiteral("0000;_")},
                          {QStringLiteral("subMesAnoReferencia"), QStringLiteral("00/00/0000;_")},
                          {QStringLiteral("subCPF"), QStringLiteral("00000000000;_")}},
                         grid()));
    // Edits the model refuses are shown as error messages.
    connect(model(), &RecordSetModel::editRefused, this, [this](const QString& m) {
        port_.message(QStringLiteral("Erro"), m, UserPort::Icon::Error);
    });

    incluir_ = addButton(QStringLiteral("&Incluir"));
    alterar_ = addButton(QStringLiteral("&Alterar"));
    duplicar_ = addButton(QStringLiteral("&Duplicar Registro"));
    excluir_ = addButton(QStringLiteral("&Excluir"));
    addButtonStretch();
    confirmar_ = addButton(QStringLiteral("&Confirmar"));
    fechar_ = addButton(QStringLiteral("Fecha&r"));
    connect(incluir_, &QPushButton::clicked, this, &CouncillorSubsidiesWindow::incluirClick);
    connect(alterar_, &QPushButton::clicked, this, &CouncillorSubsidiesWindow::alterarClick);
    connect(duplicar_, &QPushButton::clicked, this, &CouncillorSubsidiesWindow::duplicarClick);
    connect(excluir_, &QPushButton::clicked, this, &CouncillorSubsidiesWindow::excluirClick);
    connect(confirmar_, &QPushButton::clicked, this, &CouncillorSubsidiesWindow::confirmarClick);
    connect(fechar_, &QPushButton::clicked, this, &CouncillorSubsidiesWindow::fecharClick);

    // The buttons start in browse state. reopen must follow setModel because it calls
    // model()->reload().
    setEditing(false);
    reopen();
}

// A file that cannot be opened leaves an empty record set with the definition's fields, so the
// grid stays usable; the grid is reloaded in both cases.
void CouncillorSubsidiesWindow::reopen() {
    try {
        params::openCouncillors(set_, folder_);
    } catch (const Error& e) {
        set_.load(RecordSet(set_.definition().fields));
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    model()->reload();
}

// Falls back to the first row when the grid has no valid current index. Example: index -1 with 3
// rows gives 0; no rows gives -1.
qsizetype CouncillorSubsidiesWindow::currentRow() const {
    const int row = grid()->currentIndex().row();
    return row >= 0 && row < set_.rowCount() ? row : (set_.rowCount() > 0 ? 0 : -1);
}

// Editing: the grid takes typing; only "&Confirmar" and "Cancela&r" act. A
// copy would write what was not confirmed, so "&Duplicar Registro" waits too.
void CouncillorSubsidiesWindow::setEditing(bool editing) {
    GridWindow::setEditing(editing);
    incluir_->setEnabled(!editing);
    alterar_->setEnabled(!editing);
    duplicar_->setEnabled(!editing);
    excluir_->setEnabled(!editing);
    confirmar_->setEnabled(editing);
    fechar_->setText(editing ? QStringLiteral("Cancela&r") : QStringLiteral("Fecha&r"));
}

// The appended row is made current at its first column and typing goes straight into it.
void CouncillorSubsidiesWindow::incluirClick() {
    const qsizetype row = set_.appendRow();
    model()->reload();
    setEditing(true);
    grid()->setCurrentIndex(model()->index(int(row), 0));
    grid()->setFocus();
}

// With no rows, a warning is shown and the window stays in browse mode.
void CouncillorSubsidiesWindow::alterarClick() {
    if (set_.rowCount() == 0) {
        port_.message(QStringLiteral("Atenção"),
                      QStringLiteral("Não existem registros para Alterar!"),
                      UserPort::Icon::Warning);
        return;
    }
    setEditing(true);
    focusField(QStringLiteral("subNomeVereador"));
}

// An empty set returns silently. After the copy, the cursor moves to the last row.
void CouncillorSubsidiesWindow::duplicarClick() {
    const qsizetype row = currentRow();
    if (row < 0) return;
    params::duplicateCouncillor(set_, row, folder_, port_);
    model()->reload();
    grid()->setCurrentIndex(model()->index(int(set_.rowCount() - 1), 0));
}

void CouncillorSubsidiesWindow::excluirClick() {
    const qsizetype row = currentRow();
    if (row < 0) {
        port_.message(QStringLiteral("Atenção"),
                      QStringLiteral("Não existem registros para Excluir!"),
                      UserPort::Icon::Warning);
        return;
    }
    params::deleteCouncillor(set_, row, folder_, port_);
    model()->reload();
}

void CouncillorSubsidiesWindow::confirmarClick() {
    // The cell being typed is part of what is saved: its editor commits as it
    // loses the focus (a mnemonic does not move the focus).
    grid()->setFocus();
    // On any outcome but Saved, editing stays on with the typing kept.
    if (params::confirmCouncillors(set_, folder_, port_) != params::Outcome::Saved) return;
    setEditing(false);
    model()->reload();
}

// In editing, the button reads Cancelar and rereads the file; in browse mode it closes the window.
void CouncillorSubsidiesWindow::fecharClick() {
    if (isEditing()) {
        setEditing(false);
        reopen(); // what was not confirmed is dropped
    } else {
        close();
    }
}

} // namespace sigap
