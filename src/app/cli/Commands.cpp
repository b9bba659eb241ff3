/*
 * Holds the small commands. paths prints the folder for each code from sirca.ini. info prints the
 * configuration, connects to the current exercise's database, and reads the entity and exercise
 * from cadcli. When the exercise is after 2007 it also tries the previous year's database. demo
 * creates a demonstration installation, can seed history changes, and reports each seeded fault on
 * stderr with where it shows.
 */
#include "Cli.h"

#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "db/demo/Demo.h"
#include "history/HistoryDemo.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace sigap::cli {

int runPaths(const Args& args) {
    // At least one code is needed; each is resolved and printed on its own line, in the given
    // order.
    if (args.positional().isEmpty()) throw UsageError{QStringLiteral("informe ao menos um código")};
    const QString ini = args.iniPath();
    checkHostConfig(ini);
    const PathResolver paths(ini);
    for (const QString& code : args.positional())
        printLine(paths.retornaCaminho(code));
    return Ok;
}

int runInfo(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    const QString ini = args.iniPath();
    checkHostConfig(ini);
    TDM dm(ini);
    const HostConfig cfg = dm.config();
    printLine(QStringLiteral("sirca.ini: %1").arg(QDir::toNativeSeparators(ini)));
    printLine(QStringLiteral("Ano: %1").arg(cfg.ano));
    printLine(QStringLiteral("Servidor: %1")
                  .arg(cfg.servidor.isEmpty() ? QStringLiteral("(base local)") : cfg.servidor));
    printLine(QStringLiteral("Pasta de dados (D): %1").arg(dm.paths().retornaCaminho("D")));
    printLine(QStringLiteral("Tabelas (TD): %1").arg(dm.paths().retornaCaminho("TD")));

    QString detail;
    // Without the database client the message is shown and the command ends with the Error
    // carrying the detail, before any connection is tried.
    if (!dm.clientAvailable(&detail)) {
        ConsolePort().message(kMissingClientTitle, kMissingClientMessage, UserPort::Icon::Error);
        throw Error(detail);
    }

    printLine(QStringLiteral("Base do exercício: %1").arg(dm.paths().currentDatabase()));
    try {
        dm.connectCurrent();
    } catch (const Error& e) {
        // A connection failure keeps its message, prefixed with the window's wording.
        throw Error(QStringLiteral("Erro ao Conectar com a Base de Dados! %1").arg(e.message()));
    }
    printLine(QStringLiteral("Pasta de saída padrão: %1").arg(dm.VarLocalServidor));
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query cli(tr, QStringLiteral("select clnt1, mexer, est from cadcli"));
    cli.open();
    int year = 0;
    // Only the first cadcli row is read. Without a row, year stays 0 and the previous-year check
    // is skipped.
    if (cli.next()) {
        year = cli.value(1).toString().trimmed().toInt();
        printLine(QStringLiteral("Entidade: %1").arg(cli.value(0).toString().trimmed()));
        printLine(QStringLiteral("Exercício: %1  Estado: %2")
                      .arg(cli.value(1).toString(), cli.value(2).toString()));
    }
    cli.close();

    // The previous exercise is tried only when the current year read from mexer is after 2007.
    if (year > 2007) {
        printLine(
            QStringLiteral("Base do exercício anterior: %1").arg(dm.paths().previousDatabase()));
        try {
            dm.connectPrevious();
            db::Transaction trAnt(dm.Conexao_Ant, db::Transaction::Mode::ReadOnly);
            const QString mexer =
                db::scalar(trAnt, QStringLiteral("select mexer from cadcli")).toString();
            printLine(QStringLiteral("Exercício anterior conectado: %1").arg(mexer));
        } catch (const Error& e) {
            // Only reported: the run goes on without the previous year.
            ConsolePort().message(
                QStringLiteral("Erro"),
                QStringLiteral("Não foi possível conectar com a base do Exercício Anterior!!!\r"
                               "Os Dados dos Arquivos do Exercício Anterior deverão ser "
                               "digitados manualmente!!!"),
                UserPort::Icon::Error);
            // The previous-year failure is printed on stderr and the command still ends Ok.
            printError(e.message());
        }
    }
    return Ok;
}

int runDemo(const Args& args) {
    if (args.positional().size() != 1)
        throw UsageError{QStringLiteral("informe a pasta da instalação de demonstração")};
    demo::Options o;
    o.dir = QFileInfo(args.positional().first()).absoluteFilePath();
    // Year 0 is the default when --year is absent; scale is 1 unless given in 1..1000.
    o.year = args.intOption(QStringLiteral("year"), 0, 2001, 2099);
    o.scale = args.intOption(QStringLiteral("scale"), 1, 1, 1000);
    o.faults = args.flag(QStringLiteral("faults"));
    o.logFaults = args.flag(QStringLiteral("log-faults"));
    o.crossFaults = args.flag(QStringLiteral("cross-faults"));
    o.balanceFaults = args.flag(QStringLiteral("balance-faults"));
    o.restosFaults = args.flag(QStringLiteral("restos-faults"));
    ConsolePort port;
    QList<demo::Fault> faults;
    // createInstallation returns the sirca.ini path of the new installation and fills faults with
    // what it seeded.
    const QString ini = demo::createInstallation(o, port, &faults);
    if (args.flag(QStringLiteral("history"))) {
        const std::unique_ptr<TDM> dm = connectedDataModule(ini);
        for (const history::SeededChange& c : history::seedHistory(*dm, port))
            std::fprintf(
                stderr, "alteração semeada (revisar --entity 01): mês %s, %s, %s, %s: %s → %s\n",
                qPrintable(c.month), qPrintable(c.file), qPrintable(c.key), qPrintable(c.field),
                c.before.toUtf8().constData(), c.after.toUtf8().constData());
    }
    // stdout keeps only the path; where each fault shows goes to stderr.
    for (const demo::Fault& f : faults) {
        // A restos classification fault with month 0 is placed apart from the plain month-0
        // faults, which belong to the entity list.
        const bool restos = f.kind == demo::Fault::Kind::RestosClassification && f.month == 0;
        // Checked in order: a balance fault, then restos, then month 0, else an export command
        // line. For the last case month 3 prints as "--month 03" with the groups joined by commas.
        const QString where =
            f.balanceType >= 0 ? QStringLiteral("balancete --month %1 --type %2 --entity %3")
                                     .arg(f.month)
                                     .arg(f.balanceType)
                                     .arg(f.entity)
            : restos       ? (f.file.isEmpty() ? QStringLiteral("Restos à Pagar")
                                               : QStringLiteral("sigap restos --relatorio"))
            : f.month == 0 ? QStringLiteral("lista de entidades")
                           : QStringLiteral("--entity 01 --month %1 --groups %2")
                                 .arg(f.month, 2, 10, QChar(u'0'))
                                 .arg(f.groups.join(u','));
        // The logged part names the file and its message, or the TCE/RO message when no file is
        // set, or nothing.
        const QString logged =
            !f.file.isEmpty()          ? QStringLiteral(" → %1: %2").arg(f.file, f.description)
            : !f.description.isEmpty() ? QStringLiteral(" → TCE/RO: %1").arg(f.description)
                                       : QString();
        std::fprintf(stderr, "falha semeada (%s): %s%s\n", where.toUtf8().constData(),
                     f.text.toUtf8().constData(), logged.toUtf8().constData());
    }
    // The ini path is the only stdout output, so a script can capture it directly.
    printLine(ini);
    return Ok;
}

} // namespace sigap::cli
