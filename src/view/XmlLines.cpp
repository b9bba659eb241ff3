/*
 * Loads a file's bytes once and indexes where its lines start, so that line() decodes and end()
 * trims only the line asked for. find() decodes each line in turn while searching. xmlSpans()
 * colours a decoded line with regular expressions. The encoding is chosen once, from the start of
 * the file, by the table reader's own test.
 */
#include "view/XmlLines.h"

#include "data/Error.h"
#include "data/Win1252.h"
#include "view/XmlTableReader.h"

#include <QFile>
#include <QRegularExpression>

namespace sigap::view {

XmlLines XmlLines::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                        .arg(path, f.errorString()));
    XmlLines out;
    out.bytes_ = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Erro ao ler o arquivo \"%1\": %2").arg(path, f.errorString()));
    out.utf8_ = isUtf8Xml(out.bytes_);
    // A line starts the file and follows every line end but a last one.
    const qsizetype size = out.bytes_.size();
    out.starts_.push_back(0);
    // Stopping at i + 1 < size keeps a final line end from opening an empty last line: "a\nb\n"
    // (size 4) gives starts 0 and 2.
    for (qsizetype i = out.bytes_.indexOf('\n'); i >= 0 && i + 1 < size;
         i = out.bytes_.indexOf('\n', i + 1))
        out.starts_.push_back(quint32(i + 1));
    for (int l = 0; l < out.lineCount(); ++l)
        out.longest_ = std::max(out.longest_, int(out.end(l) - out.starts_[size_t(l)]));
    return out;
}

// Where the line's text ends: before its line end ("\r\n" or "\n").
qsizetype XmlLines::end(int index) const {
    const qsizetype start = starts_[size_t(index)];
    qsizetype e = bytes_.size();
    if (index + 1 < lineCount())
        e = qsizetype(starts_[size_t(index) + 1]) - 1; // at its "\n"
    else if (e > start && bytes_[e - 1] == '\n')
        --e;
    if (e > start && bytes_[e - 1] == '\r') --e;
    return e;
}

QString XmlLines::line(int index) const {
    const qsizetype start = starts_[size_t(index)];
    const QByteArrayView piece(bytes_.constData() + start, end(index) - start);
    return utf8_ ? QString::fromUtf8(piece) : win1252::decode(piece);
}

int XmlLines::find(const QString& text, int from) const {
    if (text.isEmpty() || starts_.empty()) return -1;
    const int n = lineCount();
    for (int i = 0; i < n; ++i) {
        // A negative `from` counts as 0, and the modulo wraps past the last line to the first, so
        // each line is tried once.
        const int at = (std::max(from, 0) + i) % n;
        if (line(at).contains(text, Qt::CaseInsensitive)) return at;
    }
    return -1;
}

QList<XmlSpan> xmlSpans(const QString& line) {
    static const QRegularExpression tag(QStringLiteral(R"(</?[\w:.-]+|/?>)"));
    static const QRegularExpression attribute(
        QStringLiteral(R"(([\w:.-]+)\s*=\s*("[^"]*"|'[^']*'))"));
    static const QRegularExpression special(QStringLiteral(R"(<\?.*?\?>|<!--.*?-->)"));
    QList<XmlSpan> out;
    const auto add = [&](const QRegularExpression& re, int group, XmlSpan::Kind kind) {
        for (auto it = re.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Positions are in the decoded QString's units, as the view paints the line.
            out.append({int(m.capturedStart(group)), int(m.capturedLength(group)), kind});
        }
    };
    // Later pieces are painted over earlier ones.
    add(tag, 0, XmlSpan::Tag);
    add(attribute, 1, XmlSpan::AttributeName);
    add(attribute, 2, XmlSpan::AttributeValue);
    add(special, 0, XmlSpan::Declaration);
    return out;
}

} // namespace sigap::view
