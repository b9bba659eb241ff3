/*
 * Reads and writes record sets as XML data packets. A DATAPACKET root holds METADATA/FIELDS, with
 * one FIELD per column, and ROWDATA, with one ROW per record and each non-null value as an
 * attribute. Writing goes through writePacket, which streams chunks either into one array
 * (serialize) or into a SafeFile committed at the end (save). Reading first decodes the bytes to
 * text as UTF-8 or the single-byte code page. It then tries the fast scanPlain scanner, and if
 * that gives up, reparses the whole text with QXmlStreamReader. Both feed PacketBuilder, which
 * checks the packet's shape, maps attributes to fields and converts only the wanted columns.
 */
#include "data/DataPacket.h"

#include "data/Error.h"
#include "data/SafeFile.h"
#include "data/Win1252.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace sigap::datapacket {
namespace {

// One written form per FieldType. Currency and Float share "r8" and are told apart only by the
// "Money" SUBTYPE.
struct TypeName {
    FieldType type;
    const char* fieldtype;
    const char* subtype; // nullptr: none
};

// How each of our types is written; the reader also takes the engine's other names.
constexpr TypeName kWritten[] = {
    {FieldType::Text, "string", nullptr},
    {FieldType::Integer, "i4", nullptr},
    {FieldType::Date, "date", nullptr},
    {FieldType::DateTime, "dateTime", nullptr},
    {FieldType::Timestamp, "SQLdateTime", nullptr},
    {FieldType::Time, "time", nullptr},
    {FieldType::Currency, "r8", "Money"},
    {FieldType::Float, "r8", nullptr},
    {FieldType::Boolean, "boolean", nullptr},
    {FieldType::Bytes, "bin.hex", "Binary"},
};

// Every integer width, signed or unsigned, becomes Integer. An unknown fieldtype falls back to
// Text, so its values are kept as written rather than rejected. The fieldtype is trimmed but
// matched case-sensitively; only the "Money" subtype ignores case.
FieldType typeFromFile(const QString& fieldtype, const QString& subtype) {
    const QString t = fieldtype.trimmed();
    if (t == QLatin1String("string") || t == QLatin1String("string.uni")) return FieldType::Text;
    if (QStringList{"i1", "i2", "i4", "i8", "ui1", "ui2", "ui4", "ui8"}.contains(t))
        return FieldType::Integer;
    if (t == QLatin1String("r8"))
        return subtype.compare(QLatin1String("Money"), Qt::CaseInsensitive) == 0
                   ? FieldType::Currency
                   : FieldType::Float;
    if (t == QLatin1String("fixed") || t == QLatin1String("fixedFMT")) return FieldType::Currency;
    if (t == QLatin1String("date")) return FieldType::Date;
    if (t == QLatin1String("time")) return FieldType::Time;
    if (t == QLatin1String("dateTime")) return FieldType::DateTime;
    if (t == QLatin1String("SQLdateTime")) return FieldType::Timestamp;
    if (t == QLatin1String("boolean")) return FieldType::Boolean;
    if (t == QLatin1String("bin.hex")) return FieldType::Bytes;
    return FieldType::Text; // anything else is kept as its text
}

// A code point XML 1.0 can carry, even as a character reference.
bool xmlChar(char32_t c) {
    // XML 1.0's Char ranges: surrogate code points, U+FFFE and U+FFFF fall outside them.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// XML attribute text; non-ASCII as character references, so the file reads the
// same whatever encoding a reader assumes. What XML 1.0 cannot carry (control
// characters, a lone surrogate) is dropped: the file must stay readable.
void appendAttr(QByteArray& out, QStringView value) {
    // Most values are plain ASCII without markup: copied in one go.
    const bool plain = std::all_of(value.begin(), value.end(), [](QChar ch) {
        const char16_t c = ch.unicode();
        return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"';
    });
    // The fast path excludes the four characters that need escaping and every control character,
    // so its output is byte-for-byte what the loop below would produce.
    if (plain) {
        // Grows the array once and stores each UTF-16 unit as one byte; this is exact because
        // every unit was checked to be below 0x80.
        const qsizetype at = out.size();
        out.resize(at + value.size());
        char* dst = out.data() + at;
        for (QChar ch : value)
            *dst++ = char(ch.unicode());
        return;
    }
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = value[i].unicode();
        // A valid surrogate pair is joined into one code point and written as one reference, so
        // U+1F600 becomes "&#128512;". A lone surrogate keeps its surrogate value, which xmlChar
        // rejects, so it is dropped.
        if (QChar::isHighSurrogate(c) && i + 1 < n && value[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), value[++i].unicode());
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // CR, LF and tab are written as references because an XML reader turns literal whitespace
        // in an attribute into spaces, while references survive.
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            // Printable ASCII is copied as is, and other ASCII controls fail xmlChar and vanish.
            // Everything from 0x80 up is written as a decimal reference, so "é" becomes "&#233;".
            if (c >= 0x20 && c < 0x80)
                out += char(c);
            else if (xmlChar(c))
                out += "&#" + QByteArray::number(uint(c)) + ';';
        }
    }
}

