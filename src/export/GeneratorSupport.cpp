/*
 * Helpers the generators share. Two read the entity code and the movement date from the
 * RunContext. Two normalise and order classification codes by numeric value. One strips the blank
 * padding of CHAR text, and one saves auxiliary record-set files.
 */
#include "export/GeneratorSupport.h"

#include "data/DataPacket.h"
#include "export/Formatting.h"
#include "export/XmlWriter.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace sigap {
namespace {

bool allDigits(const QString& s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString codigoEntidade(const RunContext& ctx) {
    return Retorna(QStringLiteral("N"), QString::number(ctx.CODAUDESP), 4);
}

QDate mesAnoMovimento(const RunContext& ctx) {
    // A part that is not a number gives 0, which makes the QDate invalid.
    return QDate(ctx.ano.toInt(), ctx.mes.toInt(), ctx.dia.toInt());
}

QString codeKey(const QString& text) {
    const QString t = text.trimmed();
    if (!allDigits(t)) return t;
    qsizetype zeros = 0;
    // The last character is always kept, so "000" gives "0", not "".
    while (zeros + 1 < t.size() && t[zeros] == u'0')
        ++zeros;
    return t.mid(zeros);
}

int compareCodes(const QString& a, const QString& b) {
    // Blanks sort first: ("", "4") gives -1, and two blanks give 0.
    if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
    // Without leading zeros, a longer digit string is the larger number: "9" comes before "10".
    // Equal lengths compare as text.
    if (allDigits(a) && allDigits(b) && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString columnText(const Value& value) {
    QString s = value.toString();
    qsizetype end = s.size();
    // Only trailing blanks go; leading ones are kept.
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    return s;
}

void saveAuxiliary(const RunContext& ctx, const RecordSet& set, const QString& fileName) {
    const QDir dir(ctx.programFolder);
    // Only a differently cased copy such as "FOO.xml" is deleted; the exact name is replaced by
    // the save itself.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry != fileName && entry.compare(fileName, Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(entry));
    datapacket::save(set, outputPath(ctx.programFolder, fileName));
}

} // namespace sigap
