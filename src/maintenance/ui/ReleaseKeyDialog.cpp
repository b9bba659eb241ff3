/*
 * Builds a modal dialog that shows a release ID and a given date and takes a key in a masked line
 * edit that upper-cases as the user types. "Liberar" is the default button and accepts; "Cancelar"
 * rejects. Callers check that exec() returned Accepted before reading chave(), and can reach the
 * field itself through campoChave().
 */
#include "maintenance/ui/ReleaseKeyDialog.h"

#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigap {

ReleaseKeyDialog::ReleaseKeyDialog(const QString& id, QDate hoje, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSenhaTrava"));
    setWindowTitle(QStringLiteral("Autorização de Liberação da Trava SIGAP"));
    auto* heading = new TitlePanel(QStringLiteral("Autorização de Liberação da Trava SIGAP"), this);

    auto* idLabel = new QLabel(QStringLiteral("ID de Liberação da Trava SIGAP: ") + id, this);
    // Read out on the phone or copied into a message to the representative.
    idLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The ID is set bold and two points larger than the label's default font, so it stands out
    // from the date row below it.
    QFont bold = idLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    idLabel->setFont(bold);
    idLabel->setObjectName(QStringLiteral("id"));
    // The date is shown as a two-digit day and month and a four-digit year, separated by slashes.
    auto* dateLabel = new QLabel(hoje.toString(QStringLiteral("dd/MM/yyyy")), this);
    dateLabel->setObjectName(QStringLiteral("data"));

    chave_ = new QLineEdit(this);
    // Password echo hides the key while it is typed or pasted.
    chave_->setEchoMode(QLineEdit::Password);
    // The signed key is 103 characters, pasted with its hyphens, spaces or line breaks.
    chave_->setMaxLength(400);
    // Typed in upper case, as the host's key field.
    connect(chave_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so the position is saved and restored to keep an
        // edit in the middle of the text where it was. textEdited fires only for user edits, so
        // this setText does not re-enter the handler.
        const int pos = chave_->cursorPosition();
        chave_->setText(t.toUpper());
        chave_->setCursorPosition(pos);
    });

    auto* aviso = new QLabel(
        QStringLiteral("    Para garantia de integridade das informações, a trava poderá ser "
                       "retornada somente até o ultimo mês que o diário foi lançado. Caso "
                       "necessário retornar mais de um mês, esse procedimento só poderá ser feita "
                       "pelo representante ou pela senha gerada por ele. \nEntre em contato com "
                       "seu representante !!!"),
        this);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #7a1f1f;"));

    auto* liberar = new QPushButton(QStringLiteral("Liberar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Being the default button, "Liberar" is pressed by Enter in the key field.
    liberar->setDefault(true);
    connect(liberar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(idLabel);
    form->addRow(QStringLiteral("Data:"), dateLabel);
    form->addRow(QStringLiteral("Chave de Liberação da Trava Audesp"), chave_);
    // The heading is placed on top by titledBody; the form, the warning and the button row follow
    // it in that order.
    QVBoxLayout* body = titledBody(this, heading, QMargins(12, 8, 12, 0));
    body->addLayout(form);
    body->addWidget(aviso);
    body->addLayout(buttonRow({liberar, cancelar}));
    resize(520, 280);
}

QString ReleaseKeyDialog::chave() const {
    // Upper-cased again because text set from code, for example through campoChave(), does not
    // pass through the textEdited handler.
    return chave_->text().toUpper();
}

} // namespace sigap