// The text is stripped of trailing zeros and then of a bare point, so "12.5000" becomes "12.5" and
// "3.0000" becomes "3".
QString trimmedAmount(Amount a) {
    QString s = a.toString(4);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

// Writes the last width decimal digits, zero-padded, from right to left: (7, 2) gives "07" and
// (123, 4) gives "0123". width must not exceed the 8-character buffer.
void appendDigits(QString& s, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = char('0' + value % 10);
    s.append(QLatin1StringView(digits, width));
}

// "yyyyMMdd"; written digit by digit, the date formatter being slow for the
// rows of a big set.
QString fileDate(QDate d) {
    // Values that do not fit the four-digit year go through QDate's formatter instead.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyyMMdd"));
    QString s;
    s.reserve(8);
    appendDigits(s, d.year(), 4);
    appendDigits(s, d.month(), 2);
    appendDigits(s, d.day(), 2);
    return s;
}

// "hh:mm:ss" and the milliseconds in three digits.
QString fileTime(QTime t) {
    if (!t.isValid())
        return t.toString(QStringLiteral("hh:mm:ss")) +
               QString::number(t.msec()).rightJustified(3, u'0');
    QString s;
    s.reserve(11);
    appendDigits(s, t.hour(), 2);
    s += u':';
    appendDigits(s, t.minute(), 2);
    s += u':';
    appendDigits(s, t.second(), 2);
    // The milliseconds follow the seconds with no separator, so 13:05:09.042 becomes
    // "13:05:09042"; parseFileTime reads this back because its separator is optional.
    appendDigits(s, t.msec(), 3);
    return s;
}

// The form is chosen by the field's declared type, not by what the Value holds. DateTime and
// Timestamp share one form: the date, a "T", then the time as fileTime writes it.
QString formatValue(const Field& f, const Value& v) {
    switch (f.type) {
    case FieldType::Date:
        return fileDate(v.toDate());
    case FieldType::DateTime:
    case FieldType::Timestamp: {
        const QDateTime dt = v.toDateTime();
        return fileDate(dt.date()) + u'T' + fileTime(dt.time());
    }
    case FieldType::Time:
        return fileTime(v.toTime());
    case FieldType::Currency:
        return trimmedAmount(v.toAmount());
    case FieldType::Float:
        // 17 significant digits, so the double reads back to the same value.
        return QString::number(v.toDouble(), 'g', 17);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Bytes:
        // Upper-case hex, two digits per byte.
        return QString::fromLatin1(v.toBinary().toHex().toUpper());
    case FieldType::Integer:
    case FieldType::Text:
        return v.toString();
    }
    return v.toString();
}

// Decimal text, possibly with an exponent ("1.5E+03"), read exactly.
std::optional<Amount> parseDecimal(QString text) {
    text = text.trimmed();
    qsizetype e = text.indexOf(u'e');
    if (e < 0) e = text.indexOf(u'E');
    // Without an exponent, the trimmed text goes to Amount::parse unchanged.
    if (e < 0) return Amount::parse(text);
    bool ok = false;
    const int exponent = text.mid(e + 1).toInt(&ok);
    // Exponents beyond ±30 are refused, which bounds the zeros padded in below.
    if (!ok || exponent > 30 || exponent < -30) return std::nullopt;
    QString mantissa = text.left(e);
    const bool negative = mantissa.startsWith(u'-');
    if (negative || mantissa.startsWith(u'+')) mantissa.remove(0, 1);
    qsizetype point = mantissa.indexOf(u'.');
    if (point < 0)
        point = mantissa.size();
    else
        mantissa.remove(point, 1);
    // The point is moved by shifting its index and padding with zeros, never through a double, so
    // the digits stay exact. "2.5e-2" gives mantissa "25" and point -1, is padded to "0025" with
    // point 1, and becomes "0.025"; "1.5E3" becomes "1500.".
    point += exponent;
    if (point <= 0) {
        mantissa.prepend(QString(-point + 1, u'0'));
        point = 1;
    }
    if (point > mantissa.size()) mantissa.append(QString(point - mantissa.size(), u'0'));
    mantissa.insert(point, u'.');
    return Amount::parse((negative ? QStringLiteral("-") : QString()) + mantissa);
}

// Tries the first 8 characters as yyyyMMdd, the form written here, and then the first 10 as
// yyyy-MM-dd. Anything after them, such as a time, is ignored.
QDate parseFileDate(const QString& t) {
    QDate d = QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QTime parseFileTime(QString t) {
    // hh:nn:ss followed by optional milliseconds, with or without a separator
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2}):(\d{2}):(\d{2})[.,]?(\d{0,3}))"));
    // The pattern is anchored only at the start, so trailing text is ignored.
    const auto m = re.match(t);
    if (!m.hasMatch()) return {};
    // Milliseconds are padded on the right, so ".5" means 500 and ".05" means 50. Out-of-range
    // parts give an invalid QTime, which the callers reject.
    const int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, u'0').toInt();
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
}

