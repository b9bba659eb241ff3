/*
 * A dialog with a single checkbox that edits one general option through a TableEditor from
 * params::configuracoesGerais. Outside editing, the set is opened only long enough to read the
 * stored value and is then closed again. Alterar opens it and keeps it open, each user click on
 * the box is written into the set, and Confirmar hands the set to params::confirmGeneral.
 * Cancelling and a successful confirm both return to the read-only view by rereading the stored
 * value.
 */
#include "params/ui/GeneralSettingsWindow.h"

#include "data/DataModule.h"
#include "data/UserPort.h"
#include "params/Parameters.h"
#include "widgets/TitlePanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sigap {

GeneralSettingsWindow::GeneralSettingsWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port), set_(params::configuracoesGerais()) {
    setObjectName(QStringLiteral("FrmConfigTCE"));
    setWindowTitle(QStringLiteral("Configurações Gerais"));
    auto* title = new TitlePanel(QStringLiteral(" Configurações"), this);

    auto* tabs = new QTabWidget(this);
    auto* empenhos = new QWidget(tabs);
    concatena_ = new QCheckBox(QStringLiteral("Concatenar Empresa ao Número do Empenho"), empenhos);
    concatena_->setToolTip(QStringLiteral(
        "Concatena o Código da Empresa do Movimento na frente do Número do Empenho caso a "
        "Entidade trabalhe com número de empenho próprio (Configuração Contas)."));
    auto* tabLayout = new QVBoxLayout(empenhos);
    tabLayout->addWidget(concatena_);
    tabLayout->addStretch(1);
    tabs->addTab(empenhos, QStringLiteral("Empenhos"));

    alterar_ = new QPushButton(QStringLiteral("&Alterar"), this);
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(alterar_);
    buttons->addWidget(confirmar_);
    buttons->addWidget(fechar_);

    auto* layout = new QVBoxLayout(this);
    // The title panel runs edge to edge; only the tabs and buttons below it get an 8-pixel margin.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(tabs, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(520, 260);

    connect(alterar_, &QPushButton::clicked, this, &GeneralSettingsWindow::alterarClick);
    connect(confirmar_, &QPushButton::clicked, this, &GeneralSettingsWindow::confirmarClick);
    connect(fechar_, &QPushButton::clicked, this, &GeneralSettingsWindow::fecharClick);
    // Only a change the user makes is written back.
    connect(concatena_, &QCheckBox::clicked, this,
            [this](bool ticked) { params::setConcatenaEmpresa(set_, ticked); });

    // Starts read-only, so the box is disabled before it shows the stored value.
    setEditing(false);
    showStored();
}

void GeneralSettingsWindow::setEditing(bool editing) {
    editing_ = editing;
    concatena_->setEnabled(editing);
    alterar_->setEnabled(!editing);
    confirmar_->setEnabled(editing);
    fechar_->setText(editing ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
}

// Outside editing the box shows what is stored, read-only.
void GeneralSettingsWindow::showStored() {
    try {
        set_.open(dm_.Conexao);
        concatena_->setChecked(params::concatenaEmpresa(set_));
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    // Closing on both paths leaves no set open between edits, even after a failed read.
    set_.close();
}

void GeneralSettingsWindow::alterarClick() {
    try {
        set_.open(dm_.Conexao);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
        return;
    }
    // The value is read again on entry, since the stored one may have changed after showStored.
    concatena_->setChecked(params::concatenaEmpresa(set_));
    setEditing(true);
}

void GeneralSettingsWindow::confirmarClick() {
    // On any outcome but Saved the dialog stays in editing with the user's change still in the
    // set.
    if (params::confirmGeneral(dm_, set_, port_) != params::Outcome::Saved) return;
    setEditing(false);
    showStored();
}

void GeneralSettingsWindow::fecharClick() {
    if (editing_) {
        setEditing(false);
        // Cancelling rereads the stored value, so the box drops an unconfirmed tick.
        showStored();
    } else {
        close();
    }
}

} // namespace sigap
