#pragma once

#include "maintenance/AccountingLock.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace sigap {

class TDM;
class UserPort;

// "Trava SIGAP": moves the accounting lock back by one month, or removes it
// in January, with the release dialog past the final lock.
class AccountingLockWindow : public QDialog {
    Q_OBJECT
public:
    // usuario: the user name the host passed, written to the audit log.
    AccountingLockWindow(TDM& dm, UserPort& port, QString usuario, QWidget* parent = nullptr);

    QComboBox* meses() const { return meses_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* fechar() const { return fechar_; }
    // Replaces the release dialog (tests).
    void setPedeChave(params::trava::PedeChave pede) { pedeChave_ = std::move(pede); }

    void confirmarClick();

private:
    void mostraTrava();

    TDM& dm_;
    UserPort& port_;
    QString usuario_;
    params::trava::PedeChave pedeChave_;
    QComboBox* meses_;
    QPushButton* confirmar_;
    QPushButton* fechar_;
};

} // namespace sigap