Value parseValue(const Field& f, const QString& text) {
    // Each conversion failure throws the same message, naming the text and the field.
    auto bad = [&]() -> Error {
        return Error(QStringLiteral("valor '%1' inválido para o campo %2").arg(text, f.name));
    };
    switch (f.type) {
    case FieldType::Text:
        return RecordSet::convert(f, text);
    case FieldType::Integer: {
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok) throw bad();
        return v;
    }
    case FieldType::Currency: {
        const auto a = parseDecimal(text);
        if (!a) throw bad();
        return *a;
    }
    case FieldType::Float: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok) throw bad();
        return v;
    }
    case FieldType::Date: {
        const QDate d = parseFileDate(text.trimmed());
        if (!d.isValid()) throw bad();
        return d;
    }
    case FieldType::DateTime:
    case FieldType::Timestamp: {
        const QString t = text.trimmed();
        const QDate d = parseFileDate(t);
        if (!d.isValid()) throw bad();
        qsizetype sep = t.indexOf(u'T');
        // The time starts after whichever comes first, a "T" or a space. With neither, the value
        // is midnight of the date.
        if (const qsizetype space = t.indexOf(u' '); space >= 0 && (sep < 0 || space < sep))
            sep = space;
        QTime time(0, 0);
        if (sep >= 0) {
            time = parseFileTime(t.mid(sep + 1));
            if (!time.isValid()) throw bad();
        }
        return QDateTime(d, time);
    }
    case FieldType::Time: {
        const QTime t = parseFileTime(text.trimmed());
        if (!t.isValid()) throw bad();
        return t;
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("1")) return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("0")) return false;
        throw bad();
    }
    // Bytes is the one case that never throws here.
    case FieldType::Bytes: {
        const QByteArray b = QByteArray::fromHex(text.toLatin1());
        return Value::binary(b);
    }
    }
    return text;
}

