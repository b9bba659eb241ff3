#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"

#include <QList>

namespace sigap {
class TDM;
}

// Financial movements without a financial document type (TIPODOCFINAN, a
// code of Tipo_Doc_Financeiro), one tab per kind of movement.
namespace sigap::params::tipodoc {

struct Coluna {
    QString campo;
    QString titulo;
    bool editavel = false;
};

struct Aba {
    QString titulo;
    TableEditor::Definition definicao; // the rows still without a type
    QList<Coluna> colunas;             // shown, the type first; the others stay hidden
};

inline const QString kTipo = QStringLiteral("TIPODOCFINAN");

// The seven tabs, in the window's order.
QList<Aba> abas();

struct Tipo {
    qint64 codigo = 0;
    QString descricao;
    QString padrao; // REGPADRAO
};
// Tipo_Doc_Financeiro by code.
QList<Tipo> tipos(TDM& dm);

// Whether the row's typed code is one of the types (an empty one is not).
bool tipoExiste(const QList<Tipo>& tipos, const Value& codigo);
// The same, with the host's warning when it is not.
bool confereTipo(const QList<Tipo>& tipos, const Value& codigo, UserPort& port);

enum class Gravacao {
    Gravada,
    TipoInexistente, // warned; nothing written, the row stays as typed
    Recusada,        // the database refused; shown through TrataErroBanco
    FimDoPrograma,   // a deadlock: the front end ends the program
};

// Enter in a tab, a type chosen from the list, or leaving a changed row: the
// typed code must exist; then the row's changes are written at once.
Gravacao gravaLinha(TDM& dm, TableEditor& rows, qsizetype row, const QList<Tipo>& tipos,
                    UserPort& port);

} // namespace sigap::params::tipodoc
