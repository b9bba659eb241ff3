#pragma once

#include "data/Amount.h"
#include "data/DbValue.h"
#include "data/UserPort.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>

namespace sigap {
class TDM;
}

// Restos a pagar whose liquidations share a number, which SIGAP cannot tell
// apart: the rows found, a proposal of consecutive numbers and its correction.
namespace sigap::params::liquidacao {

using db::Value;

// A commitment as the check before the export groups it (number, year,
// supplier, date, entity); a group may hold several DESPES rows.
struct Grupo {
    qint64 nempg = 0;
    int anoResto = 0; // 0: the commitment has no date
    Value codif;
    QDateTime datae;
    qint64 empresa = 0;
};

// CdsEmp: one row per commitment and duplicated number, as the check lists it.
struct Empenho {
    int grupo = 0;
    Value numsub;
    qint64 quantos = 0;
};

// CdsLiq: a movement of VIEWLIQ of a listed commitment, in the order of its
// date and number. `chave` is the row's own database key: rows sharing a
// number are told apart by it.
struct Liquidacao {
    int grupo = 0;
    qint64 pkemp = 0;
    Value numsub;
    Value numsuba;
    QDate datae;
    QDate dtliq;
    Amount vadem;
    qint64 novoNumero = 0; // 0 until a correction is proposed
    QByteArray chave;
};

struct Lista {
    QList<Grupo> grupos;
    QList<Empenho> empenhos;
    // Each commitment's movements once, however many of its numbers repeat.
    QList<Liquidacao> liquidacoes;

    const Grupo& grupoDe(const Empenho& e) const { return grupos[e.grupo]; }
    // Indexes into `liquidacoes` of the group of that commitment row.
    QList<int> liquidacoesDe(int empenho) const;
    QList<int> liquidacoesDoGrupo(int grupo) const;
};

// The commitment selection of the check before the export.
extern const char* const kEmpenhosDuplicados;

// Calcula: the commitments and their movements, read afresh.
Lista calcula(TDM& dm);

// "C&orrigir": per commitment, the first movement keeps its number and each
// following one takes the previous new number plus one.
void propoe(Lista& lista);

enum class Resultado {
    Corrigida,
    Desistiu, // a "No" to a backup question: nothing written
    Recusada, // the proposal repeats or lacks a number: nothing written
    Falhou,   // the database refused a row or changed meanwhile: all rolled back
};

// "&Confirmar": after the two backup questions, every movement takes its new
// number by its own key, and every annulment follows the liquidation it
// annuls, in one transaction; a refusal rolls all of it back. The user is told
// through `port` in every case but Desistiu.
Resultado confirma(TDM& dm, const Lista& lista, UserPort& port);

} // namespace sigap::params::liquidacao
