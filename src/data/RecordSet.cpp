/*
 * Holds typed rows in memory and normalises each stored value to its field's type. setValue and
 * find both go through convert, so a key given as text is compared in the same form as the stored
 * value. find caches hash indexes in indexes_, built lazily even from a const call. changed()
 * drops that cache and is called by every method that alters fields or rows. compareValues orders
 * rows for sortBy, and the parsing helpers turn text into dates and times for convert.
 */
#include "data/RecordSet.h"

#include "data/Error.h"
#include "data/Win1252.h"

#include <algorithm>

namespace sigap {
namespace {

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    // Formats are tried in order and the first valid parse wins: "05/03/2024" is 5 March 2024, and
    // "2024-03-05" matches the second format.
    for (const char* format : {"dd/MM/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) return d;
    }
    // A date-time text: keep its date.
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid()) return dt.date();
    throw Error(QStringLiteral("'%1' não é uma data válida").arg(text));
}

QDateTime parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-ddThh:mm:ss",
                               "yyyy-MM-dd hh:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(format));
        if (d.isValid()) return d;
    }
    // Text matching no date-time format is read as a date at midnight; parseDate throws when it is
    // not one either.
    return QDateTime(parseDate(t), QTime(0, 0));
}

QString keyText(const Value& v) {
    // The type tag keeps a null apart from an empty text.
    return QString::number(int(v.type())) + u':' + v.toString();
}

} // namespace

struct RecordSet::Indexes {
    // Keyed by the upper-cased field names joined with 0x1F; each inner hash maps a row's key text
    // to the first row holding it.
    QHash<QString, QHash<QString, qsizetype>> byFields;
};

RecordSet::RecordSet(QList<Field> fields) {
    // Goes through addField, so duplicate names throw here too.
    for (const Field& f : fields)
        addField(f);
}

int RecordSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int RecordSet::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return i;
}

void RecordSet::addField(const Field& field) {
    // Existing rows hold one value per field, so a new field would leave them short.
    if (!rows_.isEmpty())
        throw Error(
            QStringLiteral("Campo '%1' incluído em conjunto com registros").arg(field.name));
    if (fieldIndex(field.name) >= 0)
        throw Error(QStringLiteral("Campo '%1' duplicado").arg(field.name));
    fields_.append(field);
    changed();
}

void RecordSet::clear() {
    rows_.clear();
    changed();
}

qsizetype RecordSet::appendRow() {
    rows_.append(QList<Value>(fields_.size()));
    changed();
    return rows_.size() - 1;
}

void RecordSet::removeRow(qsizetype row) {
    // Row positions shift, so cached indexes would point at wrong rows.
    rows_.remove(row);
    changed();
}

Value RecordSet::convert(const Field& f, const Value& v) {
    if (v.isNull()) return {};
    const bool isText = v.type() == Value::Type::Text;
    // Blank text, spaces only included, becomes null in any field but Text and Bytes: "  " stored
    // in an Integer field reads back as null.
    if (f.type != FieldType::Text && f.type != FieldType::Bytes && isText &&
        v.toString().trimmed().isEmpty())
        return {};
    switch (f.type) {
    case FieldType::Text: {
        // Text the code page holds as it is needs no round trip.
        QString s = v.toString();
        if (!win1252::representable(s)) s = win1252::decode(win1252::encode(s));
        // A size of 0 means no limit; size 4 cuts "ABCDEF" to "ABCD".
        if (f.size > 0 && s.size() > f.size) s.truncate(f.size);
        return s;
    }
    case FieldType::Integer:
        return v.toInt();
    case FieldType::Date:
        return isText ? parseDate(v.toString()) : v.toDate();
    case FieldType::DateTime:
    case FieldType::Timestamp:
        return isText ? parseDateTime(v.toString()) : v.toDateTime();
    case FieldType::Time:
        if (isText) {
            const QTime t = QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm:ss"));
            if (!t.isValid())
                throw Error(QStringLiteral("'%1' não é uma hora válida").arg(v.toString()));
            return t;
        }
        return v.toTime();
    case FieldType::Currency:
        return v.toAmount();
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Boolean:
        if (isText) {
            const QString t = v.toString().trimmed().toUpper();
            // "S"/"N" and "TRUE"/"FALSE" are accepted in any case after trimming; any other text
            // goes to Value::toBool.
            if (t == QLatin1String("TRUE") || t == QLatin1String("S")) return true;
            if (t == QLatin1String("FALSE") || t == QLatin1String("N")) return false;
        }
        return v.toBool();
    case FieldType::Bytes: {
        // Text is encoded into the code page before the cut, so size counts bytes.
        QByteArray b = isText ? win1252::encode(v.toString()) : v.toBinary();
        if (f.size > 0 && b.size() > f.size) b.truncate(f.size);
        return Value::binary(b);
    }
    }
    return v;
}

