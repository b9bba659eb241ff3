#include "export/ExportRun.h"

namespace sigap {

// Each generator family adds its entries here as it is built.
const QHash<QString, Generator>& builtInGenerators() {
    static const QHash<QString, Generator> generators;
    return generators;
}

} // namespace sigap
