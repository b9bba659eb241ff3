#pragma once

#include "db/demo/Catalog.h"

#include <QString>

// The councillor subsidies the câmara keeps in this program's own file
// ("VEREADOR_RO.XML" in the data folder of the exercise): the host
// database has nothing on them.
namespace sigap::demo {

// Writes the file at `path` with the subsidies of every month of `year`, as
// the councillor window leaves it after its confirmations. The same seed gives
// the same councillors (names and CPFs) in every year.
void writeCouncillors(const QString& path, const Catalog& catalog, int year, quint64 seed);

} // namespace sigap::demo
