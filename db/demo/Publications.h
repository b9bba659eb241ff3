#pragma once

#include "db/demo/Catalog.h"

#include <QString>

// The register of the LRF publications ("PublicacaoSIGAP.xml" in the data
// folder of the exercise), as the LRF window keeps it: the host database has
// nothing on them.
namespace sigap::demo {

// The publications of `year`: the prefeitura's RREO of every two months and
// the RGF of every four months of the prefeitura and the câmara, each a month
// after its reference date, in the state's official journal or on the
// internet.
void writePublications(const QString& path, const Catalog& catalog, int year);

} // namespace sigap::demo
