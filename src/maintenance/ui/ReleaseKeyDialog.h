#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;

namespace sigap {

// "Autorização de Liberação da Trava SIGAP": shows the release ID and today's
// date and takes the key the representative gives for them.
class ReleaseKeyDialog : public QDialog {
    Q_OBJECT
public:
    ReleaseKeyDialog(const QString& id, QDate hoje, QWidget* parent = nullptr);

    // What was typed (upper case); read only after "Liberar".
    QString chave() const;
    QLineEdit* campoChave() const { return chave_; }

private:
    QLineEdit* chave_;
};

} // namespace sigap
