#pragma once

#include "data/Firebird.h"
#include "data/RecordSet.h"
#include "export/run/RunContext.h"

#include <QHash>
#include <QString>
#include <optional>

namespace sigap {

// The composed commitment number SIGAP uses as the key of a commitment in every
// expense file: four-digit year, the entity part, then the host's commitment
// number with at least six digits (2011000123, or 20112000007 for entity 2 when
// its commitments are numbered per entity). Liquidations and payments append
// their own numbers to it, so every file must compose it here.
class CommitmentNumber {
public:
    explicit CommitmentNumber(db::Transaction& transaction);

    // anoResto: the commitment's year; empresa: the entity key of its ficha;
    // nempg: the host number, read through LimpaTexto "I". Empty when the
    // commitment has no number: ...000000 would name no commitment, or the
    // wrong one.
    QString empNumero(qint64 anoResto, const QString& empresa, const db::Value& nempg);

    // The entity part: the entity key when the option "Concatenar Empresa ao
    // Número do Empenho" (CADCLI.CONCEMP_NEMPGSIGAP = 'S') is on and the entity
    // numbers its own commitments (NEMP 'T' or TIPO 1); empty otherwise.
    QString VERIFICA_NEMPG_PROPRIO(const QString& vENTIDADE);

private:
    db::Transaction& transaction_;
    std::optional<bool> concatena_; // read once per run
    QHash<QString, QString> entityParts_;
};

// Logs a row of `arq` whose commitment has no host number, so that its
// composed numbers went empty; `movimento` says which movement it is, as the
// user finds it in the host ("LIQUIDAÇÃO DE 12/03/2011 da Entidade nº 1").
void semNumeroDeEmpenho(RunContext& ctx, const QString& arq, const QString& movimento,
                        qint64 linha);

// Field `field` of row `o`: the commitment number followed by `sequence`, left
// empty (null) when the commitment has no number.
void setNumero(RecordSet& out, qsizetype o, int field, const QString& empenho,
               const QString& sequence);

// "<what> DE dd/mm/yyyy da Entidade nº <empresa>" (no date when it has none),
// for semNumeroDeEmpenho.
QString movimentoDoEmpenho(const char* what, const db::Value& data, const QString& empresa);

} // namespace sigap
