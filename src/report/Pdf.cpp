#include "report/Report.h"

#include "data/Error.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o relatório em %1: %2")
                        .arg(path, file.errorString()));
    return pages;
}

} // namespace sigap::report
