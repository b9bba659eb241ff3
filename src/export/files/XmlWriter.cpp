/*
 * Writes a RecordSet as an XML file in the Windows-1252 code page, one element per row holding one
 * element per field. Output buffers the bytes and writes them through a SafeFile. The file becomes
 * visible only on commit and is dropped on discard, whether the run is stopped or fails. GeraXML
 * resets the context counters, checks for stop requests per row and per field, and reports any
 * failure through context.error and a message box.
 */
#include "export/files/XmlWriter.h"

#include "data/Error.h"
#include "data/SafeFile.h"
#include "data/Win1252.h"

#include <cstdio>
#include <memory>

namespace sigap {
namespace {

// The stop button is seen only when the window gets to run.
constexpr qint64 kYieldEveryRows = 512;

// Streams bytes to the file through a fixed buffer. Every piece appended is
// small (a tag, or a value of at most its field's size), so one check of the
// room left per piece is enough.
class Output {
public:
    // Output holds its 128 KiB buffer inline, which is why GeraXML creates it with make_unique.
    explicit Output(const QString& path) : file_(path) {}
    void raw(const char* bytes, qsizetype n) {
        room(n);
        memcpy(buf_ + used_, bytes, size_t(n));
        used_ += n;
    }
    void raw(QByteArrayView bytes) { raw(bytes.data(), bytes.size()); }
    void line(QByteArrayView text) {
        raw(text);
        raw("\r\n", 2);
    }
    void openTag(QByteArrayView tag) {
        room(tag.size() + 2);
        buf_[used_++] = '<';
        memcpy(buf_ + used_, tag.data(), size_t(tag.size()));
        used_ += tag.size();
        buf_[used_++] = '>';
    }
    void closeTag(QByteArrayView tag) {
        room(tag.size() + 5);
        buf_[used_++] = '<';
        buf_[used_++] = '/';
        memcpy(buf_ + used_, tag.data(), size_t(tag.size()));
        used_ += tag.size();
        memcpy(buf_ + used_, ">\r\n", 3);
        used_ += 3;
    }
    // Element content: code page bytes, with the three characters that would
    // break the markup escaped, a line break or tab made a space (a file's
    // lines end only with its elements) and the control characters XML 1.0
    // does not allow dropped, as are the bytes the code page leaves undefined
    // (the generators clean texts already; codes may come raw).
    void text(QStringView value) {
        // Five bytes per UTF-16 unit is the worst case, as when every character is "&". Every
        // other character takes one byte or none.
        room(value.size() * 5);
        char* d = buf_ + used_;
        const QChar* s = value.data();
        const qsizetype n = value.size();
        for (qsizetype i = 0; i < n; ++i) {
            char16_t c = s[i].unicode();
            if (c >= 0x80) {
                // A surrogate pair is consumed as a single character, so its low half is skipped.
                if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) ++i;
                if (win1252::undefinedByte(c)) continue;
                const int b = win1252::byteFor(c);
                *d++ = b < 0 ? '?' : char(b);
                continue;
            }
            d = escaped(d, char(c));
        }
        used_ = d - buf_;
    }
    void bytes(const QByteArray& value) {
        room(value.size() * 5);
        char* d = buf_ + used_;
        for (char c : value)
            if (!win1252::undefinedByte(uchar(c))) d = escaped(d, c);
        used_ = d - buf_;
    }
    void number(qint64 v) {
        char tmp[24];
        // snprintf returns the length without the terminator; an int64 takes at most 20
        // characters, which fits in tmp.
        const int n = std::snprintf(tmp, sizeof tmp, "%lld", static_cast<long long>(v));
        raw(tmp, n);
    }
    // yyyy-mm-dd
    void date(QDate d) {
        room(10);
        char* p = buf_ + used_;
        int y = d.year();
        // The year is written as its last four digits, zero-padded from the right, and month and
        // day as two digits each, so 5 March 2024 gives "2024-03-05".
        for (int i = 3; i >= 0; --i, y /= 10)
            p[i] = char('0' + y % 10);
        p[4] = '-';
        p[5] = char('0' + d.month() / 10);
        p[6] = char('0' + d.month() % 10);
        p[7] = '-';
        p[8] = char('0' + d.day() / 10);
        p[9] = char('0' + d.day() % 10);
        used_ += 10;
    }
    void commit() {
        flush();
        file_.commit();
    }
    // A stopped file is dropped whole: the previous one stays.
    void discard() { file_.discard(); }

private:
    static char* escaped(char* d, char c) {
        switch (c) {
        case '\t':
        case '\n':
        case '\r':
            *d = ' ';
            return d + 1;
        case '<':
            memcpy(d, "&lt;", 4);
            return d + 4;
        case '>':
            memcpy(d, "&gt;", 4);
            return d + 4;
        case '&':
            memcpy(d, "&amp;", 5);
            return d + 5;
        default:
            if (uchar(c) < 0x20) return d;
            *d = c;
            return d + 1;
        }
    }
    void room(qsizetype n) {
        // After a flush the whole buffer is free, so only a single piece larger than the buffer
        // fails. In that case the file is discarded before the throw, and GeraXML's handler
        // reports the error.
        if (used_ + n <= kSize) return;
        flush();
        if (n > kSize) {
            file_.discard();
            throw Error(QStringLiteral("valor longo demais"));
        }
    }
    void flush() {
        const qsizetype n = used_;
        used_ = 0;
        // used_ is reset before the write, so a write that throws leaves no stale bytes behind.
        file_.write(QByteArrayView(buf_, n));
    }

