/*
 * Shared base of the entity and unit code windows: a TableEditor over host rows is shown through a
 * RecordSetModel, and three buttons switch between browsing and editing. Alterar enters editing
 * and focuses the code column. Confirmar hands the set to params::confirmCodes. Fechar either
 * cancels by reopening the set from the database or closes the window.
 */
#include "params/ui/CodesWindow.h"

#include "data/DataModule.h"
#include "data/UserPort.h"

#include <QPushButton>
#include <QShowEvent>

namespace sigap {

CodesWindow::CodesWindow(TDM& dm, UserPort& port, const QString& title,
                         TableEditor::Definition definition, QList<RecordSetModel::Column> columns,
                         QString codeField, params::Refusals refusals, QWidget* parent)
    : GridWindow(title, parent), dm_(dm), port_(port), set_(std::move(definition)),
      codeField_(std::move(codeField)), refusals_(refusals) {
    auto* model = new RecordSetModel(set_, std::move(columns), this);
    setModel(model);
    // A value the model refuses goes to showEditRefusal, which subclasses may override.
    connect(model, &RecordSetModel::editRefused, this, &CodesWindow::showEditRefusal);

    addButtonStretch();
    alterar_ = addButton(QStringLiteral("&Alterar"));
    confirmar_ = addButton(QStringLiteral("&Confirmar"));
    fechar_ = addButton(QStringLiteral("&Fechar"));
    confirmar_->setEnabled(false);
    connect(alterar_, &QPushButton::clicked, this, &CodesWindow::alterarClick);
    connect(confirmar_, &QPushButton::clicked, this, &CodesWindow::confirmarClick);
    connect(fechar_, &QPushButton::clicked, this, &CodesWindow::fecharClick);
}

void CodesWindow::showEvent(QShowEvent* event) {
    GridWindow::showEvent(event);
    // Only non-spontaneous shows reopen, and never during editing, so a window the window system
    // brings back keeps the rows being typed.
    if (!event->spontaneous() && !isEditing()) reopen();
}

void CodesWindow::reopen() {
    try {
        set_.open(dm_.Conexao);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    // The model is reloaded even after a failed open, so the grid matches whatever the set holds.
    model()->reload();
}

void CodesWindow::showEditRefusal(const QString& message) {
    port_.message(QStringLiteral("Erro"), message, UserPort::Icon::Error);
}

void CodesWindow::alterarClick() {
    setEditing(true);
    focusField(codeField_);
    alterar_->setEnabled(false);
    confirmar_->setEnabled(true);
    fechar_->setText(QStringLiteral("Cancela&r"));
}

void CodesWindow::leaveEditing() {
    setEditing(false);
    alterar_->setEnabled(true);
    confirmar_->setEnabled(false);
    fechar_->setText(QStringLiteral("Fecha&r"));
}

void CodesWindow::confirmarClick() {
    switch (params::confirmCodes(dm_, set_, port_, refusals_)) {
    case params::Outcome::Saved:
        leaveEditing();
        model()->reload();
        break;
    case params::Outcome::Refused:
        // Refused keeps editing on, with the grid reloaded from the set.
        model()->reload();
        break;
    case params::Outcome::EndProgram:
        emit programEndRequested();
        break;
    }
}

void CodesWindow::fecharClick() {
    if (isEditing()) {
        leaveEditing();
        reopen();
    } else {
        close();
    }
}

} // namespace sigap
