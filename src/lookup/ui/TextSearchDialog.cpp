/*
 * Runs a text search over a table named by the caller. The caller's initial list comes from
 * openCommand. Each press of Pesquisar builds a query with lookup::textSearch from TABELA, CAMPO,
 * MostraCampos and the typed text, then loads it into the shared grid. Enter in the text field
 * only moves focus to Pesquisar, whose Enter then searches. Once results load, focus moves to the
 * grid, where Enter accepts.
 */
#include "lookup/ui/TextSearchDialog.h"

#include "data/UserPort.h"
#include "widgets/TitlePanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

TextSearchDialog::TextSearchDialog(TDM& dm, UserPort& port, QWidget* parent)
    : LookupDialog(dm, port, parent) {
    setObjectName(QStringLiteral("frmpesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa..."));
    auto* title = new TitlePanel(QStringLiteral("   PESQUISA..."), this);
    texto_ = new QLineEdit(this);
    texto_->setObjectName(QStringLiteral("texto"));
    texto_->setToolTip(QStringLiteral("Para pesquisar a palavra em qualquer lugar do texto \n"
                                      "digite  a tecla \";\" (ponto e virgula) antes da palavra "
                                      "a ser pesquisada."));
    texto_->installEventFilter(this);
    pesquisar_ = new QPushButton(QStringLiteral("&Pesquisar"), this);
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    // Enter belongs to the field and the grid; on "&Pesquisar" it searches.
    confirmar_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Descrição (Pesquisar)"), this));
    search->addWidget(texto_, 1);
    search->addWidget(pesquisar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmar_);
    buttons->addWidget(cancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(search);
    body->addWidget(grid(), 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(640, 440);

    sortOnTitleClick();
    connect(pesquisar_, &QPushButton::clicked, this, &TextSearchDialog::pesquisarClick);
    connect(confirmar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TextSearchDialog::openCommand(const QString& sql) {
    // The caller's SQL runs as given, with no parameters. On refusal, load has already shown the
    // database's message, and false is returned.
    return load({sql, {}});
}

void TextSearchDialog::showEvent(QShowEvent* event) {
    // Filled only when the caller left it empty, before the dialog appears, so a search then lists
    // every column.
    if (MostraCampos.isEmpty()) MostraCampos = QStringLiteral(" * ");
    LookupDialog::showEvent(event);
}

void TextSearchDialog::pesquisarClick() {
    lookup::LookupQuery query;
    try {
        query = lookup::textSearch({TABELA, CAMPO, MostraCampos}, texto_->text());
    } catch (const Error& e) {
        // textSearch refuses names that are not plain identifiers before any query runs. Clearing
        // here leaves the grid empty, as a query refused inside load would.
        model()->clear();
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
        return;
    }
    // Focus moves to the grid only on success, so after a failure the user stays in place.
    if (load(query)) grid()->setFocus();
}

bool TextSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the text moves on to "&Pesquisar"; it does not search by itself.
    if (watched == texto_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pesquisar_->setFocus();
            return true;
        }
    }
    return LookupDialog::eventFilter(watched, event);
}

} // namespace sigap
