/*
 * Sets up the entity code window over params::entidades(), with CODAUDESP as the typed column and
 * refusals passed through trataErroBanco.
 */
#include "params/ui/EntityParametersWindow.h"

#include "data/DbErrors.h"

namespace sigap {

EntityParametersWindow::EntityParametersWindow(TDM& dm, UserPort& port, QWidget* parent)
    : CodesWindow(
          dm, port, QStringLiteral("Configuração dos Parâmetros das Entidades"),
          params::entidades(),
          {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade SIRCA"), true, Qt::AlignCenter},
           {QStringLiteral("NOME"), QStringLiteral("Nome"), true},
           {QStringLiteral("CODAUDESP"), QStringLiteral("Entidade TCE/RO"), false, Qt::AlignCenter},
           {QStringLiteral("CGC"), QStringLiteral("CNPJ")}},
          QStringLiteral("CODAUDESP"), params::Refusals::ThroughTrataErroBanco, parent) {
    setObjectName(QStringLiteral("FrmConfigEntidade"));
}

void EntityParametersWindow::showEditRefusal(const QString& message) {
    // Unlike the base, a refused value goes through trataErroBanco, which may ask for the program
    // to end; that request is passed on as programEndRequested.
    if (trataErroBanco(message, port_, dm_).endProgram) emit programEndRequested();
}

} // namespace sigap
