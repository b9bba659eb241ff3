#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sigap {
class TDM;
}

// The lists the restos window picks a code from: the unit (F1), the category
// (F2) and the four parts of the source of funds.
namespace sigap::params::restos {

enum class Consulta { Unidade, Categoria, FonteUso, FonteGrupo, FonteCodigo, FonteDetalhe };

struct Codigos {
    QString campo;       // the DESPES column the chosen code goes to
    QStringList colunas; // titles
    QList<QStringList> linhas;
    int colunaCodigo = 0; // of each row, the code handed back
    int colunaDescricao = 1;
};

// Read from this exercise's registries; units whose code begins with 9 are left out.
Codigos consulta(TDM& dm, Consulta qual);

} // namespace sigap::params::restos
