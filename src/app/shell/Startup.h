#pragma once

#include "data/CouncillorFile.h"
#include "data/UserPort.h"

#include <QString>
#include <functional>

namespace sigap {
class TDM;
}

// What the main window does when it is created and first shown, without the
// window: the two connections, the councillor file and the chart corrections.
namespace sigap::startup {

inline const QString kApplicationTitle = QStringLiteral("TCE - RO (SIGAP)");
inline const QString kConnectionFailed =
    QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");
inline const QString kPreviousYearFailed = QStringLiteral(
    "Não foi possível conectar com a base do Exercício Anterior!!!\rOs Dados dos Arquivos do "
    "Exercício Anterior deverão ser digitados manualmente!!!");

// The installation as CADCLI describes it.
struct Installation {
    QString cnpjCli;    // CNPJ_CLI: CGC
    QString exercicio;  // MEXER, the exercise year as text
    QString clientName; // CLNT1
    bool previousConnected = false;
};

// Window creation: connects `Conexao` and, for exercises after 2007,
// `Conexao_Ant`. False when the current year's database cannot be used: the
// message was shown (the host's text, then the cause: the sirca.ini or the
// database it concerns and what to do) and the program must end. A
// previous-year failure is only reported.
bool connectDatabases(TDM& dm, UserPort& port, Installation& installation);

// The audit-court chart corrections of the first display.
struct ChartCorrection {
    bool ancestorsRebuilt = false; // state "RO"
    bool rerudCorrected = false;   // also an entity name containing "RERUD"
};

// Rebuilds N1..N10 of every CONPLA_TCE row from its BALCO in one committed
// statement when CADCLI.EST is "RO", then the RERUD correction. Throws the
// database's refusal.
ChartCorrection correctChart(TDM& dm);

// The councillor file of the installation's data folder, prepared as the
// display does (an older installation's rows carried over): the command line
// does it before an export too, so both give the same files. Throws
// sigap::Error when a file cannot be read or written.
councillors::Prepared prepareCouncillors(TDM& dm, const std::function<void(bool)>& converting = {});

// Window display, in the host's order: CADCLI again, the councillor file,
// the status bar texts, the chart corrections. A failing step is shown
// through port and the later steps still run.
struct Display {
    Installation installation;
    councillors::Prepared councillors;
    ChartCorrection chart;
};
Display display(TDM& dm, UserPort& port, const std::function<void(bool)>& converting = {});

// Reads CADCLI's first row; throws the database's refusal.
Installation readInstallation(TDM& dm);

} // namespace sigap::startup
