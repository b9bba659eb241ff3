#include "report/Report.h"

#include "data/Error.h"
#include "data/SafeFile.h"

#include <QBuffer>
#include <QPdfWriter>

namespace sigap::report {

int savePdf(const QString& path, const Document& doc, const QDateTime& printedAt) {
    // Painted in memory first: nothing reaches the disk unless the report is whole.
    QByteArray bytes;
    int pages = 0;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("SIGAP"));
        pages = render(writer, doc, printedAt);
    }
    try {
        saveWhole(path, bytes);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Não foi possível gravar o relatório: ") + e.message());
    }
    return pages;
}

} // namespace sigap::report
