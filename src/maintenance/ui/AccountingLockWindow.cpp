/*
 * Shows the current accounting lock as a month in the combo box and, on Confirmar, passes the
 * chosen index, the user name, the key settings and the key prompt to params::trava::altera. The
 * constructor builds the widgets, installs a default prompt that runs ReleaseKeyDialog for the
 * given id and today's date, reads the lock, and then calls avisaUmaVez. A read failure is shown
 * as an error message and leaves the combo where it was. A cancelled change reads the lock again,
 * so the combo goes back to the stored month.
 */
#include "maintenance/ui/AccountingLockWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "maintenance/ui/ReleaseKeyDialog.h"
#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigap {

AccountingLockWindow::AccountingLockWindow(TDM& dm, UserPort& port, QString usuario,
                                           QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port), usuario_(std::move(usuario)) {
    setObjectName(QStringLiteral("FrmTrava"));
    setWindowTitle(QStringLiteral("TCE/RO"));
    auto* heading = new TitlePanel(QStringLiteral("   Trava SIGAP"), this);

    meses_ = new QComboBox(this);
    meses_->addItems(params::trava::meses());
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    fechar_ = new QPushButton(QStringLiteral("Fecha&r"), this);
    connect(confirmar_, &QPushButton::clicked, this, &AccountingLockWindow::confirmarClick);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::close);

    // Answers nullopt when the release dialog is not accepted. setPedeChave may replace this
    // prompt at any time, because confirmarClick reads the member on each click.
    pedeChave_ = [this](const QString& id) -> std::optional<QString> {
        ReleaseKeyDialog senha(id, QDate::currentDate(), this);
        if (senha.exec() != QDialog::Accepted) return std::nullopt;
        return senha.chave();
    };

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Trava no Mês de:"), this));
    row->addWidget(meses_, 1);
    QVBoxLayout* body = titledBody(this, heading, QMargins(12, 12, 12, 0));
    body->addLayout(row);
    body->addStretch(1);
    body->addLayout(buttonRow({confirmar_, fechar_}));
    resize(420, 180);

    // Runs after meses_ is filled, because setCurrentIndex picks the month by its position in that
    // list.
    mostraTrava();
    // Once in the program's run: an installation of the old key form is told how to move.
    try {
        params::chave::avisaUmaVez(port_, params::chave::Settings::load(dm_.iniPath()));
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
}

void AccountingLockWindow::mostraTrava() {
    try {
        meses_->setCurrentIndex(params::trava::mesDaTrava(params::trava::le(dm_)));
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
}

void AccountingLockWindow::confirmarClick() {
    // The key settings are loaded from the ini file on every click, so a change to the file
    // between clicks is picked up.
    const auto resultado =
        params::trava::altera(dm_, port_, meses_->currentIndex(), usuario_,
                              params::chave::Settings::load(dm_.iniPath()), pedeChave_);
    // Only Cancelada reloads the month. Any other result leaves the combo on the user's choice.
    if (resultado == params::trava::Resultado::Cancelada) mostraTrava();
}

} // namespace sigap
