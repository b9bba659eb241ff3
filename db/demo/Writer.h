#pragma once

#include "db/demo/Creditors.h"
#include "db/demo/Exercise.h"
#include "db/demo/Loader.h"

// Writing one exercise database: the registries shared by every year, the
// movements of the year and the journal derived from them.
namespace sigap::demo {

void writeRegistries(Loader& loader, const Catalog& catalog, const QList<Creditor>& creditors,
                     int year);
void writeMovements(Loader& loader, const Exercise& exercise);
void writePlanning(Loader& loader, const Catalog& catalog, const Exercise& exercise);
// Returns the number of postings written.
int writeJournal(Loader& loader, const Exercise& exercise);

// LDOMETAS.XML, the fiscal targets of the guidelines law (a file of the host's
// data folder, not a table).
void writeFiscalTargets(const QString& path, const Exercise& exercise);

// Everything above but the fiscal targets, then the generators moved past the keys given.
void writeExercise(Loader& loader, const Catalog& catalog, const QList<Creditor>& creditors,
                   const Exercise& exercise);

} // namespace sigap::demo
