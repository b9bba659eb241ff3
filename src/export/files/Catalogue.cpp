/*
 * Looks up a file layout or an auxiliary file with a linear, case-insensitive scan of the static
 * lists, returning a reference into them.
 */
#include "export/files/Catalogue.h"

#include "data/Error.h"

namespace sigap {

const FileLayout& layout(const QString& listedNameOrRoot) {
    // The first file whose listed name or root matches wins, in catalogue order.
    for (const FileLayout& file : catalogue())
        if (file.listedName.compare(listedNameOrRoot, Qt::CaseInsensitive) == 0 ||
            file.root.compare(listedNameOrRoot, Qt::CaseInsensitive) == 0)
            return file;
    throw Error(QStringLiteral("Arquivo '%1' não faz parte do SIGAP").arg(listedNameOrRoot));
}

const AuxiliaryFile& auxiliaryFile(const QString& fileName) {
    for (const AuxiliaryFile& file : auxiliaryFiles())
        if (file.fileName.compare(fileName, Qt::CaseInsensitive) == 0) return file;
    throw Error(QStringLiteral("Arquivo auxiliar '%1' desconhecido").arg(fileName));
}

} // namespace sigap