// The encoding the declaration names, upper case; empty when none.
QString declaredEncoding(QByteArrayView head) {
    // Only the first 200 bytes are examined. They are read as Latin-1, which maps each byte to one
    // character, so the ASCII declaration is found whatever the file's real encoding is.
    static const QRegularExpression declared(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    const auto m =
        declared.match(QString::fromLatin1(head.first(qMin<qsizetype>(200, head.size()))));
    // Upper-cased, so "utf-8" and "UTF-8" compare alike.
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// The engine writes either UTF-8 or its single-byte code page, the latter with
// or without saying so; decide before the XML reader sees the bytes. Read in
// pieces, so that a big file's bytes are never all held beside their text.
// Throws sigap::Error for text outside a declared UTF-8, and for a device that
// cannot be read (its error() then says so).
QString decodeDocument(QIODevice& d) {
    // 1 MiB pieces.
    constexpr qint64 kPiece = 1 << 20;
    QByteArray piece;
    const auto read = [&] {
        piece.resize(kPiece);
        const qint64 n = d.read(piece.data(), kPiece);
        if (n < 0) throw Error(d.errorString());
        piece.resize(n);
        return n > 0;
    };
    QString text;
    // One character per byte is the most UTF-8 can decode to.
    text.reserve(d.size());
    // peek() leaves the bytes in the device, so the reads below still start at the beginning.
    const QByteArray head = d.peek(200);
    const QString enc = declaredEncoding(head);
    const bool bom = head.startsWith("\xEF\xBB\xBF");
    // A BOM, no declaration at all, or a declared UTF-8 all lead to a UTF-8 attempt.
    if (bom || enc.isEmpty() || enc == QLatin1String("UTF-8") || enc == QLatin1String("UTF8")) {
        if (bom) d.skip(3);
        QStringDecoder utf8(QStringDecoder::Utf8);
        while (read())
            text += utf8.decode(piece);
        if (bom || !utf8.hasError()) return text;
        // A file that declares UTF-8 and contains invalid sequences is an error. An undeclared one
        // is reread from the start as the single-byte code page below.
        if (!enc.isEmpty()) throw Error(QStringLiteral("texto fora da codificação UTF-8"));
        text.clear();
        if (!d.seek(0)) throw Error(d.errorString());
    }
    // Every other declared encoding reaches this point directly, without its name being checked
    // further.
    while (read())
        text += win1252::decode(piece);
    return text;
}

} // namespace

namespace {

// Streams the packet through flush(), called whenever the buffer grows large,
// so a big record set is not held twice in memory.
template <typename Flush> void writePacket(const RecordSet& set, Flush&& flush) {
    // Chunks are cut at 64 KiB, but only after a complete ROW.
    constexpr qsizetype kChunk = 1 << 16;
    QByteArray out;
    // One buffer for every chunk: emptied, never given back and regrown.
    out.reserve(kChunk + 4096);
    out += R"(<?xml version="1.0" standalone="yes"?>)";
    out += "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (const Field& f : set.fields()) {
        // A type missing from kWritten would fall back to the first entry.
        const TypeName* tn = &kWritten[0];
        for (const TypeName& t : kWritten)
            if (t.type == f.type) {
                tn = &t;
                break;
            }
        out += "<FIELD attrname=\"";
        appendAttr(out, f.name);
        out += "\" fieldtype=\"";
        out += tn->fieldtype;
        out += '"';
        if (f.required) out += " required=\"true\"";
        if (tn->subtype) out += QByteArray(" SUBTYPE=\"") + tn->subtype + '"';
        // WIDTH is written only for Text and Bytes with a positive size.
        if ((f.type == FieldType::Text || f.type == FieldType::Bytes) && f.size > 0)
            out += " WIDTH=\"" + QByteArray::number(f.size) + '"';
        out += "/>";
    }
    out += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    // ' NAME="' of each field, escaped once.
    QList<QByteArray> attrStart;
    for (const Field& f : set.fields()) {
        QByteArray a(1, ' ');
        appendAttr(a, f.name);
        attrStart << a + "=\"";
    }
    for (qsizetype r = 0; r < set.rowCount(); ++r) {
        out += "<ROW RowState=\"4\"";
        for (int c = 0; c < set.fieldCount(); ++c) {
            const Value& v = set.value(r, c);
            // A null value is written by leaving its attribute out; the reader then never sets
            // that cell.
            if (v.isNull()) continue;
            out += attrStart[c];
            const Field& f = set.fields()[c];
            // Text held as text is escaped straight from the stored string, without the copy
            // formatValue would make.
            if (const QString* text = v.textIf(); text && f.type == FieldType::Text)
                appendAttr(out, *text);
            else
                appendAttr(out, formatValue(f, v));
            out += '"';
        }
        out += "/>";
        // A single row longer than kChunk is flushed whole; the buffer only grows past its
        // reserve.
        if (out.size() >= kChunk) {
            flush(out);
            out.resize(0);
        }
    }
    out += "</ROWDATA></DATAPACKET>";
    // The last flush always happens, so an empty set still yields one complete document.
    flush(out);
}

} // namespace