    static constexpr qsizetype kSize = 1 << 17;
    SafeFile file_;
    char buf_[kSize];
    qsizetype used_ = 0;
};

} // namespace

QString outputPath(const QString& folder, const QString& name) {
    // An empty folder gives the bare name, and a folder already ending in "/" or "\" is not given
    // a second separator. For example, "out" and "Credor.xml" give "out/Credor.xml".
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + name;
    return folder + u'/' + name;
}

// GeraXML returns true only after a commit. It returns false when a stop is requested before or
// during the writing, or when an exception is caught, and in those cases no new file replaces the
// old one.
bool GeraXML(WriterContext& context, const QString& root, const RecordSet& set) {
    context.contarec = 0;
    context.error.clear();
    UserPort& port = context.port;
    if (port.stopRequested()) return false;

    const QByteArray rootTag = win1252::encode(root);
    // Each row is wrapped in "Elem" followed by the root tag, so root "Credor" gives rows of
    // "ElemCredor".
    const QByteArray elemTag = "Elem" + rootTag;
    QList<QByteArray> tags;
    QList<bool> isDate;
    for (const Field& f : set.fields()) {
        tags << win1252::encode(f.tag());
        // Tags and date flags are computed once per field, so the row loop does no per-cell
        // encoding of tag names or type tests.
        isDate << (f.type == FieldType::Date || f.type == FieldType::DateTime ||
                   f.type == FieldType::Timestamp);
    }

    try {
        auto out = std::make_unique<Output>(
            outputPath(context.outputFolder, root + QStringLiteral(".xml")));
        out->line(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
        out->openTag(rootTag);
        out->raw("\r\n", 2);
        const qsizetype rows = set.rowCount();
        const int columns = set.fieldCount();
        for (qsizetype r = 0; r < rows; ++r) {
            ++context.contarec;
            // Yielding begins at row 0 and then repeats every 512 rows. Stop requests are checked
            // on every row and every field, so a stop is honoured as soon as the window has run.
            if (r % kYieldEveryRows == 0) port.yield();
            if (port.stopRequested()) {
                out->discard();
                return false;
            }
            out->openTag(elemTag);
            out->raw("\r\n", 2);
            for (int c = 0; c < columns; ++c) {
                if (port.stopRequested()) {
                    out->discard();
                    return false;
                }
                const Value& v = set.value(r, c);
                out->openTag(tags[c]);
                // A null value gives an empty element, written as an open tag followed directly by
                // a close tag.
                if (v.isNull()) {
                    // empty element
                } else if (isDate[c]) {
                    out->date(v.toDate());
                } else if (const QString* t = v.textIf()) {
                    out->text(*t);
                } else if (v.type() == Value::Type::Integer) {
                    out->number(v.toInt());
                } else if (v.type() == Value::Type::Binary) {
                    out->bytes(v.toBinary());
                } else {
                    out->text(v.toString());
                }
                out->closeTag(tags[c]);
            }
            out->closeTag(elemTag);
        }
        out->closeTag(rootTag);
        out->commit();
        return true;
    } catch (const std::exception& e) {
        // An Error supplies its own message, while any other exception supplies its what() text
        // read in the local 8-bit encoding.
        const QString why = dynamic_cast<const Error*>(&e) ? static_cast<const Error&>(e).message()
                                                           : QString::fromLocal8Bit(e.what());
        context.error = why;
        // The message text uses "\r" as its line break between the three lines.
        port.message(QStringLiteral("Erro"),
                     QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para ") + root +
                         QStringLiteral("!\rErro: ") + why +
                         QStringLiteral("\rArquivo será ignorado!"),
                     UserPort::Icon::Error);
        return false;
    }
}

} // namespace sigap
