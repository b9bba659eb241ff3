#pragma once

#include "export/run/ExportPort.h"

#include <QIcon>

namespace sigap {

// The status picture of a file-list row: a coloured disc with a mark, so the
// four states differ by shape as well as by colour.
QIcon statusIcon(FileRow::Status status);

} // namespace sigap