QByteArray serialize(const RecordSet& set) {
    QByteArray all;
    writePacket(set, [&](const QByteArray& chunk) { all += chunk; });
    return all;
}

// commit() is reached only after the whole packet has been written; a throw from writePacket skips
// it.
void save(const RecordSet& set, const QString& path) {
    SafeFile f(path);
    writePacket(set, [&](const QByteArray& chunk) { f.write(chunk); });
    f.commit();
}

// Reads the whole file into memory and converts every column, unlike loadColumns.
RecordSet load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    return parse(f.readAll(), path);
}

// An empty field list means every field is read.
RecordSet parse(const QByteArray& bytes, const QString& nameForErrors) {
    return parse(bytes, nameForErrors, {});
}

namespace {

// An attribute as a reader found it: its text either still as written in the
// document (character references and all) or already decoded.
struct RawAttr {
    // scanPlain passes views into the document text, and the general reader passes views into its
    // attributes. Either way they are valid only for the start() call that receives them.
    QStringView name;
    QStringView text;
    bool decoded;
};

// Builds the record set from the elements of a packet, whichever reader
// found them; only the wanted fields' values are converted.
class PacketBuilder {
public:
    // Holds nameForErrors and only by reference, so the builder must not outlive them.
    PacketBuilder(const QString& nameForErrors, const QStringList& only)
        : nameForErrors_(nameForErrors), only_(only) {}

    // Returns rather than throws, so callers write "throw fail(...)" and the throw is visible at
    // the call site.
    Error fail(const QString& why) const {
        return Error(QStringLiteral("Arquivo %1 inválido: %2").arg(nameForErrors_, why));
    }

    // Unknown element names, METADATA and PARAMS among them, are ignored. Order is checked only in
    // field() and row().
    void start(QStringView name, const QList<RawAttr>& attrs) {
        if (name == QLatin1String("DATAPACKET")) {
            sawPacket_ = true;
        } else if (name == QLatin1String("FIELDS")) {
            sawFields_ = true;
        } else if (name == QLatin1String("FIELD")) {
            field(attrs);
        } else if (name == QLatin1String("ROWDATA")) {
            sawRowData_ = true;
        } else if (name == QLatin1String("ROW")) {
            row(attrs);
        }
    }
    void end(QStringView name) {
        if (name == QLatin1String("DATAPACKET")) closed_ = true;
    }
    // ROWDATA is not required, so a packet with fields and no rows gives an empty set. The set is
    // moved out, so finish() is meant to be called once.
    RecordSet finish() {
        if (!sawPacket_ || !sawFields_ || !closed_)
            throw fail(QStringLiteral("não é um pacote de dados completo"));
        return std::move(set_);
    }

private:
    static QString text(const RawAttr& a);
    // Takes the first attribute whose name matches exactly, case included. A missing attribute
    // yields an empty string, which becomes type Text, size 0 and not required.
    static QString value(const QList<RawAttr>& attrs, const char* name) {
        for (const RawAttr& a : attrs)
            if (a.name == QLatin1String(name)) return text(a);
        return {};
    }

