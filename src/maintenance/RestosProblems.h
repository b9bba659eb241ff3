#pragma once

#include "data/UserPort.h"
#include "report/Report.h"

#include <QStringList>

namespace sigap {
class TDM;
}

// The restos problem list: the text file RPAUDESP.TXT of the data folder and
// its printout. Only commitments (VADEM > 0): annulments follow them.
namespace sigap::params::restos {

inline const QString kArquivoProblemas = QStringLiteral("RPAUDESP.TXT");

// The lines of the list, section by section; none when nothing is wrong.
QStringList listaDeProblemas(TDM& dm);
// The same, adding to `out` as it goes: after a failure (sigap::Error) `out`
// holds the sections made before it.
void listaDeProblemas(TDM& dm, QStringList& out);

// RPAUDESP.TXT in the data folder.
QString caminhoDaLista(TDM& dm);

// "&Imprimir" up to the printout: builds the list and replaces the file whole.
// A failure while building it is shown (title "Atenção") and the file then
// ends with "FALHA-> " and its text; a file that cannot be written leaves the
// earlier one as it was. After any failure the result holds no lines and
// `gravada` is false.
struct ListaGravada {
    QStringList linhas;
    bool gravada = false;
};
ListaGravada gravaListaDeProblemas(TDM& dm, const QString& caminho, UserPort& port);

// The printout of the list: the file's text in a fixed-pitch font.
report::Document relatorioDeProblemas(const QStringList& linhas, const report::Header& header);

} // namespace sigap::params::restos
