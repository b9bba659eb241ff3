#include "Cli.h"

#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "maintenance/AccountingLock.h"

namespace sigap::cli {

int runTrava(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    const int mes = args.intOption(QStringLiteral("mes"), -1, 0, 12);
    if (mes < 0) throw UsageError{QStringLiteral("informe o mês da trava (--mes 00 a 12)")};
    const QString usuario = args.option(QStringLiteral("usuario"));
    if (usuario.trimmed().isEmpty())
        throw UsageError{QStringLiteral("informe o usuário do registro de auditoria (--usuario)")};
    if (const QString wrong = params::trava::usuarioInvalido(usuario); !wrong.isEmpty())
        throw UsageError{QStringLiteral("--usuario: ") + wrong};
    // Never echoed: only compared.
    const QString chave = args.option(QStringLiteral("chave"));

    const std::unique_ptr<TDM> dm = connectedDataModule(args.iniPath());
    const QDate hoje = QDate::currentDate();
    ConsolePort port(stderr, args.flag(QStringLiteral("yes")));
    const params::chave::Settings chaves = params::chave::Settings::load(dm->iniPath());
    params::chave::avisaUmaVez(port, chaves);
    // The command line cannot hold a dialog open while the representative
    // works out the key: the ID stays the same for the same change on the same
    // day, so the key asked for after a first run serves the next one.
    const auto pedeChave = [&](const QString& pedido) -> std::optional<QString> {
        if (!chave.isEmpty()) return chave;
        port.message(QStringLiteral("Autorização de Liberação da Trava SIGAP"),
                     QStringLiteral("ID de Liberação da Trava SIGAP: %1 (%2)\rInforme a chave "
                                    "com --chave. Entre em contato com seu representante !!!")
                         .arg(pedido, hoje.toString(QStringLiteral("dd/MM/yyyy"))),
                     UserPort::Icon::Warning);
        return std::nullopt;
    };
    using params::trava::Resultado;
    switch (params::trava::altera(*dm, port, mes, usuario, chaves, pedeChave, hoje)) {
    case Resultado::Alterada:
        return Ok;
    case Resultado::Falhou:
    case Resultado::SemConfiguracao:
        return ConfigOrDatabase;
    case Resultado::Recusada:
    case Resultado::Desistiu:
    case Resultado::Cancelada:
    case Resultado::ChaveInvalida:
        return Refused;
    }
    return Refused;
}

} // namespace sigap::cli
