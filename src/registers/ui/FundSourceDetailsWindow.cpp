/*
 * Grid window over the FONRO table, with Inserir, Alterar and Excluir in a row above the grid and
 * Confirmar and Cancelar at the bottom. The table is read from dm_.Conexao only by cancelarClick,
 * which runs on each show the application makes, on Esc and on Cancelar, so each such show rereads
 * the table and returns to browsing. Inserir and Alterar enter editing; Confirmar saves through
 * confirmFundSources and returns to browsing only when it gives Saved. Excluir, available in
 * browsing, asks and then deletes the selected row at once through deleteFundSource.
 */
#include "registers/ui/FundSourceDetailsWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "data/UserPort.h"
#include "registers/FundSourceDetails.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

FundSourceDetailsWindow::FundSourceDetailsWindow(TDM& dm, UserPort& port, QWidget* parent)
    : GridWindow(QStringLiteral("   Detalhamento das Fontes de Recursos (TCE - RO)"), parent),
      dm_(dm), port_(port), set_(params::fundSourceDetails()) {
    setObjectName(QStringLiteral("FrmFonRO"));
    // FONRO is shown with two digits (5 as "05"); DESCRICAO uses the default column settings.
    setModel(new RecordSetModel(set_,
                                {{QStringLiteral("FONRO"), QStringLiteral("Código da Fonte"), false,
                                  Qt::AlignCenter, RecordSetModel::Format::TwoDigits},
                                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                                this));
    connect(model(), &RecordSetModel::editRefused, this, [this](const QString& message) {
        port_.message(QStringLiteral("Erro"), message, UserPort::Icon::Error);
    });

    // "&Inserir", "&Alterar" and "&Excluir" above the grid.
    auto* top = new QWidget(this);
    auto* topButtons = new QHBoxLayout(top);
    topButtons->setContentsMargins(8, 6, 8, 6);
    const auto button = [this, topButtons](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setMinimumWidth(100);
        topButtons->addWidget(b);
        return b;
    };
    inserir_ = button(QStringLiteral("&Inserir"));
    alterar_ = button(QStringLiteral("&Alterar"));
    excluir_ = button(QStringLiteral("&Excluir"));
    topButtons->addStretch(1);
    // The window's layout is taken to be a QVBoxLayout, and the button row goes in at position 1.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, top);

    addButtonStretch();
    confirmar_ = addButton(QStringLiteral("&Confirmar"));
    cancelar_ = addButton(QStringLiteral("Cancela&r"));
    connect(inserir_, &QPushButton::clicked, this, &FundSourceDetailsWindow::inserirClick);
    connect(alterar_, &QPushButton::clicked, this, &FundSourceDetailsWindow::alterarClick);
    connect(excluir_, &QPushButton::clicked, this, &FundSourceDetailsWindow::excluirClick);
    connect(confirmar_, &QPushButton::clicked, this, &FundSourceDetailsWindow::confirmarClick);
    connect(cancelar_, &QPushButton::clicked, this, &FundSourceDetailsWindow::cancelarClick);
    // Nothing is read here; the first show loads the table through cancelarClick.
    setEditing(false);
}

void FundSourceDetailsWindow::showEvent(QShowEvent* event) {
    GridWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows made by the application reread the table.
    if (!event->spontaneous()) cancelarClick();
}

// Esc acts as "Cancela&r" while that button is enabled.
void FundSourceDetailsWindow::keyPressEvent(QKeyEvent* event) {
    // While browsing, Cancelar is disabled, so Esc passes on to the base class.
    if (event->key() == Qt::Key_Escape && cancelar_->isEnabled()) {
        cancelarClick();
        return;
    }
    GridWindow::keyPressEvent(event);
}

void FundSourceDetailsWindow::setEditing(bool editing) {
    GridWindow::setEditing(editing);
    // Browsing keeps the grid readable and lets a row be chosen for "&Excluir";
    // the model takes no typing then.
    inserir_->setEnabled(!editing);
    alterar_->setEnabled(!editing);
    excluir_->setEnabled(!editing);
    confirmar_->setEnabled(editing);
    cancelar_->setEnabled(editing);
}

void FundSourceDetailsWindow::inserirClick() {
    setEditing(true);
    const qsizetype row = set_.appendRow();
    model()->reload();
    grid()->setCurrentIndex(model()->index(int(row), 0));
    grid()->setFocus();
}

void FundSourceDetailsWindow::alterarClick() {
    setEditing(true);
    focusField(QStringLiteral("DESCRICAO"));
}

// Deletes the row the user chose, once confirmed; nothing chosen, nothing deleted.
void FundSourceDetailsWindow::excluirClick() {
    // Only the first selected row is used. A selection past rowCount, such as a removed row, is
    // treated as nothing chosen.
    const QModelIndexList chosen = grid()->selectionModel()->selectedRows();
    if (chosen.isEmpty() || chosen.first().row() >= set_.rowCount()) {
        port_.message(QStringLiteral("Aviso"),
                      QStringLiteral("Selecione o registro a ser excluído!"),
                      UserPort::Icon::Warning);
        return;
    }
    const int row = chosen.first().row();
    // Code and name come from the model, so the question shows the code as displayed, for example
    // "05".
    const QString code = model()->index(row, 0).data().toString();
    const QString name = model()->index(row, 1).data().toString();
    if (!port_.ask(QStringLiteral("Aviso"),
                   QStringLiteral("Deseja excluir o registro %1 - %2 ?").arg(code, name)))
        return;
    // The grid is reloaded whatever the outcome; deleteFundSource has already shown its own
    // message.
    params::deleteFundSource(dm_, set_, row, port_);
    model()->reload();
}

void FundSourceDetailsWindow::confirmarClick() {
    // Moving the focus makes the open cell editor commit before the rows are checked.
    grid()->setFocus(); // commits the cell being typed
    if (params::confirmFundSources(dm_, set_, port_) != params::Outcome::Saved) return;
    setEditing(false);
    model()->reload();
}

// A failed read is shown, and the grid is still reloaded with what set_ holds and returned to
// browsing.
void FundSourceDetailsWindow::cancelarClick() {
    try {
        set_.open(dm_.Conexao);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    model()->reload();
    setEditing(false);
}

} // namespace sigap