    void field(const QList<RawAttr>& attrs) {
        if (sawRowData_) throw fail(QStringLiteral("campo depois dos registros"));
        Field f;
        f.name = value(attrs, "attrname");
        if (f.name.isEmpty()) throw fail(QStringLiteral("campo sem nome"));
        f.type = typeFromFile(value(attrs, "fieldtype"), value(attrs, "SUBTYPE"));
        f.size = value(attrs, "WIDTH").toInt();
        f.required =
            value(attrs, "required").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        // The duplicate check ignores case and covers every FIELD, including unwanted ones.
        for (const QString& seen : fileNames_)
            if (seen.compare(f.name, Qt::CaseInsensitive) == 0)
                throw fail(QStringLiteral("Campo '%1' duplicado").arg(f.name));
        // A field nobody reads takes no room in the rows.
        const bool wanted = only_.isEmpty() || only_.contains(f.name, Qt::CaseInsensitive);
        // column_ and fileNames_ grow together, so index k of a file field finds its set column.
        // With only = {"B"} and fields A, B, column_ becomes {-1, 0}.
        column_ << (wanted ? set_.fieldCount() : -1);
        fileNames_ << f.name;
        if (!wanted) return;
        // addField's errors are rewrapped with the file's name.
        try {
            set_.addField(f);
        } catch (const Error& e) {
            throw fail(e.message());
        }
    }

    void row(const QList<RawAttr>& attrs) {
        if (!sawRowData_) throw fail(QStringLiteral("registro fora de ROWDATA"));
        // The record is appended before its attributes are read, so a ROW without attributes still
        // counts as a record.
        const qsizetype r = set_.appendRow();
        for (const RawAttr& a : attrs) {
            // RowState is skipped whatever its value.
            if (a.name == QLatin1String("RowState")) continue;
            int k = -1;
            // The exact match is tried first; the case-insensitive pass then accepts an attribute
            // whose case differs from its FIELD's.
            for (int i = 0; i < fileNames_.size() && k < 0; ++i)
                if (fileNames_[i] == a.name) k = i;
            for (int i = 0; i < fileNames_.size() && k < 0; ++i)
                if (QStringView(fileNames_[i]).compare(a.name, Qt::CaseInsensitive) == 0) k = i;
            // An attribute naming no declared field rejects the whole file, even when only some
            // columns are wanted.
            if (k < 0) throw fail(QStringLiteral("atributo '%1' sem campo").arg(a.name.toString()));
            const int c = column_[k];
            // A field outside only_ is matched but its text is never converted.
            if (c < 0) continue;
            try {
                set_.setValue(r, c, parseValue(set_.fields()[c], text(a)));
            } catch (const Error& e) {
                throw fail(e.message());
            }
        }
    }

    const QString& nameForErrors_;
    const QStringList& only_;
    RecordSet set_;
    bool sawPacket_ = false, sawFields_ = false, sawRowData_ = false, closed_ = false;
    QList<QString> fileNames_; // attrname per field, as written
    QList<int> column_;        // per field: its column in the set, -1 when not read
};

// The character a reference names ("#233", "#xE9", "amp"...), 0 when it is
// not one XML 1.0 allows.
char32_t reference(QStringView ref) {
    if (ref == QLatin1String("amp")) return '&';
    if (ref == QLatin1String("lt")) return '<';
    if (ref == QLatin1String("gt")) return '>';
    if (ref == QLatin1String("quot")) return '"';
    if (ref == QLatin1String("apos")) return '\'';
    if (ref.size() < 2 || ref[0] != u'#') return 0;
    bool ok = false;
    const uint c = ref[1] == u'x' ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
    if (!ok || ref.mid(ref[1] == u'x' ? 2 : 1).startsWith(u'+')) return 0;
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    return allowed ? char32_t(c) : 0;
}

QString PacketBuilder::text(const RawAttr& a) {
    // Text is copied as is when the reader already decoded it or when it holds no reference.
    if (a.decoded || !a.text.contains(u'&')) return a.text.toString();
    QString out;
    out.reserve(a.text.size());
    // Only scanPlain creates undecoded attributes, and it has already checked that each "&" starts
    // a valid reference ending in ";". So semi is always found here and reference() never returns
    // 0.
    for (qsizetype i = 0; i < a.text.size(); ++i) {
        if (a.text[i] != u'&') {
            out += a.text[i];
            continue;
        }
        const qsizetype semi = a.text.indexOf(u';', i);
        const char32_t c = reference(a.text.mid(i + 1, semi - i - 1));
        // fromUcs4 writes a surrogate pair for code points above U+FFFF.
        out += QString::fromUcs4(&c, 1);
        i = semi;
    }
    return out;
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// An ASCII subset of XML name characters; a name with other letters fails here and sends the
// document to the general reader.
bool isNameChar(QChar c, bool first) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':') return true;
    return !first && ((u >= '0' && u <= '9') || u == '-' || u == '.');
}

