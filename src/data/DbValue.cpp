/*
 * Converts a db::Value to other types. Each conversion reads the variant alternative that type()
 * names and accepts the kinds that carry the value without loss. Anything else throws sigap::Error
 * through cannot, whose text quotes the value through toString. A Numeric is a scaled integer:
 * pow10 turns its scale into a divisor, and numericText prints it with a decimal point.
 */
#include "data/DbValue.h"

#include "data/Error.h"

namespace sigap::db {
namespace {

// 10 to the power n by repeated multiplication; any n of zero or less gives 1.
qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString numericText(Numeric n) {
    // A scale of zero or less prints the raw integer, with no point.
    if (n.scale <= 0) return QString::number(n.value);
    const bool negative = n.value < 0;
    // Work on the magnitude as unsigned so the most negative value survives.
    const quint64 mag = negative ? 0 - quint64(n.value) : quint64(n.value);
    const quint64 p = quint64(pow10(n.scale));
    // For example, value -1234 with scale 3 gives mag 1234, p 1000 and frac "234", so the text is
    // "-1.234". Value 5 with scale 2 gives frac "05" and the text "0.05".
    QString frac = QString::number(mag % p).rightJustified(n.scale, u'0');
    return (negative ? QStringLiteral("-") : QString()) + QString::number(mag / p) + u'.' + frac;
}

// The message names both the value's text and the target type.
[[noreturn]] void cannot(const char* what, const Value& v) {
    throw Error(QStringLiteral("Valor '%1' não pode ser convertido para %2")
                    .arg(v.toString(), QString::fromLatin1(what)));
}

} // namespace

Value::Value(QDate v) {
    // An invalid date, time or timestamp is left as Null instead of being stored.
    if (v.isValid()) v_ = v;
}
Value::Value(QTime v) {
    if (v.isValid()) v_ = v;
}
Value::Value(QDateTime v) {
    if (v.isValid()) v_ = v;
}

Value Value::binary(const QByteArray& bytes) {
    Value v;
    v.v_ = Binary{bytes};
    return v;
}

qint64 Value::toInt() const {
    switch (type()) {
    case Type::Integer:
        return std::get<qint64>(v_);
    case Type::Numeric: {
        const Numeric n = std::get<Numeric>(v_);
        const qint64 p = pow10(n.scale);
        // Only an exact whole number converts. For example, 1500 with scale 2 (15.00) gives 15,
        // while 1550 with scale 2 (15.50) breaks to cannot.
        if (n.value % p == 0) return n.value / p;
        break;
    }
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Text: {
        bool ok = false;
        // The text is trimmed first, so " 42 " converts; "4.2" fails and reaches cannot.
        const qint64 r = std::get<QString>(v_).trimmed().toLongLong(&ok);
        if (ok) return r;
        break;
    }
    default:
        break;
    }
    cannot("inteiro", *this);
}

Numeric Value::toNumeric() const {
    switch (type()) {
    case Type::Integer:
        return {std::get<qint64>(v_), 0};
    case Type::Numeric:
        return std::get<Numeric>(v_);
    case Type::Text: {
        // Text that Amount::parse accepts comes back as its units at Amount::kScale.
        if (auto a = Amount::parse(std::get<QString>(v_))) return {a->units(), Amount::kScale};
        break;
    }
    default:
        break;
    }
    cannot("número", *this);
}

Amount Value::toAmount() const {
    const Numeric n = toNumeric();
    return Amount::fromScaled(n.value, n.scale);
}

double Value::toDouble() const {
    switch (type()) {
    case Type::Double:
        return std::get<double>(v_);
    case Type::Integer:
        return double(std::get<qint64>(v_));
    case Type::Numeric: {
        const Numeric n = std::get<Numeric>(v_);
        // The division is done in double, so a wide value may lose exactness.
        return double(n.value) / double(pow10(n.scale));
    }
    default:
        cannot("número", *this);
    }
}

bool Value::toBool() const {
    if (type() == Type::Boolean) return std::get<bool>(v_);
    // Every other type goes through toInt. Text "0" is false and "2" is true; Numeric 0.50 throws.
    return toInt() != 0;
}

QDate Value::toDate() const {
    if (type() == Type::Date) return std::get<QDate>(v_);
    if (type() == Type::Timestamp) return std::get<QDateTime>(v_).date();
    cannot("data", *this);
}

QTime Value::toTime() const {
    if (type() == Type::Time) return std::get<QTime>(v_);
    if (type() == Type::Timestamp) return std::get<QDateTime>(v_).time();
    cannot("hora", *this);
}

QDateTime Value::toDateTime() const {
    if (type() == Type::Timestamp) return std::get<QDateTime>(v_);
    // A date alone becomes a timestamp at midnight.
    if (type() == Type::Date) return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    cannot("data e hora", *this);
}

QString Value::toString() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(std::get<qint64>(v_));
    case Type::Numeric:
        return numericText(std::get<Numeric>(v_));
    case Type::Double:
        // 15 significant digits; shorter values print without trailing zeros.
        return QString::number(std::get<double>(v_), 'g', 15);
    case Type::Boolean:
        return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Date:
        return std::get<QDate>(v_).toString(QStringLiteral("dd/MM/yyyy"));
    case Type::Time:
        return std::get<QTime>(v_).toString(QStringLiteral("hh:mm:ss"));
    case Type::Timestamp:
        return std::get<QDateTime>(v_).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Type::Text:
        return std::get<QString>(v_);
    case Type::Binary:
        // Each byte becomes one character, read as Latin-1.
        return QString::fromLatin1(std::get<Binary>(v_).bytes);
    }
    return {};
}

QByteArray Value::toBinary() const {
    if (type() == Type::Binary) return std::get<Binary>(v_).bytes;
    cannot("binário", *this);
}

} // namespace sigap::db
