#pragma once

#include "data/Amount.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace sigap::db {

// An exact NUMERIC/DECIMAL value as the database holds it: digits and scale.
struct Numeric {
    qint64 value = 0;
    int scale = 0; // number of decimals
    friend bool operator==(const Numeric&, const Numeric&) = default;
};

// One column or parameter value. Text is Unicode here; the code page lives in
// the connection layer only.
class Value {
public:
    enum class Type {
        Null,
        Integer,
        Numeric,
        Double,
        Boolean,
        Date,
        Time,
        Timestamp,
        Text,
        Binary
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(qint64(v)) {}
    Value(qint64 v) : v_(v) {}
    Value(Numeric v) : v_(v) {}
    Value(Amount v) : v_(Numeric{v.units(), Amount::kScale}) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(QDate v);
    Value(QTime v);
    Value(QDateTime v);
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    static Value binary(const QByteArray& bytes);

    // Inline: asked for every value of every row.
    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Conversions in the spirit of the host's AsInteger/AsString: they accept
    // the types that carry the value without loss and throw sigap::Error otherwise.
    qint64 toInt() const;
    Amount toAmount() const;
    // A sum as the reports read it: null (no rows) is zero.
    Amount toAmountOrZero() const { return isNull() ? Amount() : toAmount(); }
    Numeric toNumeric() const;
    double toDouble() const;
    bool toBool() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    // A date column that may be empty: null is an invalid date.
    QDate toDateOrNull() const { return isNull() ? QDate() : toDate(); }
    QDateTime toDateTimeOrNull() const { return isNull() ? QDateTime() : toDateTime(); }
    // Text as stored (CHAR keeps its padding); numbers with "." and their own
    // scale; dates "dd/MM/yyyy"; null gives an empty text.
    QString toString() const;
    QByteArray toBinary() const;
    // The stored text without a copy; nullptr when the value is not text.
    const QString* textIf() const noexcept { return std::get_if<QString>(&v_); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    struct Binary {
        QByteArray bytes;
        friend bool operator==(const Binary&, const Binary&) = default;
    };
    std::variant<std::monostate, qint64, Numeric, double, bool, QDate, QTime, QDateTime, QString,
                 Binary>
        v_;
};

} // namespace sigap::db
