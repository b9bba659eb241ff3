#pragma once

#include "data/RecordSet.h"
#include "export/run/RunContext.h"

// The source record sets of the registry files that the commitments export
// also reads: functions, sub-functions, programmes, projects/activities and
// creditors. Each is read once per run, on first use, in the run's read-only
// transaction, and then shared (RunContext::registries).
namespace sigap {

enum class Registry { Funcao, SubFuncao, Programa, Projativ, Credor };

// Fields of the classification sets: EXERCICIO (text), the entity code
// (<p>CODIGOENTIDADE, integer), the code (<p>CODIGO..., codeKey form) and the
// name (<p>NOME...), p being FUN, SFU, PRO or PAT; Projativ adds
// PATIDENTIFICADOR. Rows are ordered by exercise and code.
//
// Credor: one supplier per taxpayer number that has a commitment of the year up
// to the reference month or a resto, ordered by INSMF: CODIF, CODTIP,
// CRENOMECREDOR, CRECNPJCPF, CREINSCRICAOESTADUAL, CREENDERECO, CRECIDADE, CREUF,
// CRECEP, CREFONE, CREFAX, CRETIPOCREDOR.
const RecordSet& registrySource(RunContext& ctx, Registry which);

// Field names of a classification set, for look-ups.
struct ClassificationFields {
    QString exercicio, entidade, codigo, nome;
};
ClassificationFields classificationFields(Registry which);

} // namespace sigap
