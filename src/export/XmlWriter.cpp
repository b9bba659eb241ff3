/*
 * Writes a record set as one XML file. It has a root element named after the set, one "Elem" plus
 * root element per row and one element per field, tagged by the field's tag. Output gathers
 * Windows-1252 bytes in a buffer and hands them to a QSaveFile about every 64 KiB, and the save
 * replaces the target only at commit. Any open, write or commit failure cancels the save and
 * throws Error. GeraXML drives Output, checks the UserPort stop flag, and turns any exception into
 * an error message and a false return.
 */
#include "export/XmlWriter.h"

#include "data/Error.h"
#include "data/Win1252.h"

#include <QSaveFile>

namespace sigap {
namespace {

// 65536 bytes; the extra 4096 reserved bytes let a line pass the limit without reallocating.
constexpr qsizetype kFlushAt = 1 << 16;
// The stop button is seen only when the window gets to run.
constexpr qint64 kYieldEveryRows = 512;

// Element content: the three characters that would break the markup.
void appendEscaped(QByteArray& out, qsizetype from) {
    // Escapes in place from `from` to the end. It counts the growth first, resizes once, then
    // copies backward so no unread byte is overwritten. For "a<b": extra is 3, the size goes from
    // 3 to 6 and the text becomes "a&lt;b".
    qsizetype extra = 0;
    for (qsizetype i = from; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '<' || c == '>')
            extra += 3;
        else if (c == '&')
            extra += 4;
    }
    if (extra == 0) return;
    const qsizetype oldEnd = out.size();
    out.resize(oldEnd + extra);
    char* d = out.data();
    qsizetype w = out.size();
    for (qsizetype r = oldEnd - 1; r >= from; --r) {
        const char c = d[r];
        const char* rep = c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : nullptr;
        if (!rep) {
            d[--w] = c;
            continue;
        }
        const qsizetype n = qsizetype(strlen(rep));
        w -= n;
        memcpy(d + w, rep, size_t(n));
    }
}

class Output {
public:
    explicit Output(const QString& path) : file_(path) {
        // A file that cannot be opened throws before anything is buffered.
        if (!file_.open(QIODevice::WriteOnly)) fail();
        buf_.reserve(kFlushAt + 4096);
    }
    void line(const char* text) {
        buf_.append(text);
        buf_.append("\r\n", 2);
        flushIfFull();
    }
    void openTag(QByteArrayView tag) {
        buf_.append('<');
        buf_.append(tag);
        buf_.append('>');
    }
    void closeTag(QByteArrayView tag) {
        buf_.append("</", 2);
        buf_.append(tag);
        buf_.append(">\r\n", 3);
        flushIfFull();
    }
    void text(const QString& value) {
        const qsizetype from = buf_.size();
        win1252::encodeAppend(value, buf_);
        appendEscaped(buf_, from);
    }
    void bytes(const QByteArray& value) {
        const qsizetype from = buf_.size();
        buf_.append(value);
        appendEscaped(buf_, from);
    }
    void raw(QByteArrayView bytes) { buf_.append(bytes); }
    void flushIfFull() {
        if (buf_.size() >= kFlushAt) flush();
    }
    void flush() {
        // A short write counts as a failure.
        if (!buf_.isEmpty() && file_.write(buf_) != buf_.size()) fail();
        buf_.clear();
    }
    void commit() {
        flush();
        if (!file_.commit()) fail();
    }

private:
    // The reason is read before cancelWriting, which drops the temporary file so the target keeps
    // its previous content.
    [[noreturn]] void fail() {
        const QString why = file_.errorString();
        file_.cancelWriting();
        throw Error(why);
    }
    QSaveFile file_;
    QByteArray buf_;
};

} // namespace

QString outputPath(const QString& folder, const QString& name) {
    // No separator is added after an existing slash or backslash, or to an empty folder.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + name;
    return folder + u'/' + name;
}

bool GeraXML(WriterContext& context, const QString& root, const RecordSet& set) {
    // contarec counts each row started, including the one where a stop is seen.
    context.contarec = 0;
    UserPort& port = context.port;
    if (port.stopRequested()) return false;

    // Tags are encoded once per field rather than once per cell.
    const QByteArray rootTag = win1252::encode(root);
    const QByteArray elemTag = "Elem" + rootTag;
    QList<QByteArray> tags;
    QList<bool> isDate;
    for (const Field& f : set.fields()) {
        tags << win1252::encode(f.tag());
        isDate << (f.type == FieldType::Date || f.type == FieldType::DateTime ||
                   f.type == FieldType::Timestamp);
    }

    try {
        Output out(outputPath(context.outputFolder, root + QStringLiteral(".xml")));
        out.line(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
        out.openTag(rootTag);
        out.raw("\r\n");
        const qsizetype rows = set.rowCount();
        const int columns = set.fieldCount();
        for (qsizetype r = 0; r < rows; ++r) {
            ++context.contarec;
            // Yields at rows 0, 512, 1024 and so on, while the stop flag is still checked on every
            // row and every cell.
            if (r % kYieldEveryRows == 0) port.yield();
            if (port.stopRequested()) {
                // Left as it stands: the run lists the file as not generated.
                out.commit();
                return false;
            }
            out.openTag(elemTag);
            out.raw("\r\n");
            for (int c = 0; c < columns; ++c) {
                if (port.stopRequested()) {
                    out.commit();
                    return false;
                }
                const Value& v = set.value(r, c);
                out.openTag(tags[c]);
                if (v.isNull()) {
                    // empty element
                } else if (isDate[c]) {
                    // Only the date part is written, even for timestamps; digits and dashes are
                    // plain ASCII.
                    out.raw(v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
                } else if (v.type() == Value::Type::Binary) {
                    // Binary bytes are written as they are, not re-encoded, and only escaped.
                    out.bytes(v.toBinary());
                } else {
                    out.text(v.toString());
                }
                out.closeTag(tags[c]);
            }
            out.closeTag(elemTag);
        }
        out.closeTag(rootTag);
        out.commit();
        return true;
    } catch (const std::exception& e) {
        // An Error gives its own message; any other exception gives its what() text in the local
        // 8-bit encoding.
        const QString why = dynamic_cast<const Error*>(&e) ? static_cast<const Error&>(e).message()
                                                           : QString::fromLocal8Bit(e.what());
        port.message(QStringLiteral("Erro"),
                     QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para ") + root +
                         QStringLiteral("!\rErro: ") + why +
                         QStringLiteral("\rArquivo será ignorado!"),
                     UserPort::Icon::Error);
        return false;
    }
}

} // namespace sigap