// The packets this program writes, and the simple ones of the host's engine,
// read without a general XML reader: elements, attributes and character
// references only. Anything else (comments, text, a construct it does not
// know, a fault) returns false, and the general reader takes the whole
// document, with its own messages.
bool scanPlain(QStringView doc, PacketBuilder& builder) {
    qsizetype p = 0;
    const qsizetype n = doc.size();
    // A declaration is recognised only as "<?xml" followed by whitespace, and it must state
    // version 1.0 in either quote style. Its encoding was already handled before the text got
    // here.
    if (doc.startsWith(QLatin1String("<?xml")) && n > 5 && isSpace(doc[5])) {
        p = doc.indexOf(QLatin1String("?>"));
        if (p < 0) return false;
        const QStringView declaration = doc.left(p);
        if (!declaration.contains(QLatin1String("version=\"1.0\"")) &&
            !declaration.contains(QLatin1String("version='1.0'")))
            return false;
        p += 2;
    }
    // Advances p past a name and reports success; when no name starts at p, it returns false
    // without moving.
    const auto name = [&](QStringView& out) {
        const qsizetype from = p;
        if (p >= n || !isNameChar(doc[p], true)) return false;
        while (p < n && isNameChar(doc[p], false))
            ++p;
        out = doc.mid(from, p - from);
        return true;
    };
    // Reports whether any space was skipped, which is how whitespace between attributes is
    // enforced.
    const auto skipSpace = [&] {
        const qsizetype from = p;
        while (p < n && isSpace(doc[p]))
            ++p;
        return p > from;
    };
    // The names of open elements; an end tag must match the innermost one.
    QList<QStringView> open;
    QList<RawAttr> attrs;
    bool rootDone = false;
    for (;;) {
        skipSpace();
        if (p >= n) break;
        // Text between tags gives up here. So do comments, processing instructions, CDATA and a
        // doctype: for "<!--", name() fails on "!".
        if (doc[p] != u'<' || p + 1 >= n) return false;
        if (doc[p + 1] == u'/') {
            p += 2;
            QStringView tag;
            if (!name(tag)) return false;
            skipSpace();
            if (p >= n || doc[p] != u'>' || open.isEmpty() || open.last() != tag) return false;
            ++p;
            open.removeLast();
            builder.end(tag);
            // Once the stack empties, the root is done, and the check below then refuses a second
            // root element.
            rootDone = open.isEmpty();
            continue;
        }
        ++p;
        QStringView tag;
        if (rootDone || !name(tag)) return false;
        attrs.clear();
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (p >= n) return false;
            if (doc[p] == u'>') {
                ++p;
                break;
            }
            if (doc[p] == u'/') {
                if (p + 1 >= n || doc[p + 1] != u'>') return false;
                p += 2;
                empty = true;
                break;
            }
            QStringView attr;
            // Each attribute must follow whitespace, so <ROW a="1"b="2"> gives up.
            if (!spaced || !name(attr)) return false;
            skipSpace();
            if (p >= n || doc[p] != u'=') return false;
            ++p;
            skipSpace();
            if (p >= n || (doc[p] != u'"' && doc[p] != u'\'')) return false;
            const QChar quote = doc[p++];
            const qsizetype from = p;
            while (p < n && doc[p] != quote) {
                const char16_t c = doc[p].unicode();
                // Whitespace to normalise, markup, surrogates and characters
                // XML does not allow are the general reader's.
                if (c < 0x20 || c == '<' || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE)
                    return false;
                // The reference is checked but left encoded; the scan jumps to its ";" and
                // PacketBuilder::text decodes it later. The 10-character bound limits the search,
                // and the longest allowed reference, "#1114111", still fits.
                if (c == '&') {
                    const qsizetype semi = doc.indexOf(u';', p);
                    if (semi < 0 || semi - p > 10 || reference(doc.mid(p + 1, semi - p - 1)) == 0)
                        return false;
                    p = semi;
                }
                ++p;
            }
            if (p >= n) return false;
            // Repeated attributes on one element give up, leaving the general reader to report
            // them.
            for (const RawAttr& a : attrs)
                if (a.name == attr) return false;
            attrs.append({attr, doc.mid(from, p - from), false});
            ++p;
        }
        // A self-closing element gets start() and end() at once and is never pushed.
        builder.start(tag, attrs);
        if (empty) {
            builder.end(tag);
            rootDone = open.isEmpty();
        } else {
            open.append(tag);
        }
    }
    // False when elements are still open at the end, or when there was no root at all, as with
    // empty text.
    return rootDone;
}