void RecordSet::setValue(qsizetype row, int field, const Value& value) {
    if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size())
        throw Error(QStringLiteral("Registro %1, campo %2 fora do conjunto").arg(row).arg(field));
    Value stored;
    try {
        stored = convert(fields_[field], value);
    } catch (const Error& e) {
        // The field's name is added so the caller sees which field refused the value.
        throw Error(QStringLiteral("Campo '%1': %2").arg(fields_[field].name, e.message()));
    }
    rows_[row][field] = std::move(stored);
    changed();
}

const Value& RecordSet::value(qsizetype row, int field) const {
    if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size())
        throw Error(QStringLiteral("Registro %1, campo %2 fora do conjunto").arg(row).arg(field));
    // The reference points into the stored rows, so a later change to the rows can leave it
    // dangling.
    return rows_[row][field];
}

int compareValues(const Value& a, const Value& b) {
    using T = Value::Type;
    // Nulls sort first: null against non-null gives -1, two nulls give 0.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    const auto numeric = [](T t) { return t == T::Integer || t == T::Numeric; };
    if (numeric(a.type()) && numeric(b.type())) {
        const Amount x = a.toAmount(), y = b.toAmount();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // A Double on either side makes the comparison numeric, so a Double compares numerically
    // against an Integer too.
    if (a.type() == T::Double || b.type() == T::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if ((a.type() == T::Date || a.type() == T::Timestamp) &&
        (b.type() == T::Date || b.type() == T::Timestamp)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.type() == T::Time && b.type() == T::Time) {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.type() == T::Boolean && b.type() == T::Boolean) return int(a.toBool()) - int(b.toBool());
    // Remaining type mixes compare as text, case-sensitively: Integer 10 against Text "9" gives
    // -1, since "10" sorts before "9".
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void RecordSet::sortBy(const QStringList& fieldNames) {
    QList<int> cols;
    // All names are resolved before sorting, so an unknown name throws with the rows untouched.
    for (const QString& n : fieldNames)
        cols << field(n);
    // Stable: rows equal on every listed field keep their previous order.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QList<Value>& a, const QList<Value>& b) {
        for (int c : cols)
            if (const int r = compareValues(a[c], b[c])) return r < 0;
        return false;
    });
    changed();
}

qsizetype RecordSet::find(const QStringList& fieldNames, const QList<Value>& key) const {
    if (fieldNames.size() != key.size())
        throw Error(QStringLiteral("Chave de busca com %1 campo(s) e %2 valor(es)")
                        .arg(fieldNames.size())
                        .arg(key.size()));
    QList<int> cols;
    for (const QString& n : fieldNames)
        cols << field(n);

    QString wanted;
    for (int i = 0; i < cols.size(); ++i) {
        Value normal;
        try {
            // The key is normalised as setValue would store it, so text "7" finds an Integer 7.
            normal = convert(fields_[cols[i]], key[i]);
        } catch (const Error&) {
            return -1; // a key that cannot be stored in the field matches no row
        }
        wanted += keyText(normal) + QChar(0x1F);
    }

    if (!indexes_) indexes_ = std::make_shared<Indexes>();
    // Names are upper-cased, so "cod" and "COD" share one cached index, matching the
    // case-insensitive field lookup.
    const QString indexName = fieldNames.join(QChar(0x1F)).toUpper();
    auto it = indexes_->byFields.find(indexName);
    if (it == indexes_->byFields.end()) {
        QHash<QString, qsizetype> index;
        index.reserve(rows_.size());
        // Backwards, so that the first of equal keys is the one kept.
        for (qsizetype r = rows_.size() - 1; r >= 0; --r) {
            QString k;
            for (int c : cols)
                k += keyText(rows_[r][c]) + QChar(0x1F);
            // With equal keys in rows 5 and 2, row 5 goes in first and row 2 then replaces it, so
            // find returns 2.
            index.insert(k, r);
        }
        it = indexes_->byFields.insert(indexName, std::move(index));
    }
    return it->value(wanted, -1);
}

QList<qsizetype> RecordSet::rowsWhere(const QString& fieldName,
                                      const std::function<bool(const Value&)>& predicate) const {
    const int c = field(fieldName);
    QList<qsizetype> out;
    for (qsizetype r = 0; r < rows_.size(); ++r)
        if (predicate(rows_[r][c])) out << r;
    return out;
}

} // namespace sigap
