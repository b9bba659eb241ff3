#pragma once

#include "data/Firebird.h"
#include "export/run/RunContext.h"

#include <QString>
#include <QStringList>

// The checks that guard an export beyond single records: one on the host data
// before anything is generated, one on the auxiliary files after the run. Both
// give the lines of the analysis window and whether they found a problem.
namespace sigap {

struct CrossCheck {
    QStringList lines;
    bool problems = false;
};

// Restos whose liquidations repeat a number, and reinforcement commitments:
// anywhere in the database, whatever entity or month is exported.
CrossCheck VerificaPreGeracao(db::Transaction& tr);

// Compares the auxiliary files of `folder`: the rubrics of "baldesro.xml" (for
// exercise `ano`) and of "empro.xml" (for each commitment's year) against
// "rubdes.xml", then every payment of "pagro.xml" against "liqro.xml". The
// payment section is left out when either of those two files is missing.
CrossCheck AnalisaArquivos(const QString& folder, const QString& ano);

// Whether "baldesro.xml", "empro.xml" and "rubdes.xml" are all in `folder`:
// only then does the run analyse the files.
bool analysisFilesPresent(const QString& folder);

// The run's default hooks: the lines when a problem was found, else nothing.
QStringList preRunCrossCheck(RunContext& ctx);
QStringList postRunCrossCheck(RunContext& ctx);

} // namespace sigap