// The document's text; an encoding fault is the file's, named by it.
QString decoded(QIODevice& d, const QString& nameForErrors, const QStringList& only) {
    try {
        return decodeDocument(d);
    } catch (const Error& e) {
        throw PacketBuilder(nameForErrors, only).fail(e.message());
    }
}

RecordSet parseText(const QString& text, const QString& nameForErrors, const QStringList& only) {
    {
        // The plain builder lives only in this block, so a failed scan's partial set is dropped
        // and the general reader starts fresh. A scan that succeeds but yields an incomplete
        // packet throws from finish() without trying the general reader.
        PacketBuilder plain(nameForErrors, only);
        if (scanPlain(text, plain)) return plain.finish();
    }

    PacketBuilder builder(nameForErrors, only);
    QXmlStreamReader xml(text);
    QList<RawAttr> attrs;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // End elements are passed on before the filter below, which keeps only start elements.
        if (token == QXmlStreamReader::EndElement) builder.end(xml.name());
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes found = xml.attributes();
        attrs.clear();
        for (const QXmlStreamAttribute& a : found)
            attrs.append({a.name(), a.value(), true});
        builder.start(xml.name(), attrs);
    }
    // Builder errors were already thrown from start(); this reports only the reader's own errors,
    // with their position.
    if (xml.hasError())
        throw builder.fail(QStringLiteral("%1 (linha %2, coluna %3)")
                               .arg(xml.errorString())
                               .arg(xml.lineNumber())
                               .arg(xml.columnNumber()));
    return builder.finish();
}

} // namespace

// Wraps the bytes in a device, so memory and files share one decoding path.
RecordSet parse(const QByteArray& bytes, const QString& nameForErrors, const QStringList& only) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return parseText(decoded(buffer, nameForErrors, only), nameForErrors, only);
}

// Decodes straight from the file in pieces, without readAll(), and converts only the listed
// fields; an empty list reads them all.
RecordSet loadColumns(const QString& path, const QStringList& fields) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    QString text;
    try {
        text = decoded(f, path, fields);
    } catch (const Error&) {
        // With no device error, the failure was the text's encoding and is rethrown as is.
        // Otherwise the read error replaces it.
        if (f.error() == QFileDevice::NoError) throw;
        throw Error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, f.errorString()));
    }
    return parseText(text, path, fields);
}

} // namespace sigap::datapacket
