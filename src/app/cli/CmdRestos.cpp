/*
 * Writes the list of restos a pagar problems to a file and can also print it as a PDF. The exit
 * code tells whether the list holds any problem.
 */
#include "Cli.h"

#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "maintenance/RestosProblems.h"

#include <QFileInfo>

namespace sigap::cli {

int runRestos(const Args& args) {
    if (!args.flag(QStringLiteral("relatorio")))
        throw UsageError{QStringLiteral("informe --relatorio [ARQUIVO]")};
    // At most one positional argument, the list file; without it the data module supplies the
    // path.
    if (args.positional().size() > 1)
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().at(1))};

    const std::unique_ptr<TDM> dm = connectedDataModule(args.iniPath());
    const QString path = args.positional().isEmpty()
                             ? params::restos::caminhoDaLista(*dm)
                             : QFileInfo(args.positional().first()).absoluteFilePath();
    ConsolePort port;
    const params::restos::ListaGravada lista =
        params::restos::gravaListaDeProblemas(*dm, path, port);
    // A list that was not written ends with ConfigOrDatabase, before any path or PDF output.
    if (!lista.gravada) return ConfigOrDatabase; // the port has printed why
    printLine(path);
    const QString pdf = args.option(QStringLiteral("pdf"));
    if (!pdf.isEmpty())
        report::savePdf(
            QFileInfo(pdf).absoluteFilePath(),
            params::restos::relatorioDeProblemas(lista.linhas, report::loadHeader(*dm)));
    // An empty list is Ok; any problem line gives Problems.
    return lista.linhas.isEmpty() ? Ok : Problems;
}

} // namespace sigap::cli
