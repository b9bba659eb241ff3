/*
 * Shows every entity in the shared lookup grid, with two headings in place of the column names. It
 * reloads the list on each show and focuses the grid, so Enter or a double click accepts the
 * current row.
 */
#include "lookup/ui/EntitySearchDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

EntitySearchDialog::EntitySearchDialog(TDM& dm, UserPort& port, QWidget* parent)
    : LookupDialog(dm, port, parent) {
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Entidades"));
    model()->setTitles({{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                        {QStringLiteral("NOME"), QStringLiteral("Descrição")}});
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    confirmar_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmar_);
    buttons->addWidget(cancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
    layout->addLayout(buttons);
    resize(520, 400);
    connect(confirmar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

void EntitySearchDialog::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // Reloaded on every show, so a reopened dialog starts again at the first row with fresh data.
    load(lookup::entitySearch());
    grid()->setFocus();
}

} // namespace sigap
