#pragma once

#include "data/DbValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace sigap {

using db::Value;

enum class FieldType {
    Text, // at most `size` characters, held in the files' single-byte code page
    Integer,
    Date,
    DateTime,
    Timestamp, // written like a date in SIGAP files
    Time,
    Currency, // Amount, four decimals
    Float,
    Boolean,
    Bytes, // at most `size` bytes
};

struct Field {
    QString name;  // internal name, used by the code and the export log
    QString label; // display label: the XML tag; empty means the name
    FieldType type = FieldType::Text;
    int size = 0; // text and bytes only
    bool required = false;

    const QString& tag() const { return label.isEmpty() ? name : label; }
};

// An in-memory table of typed fields and rows: the export record sets of the
// generators and the local record sets of the windows.
class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(QList<Field> fields);

    const QList<Field>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    // Case-insensitive, as the host's record sets; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Like fieldIndex, but a missing field is an error naming it.
    int field(const QString& name) const;
    // Fields can be added while the set has no rows.
    void addField(const Field& field);

    qsizetype rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    void clear();          // rows only; the fields stay
    qsizetype appendRow(); // a row of nulls; returns its index
    void removeRow(qsizetype row);

    // Stores the value converted to the field's type: text is cut to its size
    // and brought to the code page (a character outside it becomes "?"); a
    // blank text stored in a non-text field is null. Throws sigap::Error when
    // the value does not convert.
    void setValue(qsizetype row, int field, const Value& value);
    void setValue(qsizetype row, const QString& field, const Value& value) {
        setValue(row, this->field(field), value);
    }
    const Value& value(qsizetype row, int field) const;
    const Value& value(qsizetype row, const QString& field) const {
        return value(row, this->field(field));
    }
    QString text(qsizetype row, const QString& field) const { return value(row, field).toString(); }

    // Stable ascending sort by the given fields (nulls first).
    void sortBy(const QStringList& fieldNames);
    // The first row (in the current order) whose fields equal key; -1 when none.
    // Backed by a hash index built on first use and dropped on any change.
    qsizetype find(const QStringList& fieldNames, const QList<Value>& key) const;
    // The rows whose value of the field satisfies the predicate, in order.
    QList<qsizetype> rowsWhere(const QString& fieldName,
                               const std::function<bool(const Value&)>& predicate) const;

    // Normalises a value to a field's type, as setValue stores it.
    static Value convert(const Field& field, const Value& value);

private:
    void changed() { indexes_.reset(); }

    QList<Field> fields_;
    QList<QList<Value>> rows_;
    struct Indexes;
    mutable std::shared_ptr<Indexes> indexes_;
};

// Ordering used by sortBy: numbers by value, text as stored, dates by time.
int compareValues(const Value& a, const Value& b);

} // namespace sigap
