#include "Cli.h"

#include "balance/TrialBalance.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"


namespace sigap::cli {

int runBalancete(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    const int month = args.intOption(QStringLiteral("month"), -1, 0, 14);
    const int type = args.intOption(QStringLiteral("type"), -1, 0, 2);
    if (month < 0) throw UsageError{QStringLiteral("informe o período (--month 0 a 14)")};
    if (type < 0) throw UsageError{QStringLiteral("informe o tipo (--type 0, 1 ou 2)")};
    // Passed as typed: the engine binds it, so a text that is no entity is the
    // database's conversion error (exit 3).
    QString entity = args.option(QStringLiteral("entity"));
    if (entity.isEmpty()) {
        if (type == int(balance::BalanceType::Isolado))
            throw UsageError{QStringLiteral("o balancete isolado (--type 0) pede --entity")};
        entity = QStringLiteral("0");
    }

    const std::unique_ptr<TDM> connected = connectedDataModule(args.iniPath());
    TDM& dm = *connected;

    ConsolePort port;
    const balance::BalanceResult result =
        balance::calculaBalancete(dm, port, month, balance::BalanceType(type), entity);
    if (!result.stored()) return Refused; // the port has printed the message
    printLine(QString::number(result.rows));
    return Ok;
}

} // namespace sigap::cli
