/*
 * Implements Amount's fixed-point money arithmetic, where each value is a count of ten-thousandths
 * held in a qint64. Every scale change, rounding, multiplication and division is done first in
 * 128-bit integers and then narrowed back, so intermediate products cannot wrap. divRound gives
 * the half-away-from-zero rounding used throughout, and narrow turns any result outside qint64
 * into the overflow Error. format builds both the plain text and the Brazilian text from a value
 * already rounded to the requested decimals, and parse reads decimal text digit by digit into the
 * same scale.
 */
#include "data/Amount.h"

#include "data/Error.h"

#include <limits>

namespace sigap {
namespace {

using Wide = __int128;

// The highest scale that fromScaled and toScaled accept; a wider scale throws through
// checkDecimals.
constexpr int kMaxScale = 18;

[[noreturn]] void overflow() {
    throw Error(QStringLiteral("Valor fora da faixa permitida (estouro numérico)."));
}

void checkDecimals(int decimals, int max) {
    if (decimals < 0 || decimals > max)
        throw Error(QStringLiteral("Número de casas decimais inválido: %1").arg(decimals));
}

// Callers pass at most 18, and the product is kept in Wide, so the loop cannot overflow.
Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Quotient rounded half away from zero; d > 0.
Wide divRound(Wide n, Wide d) {
    // C++ division truncates toward zero, so q is one step short in magnitude when the remainder
    // is at least half of d; for n = -15 and d = 10, q = -1, r = -5 and twice = 10 ≥ 10, so q
    // becomes -2.
    Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice >= d) q += n < 0 ? -1 : 1;
    return q;
}

qint64 narrow(Wide v) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        overflow();
    return static_cast<qint64>(v);
}

// The integer part of magnitude, digits grouped by thousands.
QString groupedDigits(Wide magnitude, QChar separator) {
    // A separator goes before every third digit counted from the right, so 1234567 with '.' gives
    // "1.234.567"; the do-while still writes "0" for zero.
    QString digits;
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0) digits.prepend(separator);
        digits.prepend(QChar(u'0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
        ++count;
    } while (magnitude > 0);
    return digits;
}

QString format(qint64 units, int decimals, QChar decimalPoint, QChar thousands) {
    checkDecimals(decimals, Amount::kScale);
    // Rounds first to the requested decimals: units 12345 (1.2345) with 2 decimals give
    // divRound(12345, 100) = 123, which unit 100 splits into "1" and "23".
    const Wide value = divRound(units, pow10(Amount::kScale - decimals));
    const Wide magnitude = value < 0 ? -value : value;
    const Wide unit = pow10(decimals);
    // A null thousands character selects ungrouped digits, which toString relies on.
    QString text = thousands.isNull() ? QString::number(static_cast<quint64>(magnitude / unit))
                                      : groupedDigits(magnitude / unit, thousands);
    if (decimals > 0) {
        text += decimalPoint;
        text +=
            QString::number(static_cast<quint64>(magnitude % unit)).rightJustified(decimals, u'0');
    }
    // The sign goes with the rounded value, so -0.001 prints as "0.00".
    if (value < 0) text.prepend(u'-');
    return text;
}

} // namespace

Amount Amount::fromInt(qint64 value) {
    // Scaling by 10^4 in Wide lets narrow throw for values beyond about ±922 trillion instead of
    // wrapping.
    return fromUnits(narrow(Wide(value) * pow10(kScale)));
}

Amount Amount::fromScaled(qint64 value, int scale) {
    checkDecimals(scale, kMaxScale);
    // A scale up to 4 multiplies (1234 at scale 2 gives 123400 units); a larger scale divides with
    // rounding (123456 at scale 6 gives divRound(123456, 100) = 1235).
    if (scale <= kScale) return fromUnits(narrow(Wide(value) * pow10(kScale - scale)));
    return fromUnits(narrow(divRound(value, pow10(scale - kScale))));
}

qint64 Amount::toScaled(int scale) const {
    checkDecimals(scale, kMaxScale);
    // Mirrors fromScaled: a wider scale multiplies and may overflow, a narrower one rounds half
    // away from zero.
    if (scale >= kScale) return narrow(Wide(units_) * pow10(scale - kScale));
    return narrow(divRound(units_, pow10(kScale - scale)));
}

std::optional<Amount> Amount::parse(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // At most one leading sign is taken; a second sign fails the digit test below.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    // Magnitude in ten-thousandths; 2^63 allows the most negative value.
    const Wide limit = Wide(std::numeric_limits<qint64>::max()) + 1;
    Wide magnitude = 0;
    int digits = 0;
    int decimals = 0;
    bool separator = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Either '.' or ',' is the decimal separator and only one is allowed, so grouped text such
        // as "1.234,50" is refused.
        if (c == u'.' || c == u',') {
            if (separator) return std::nullopt;
            separator = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        ++digits;
        if (!separator) {
            magnitude = magnitude * 10 + d;
            // Stops early on a huge integer part; the range test after scaling is still needed,
            // because of the fraction and the 10^4 factor.
            if (magnitude > limit) return std::nullopt;
        } else if (decimals < kScale) {
            magnitude = magnitude * 10 + d;
            ++decimals;
        } else if (decimals++ == kScale) {
            // Half away from zero is decided by the first dropped digit alone.
            roundUp = d >= 5;
        }
    }
    // Refuses text with no digits at all, such as "", "-" or ",".
    if (digits == 0) return std::nullopt;
    if (decimals > kScale) decimals = kScale;
    // "12,3" gives magnitude 123 with 1 decimal, so 123 × 1000 = 12300 units; for "-0.00005" the
    // round-up adds one unit, which gives -1 unit.
    magnitude = magnitude * pow10(kScale - decimals) + (roundUp ? 1 : 0);
    const Wide value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return fromUnits(static_cast<qint64>(value));
}

Amount Amount::rounded(int decimals) const {
    // rounded(2) of 1.2350 uses step 100: divRound(12350, 100) = 124, so the result is 12400
    // units.
    checkDecimals(decimals, kScale);
    const Wide step = pow10(kScale - decimals);
    return fromUnits(narrow(divRound(units_, step) * step));
}

Amount Amount::truncated(int decimals) const {
    // Integer division truncates toward zero, so -1.2399 truncated to 2 decimals gives -12399 /
    // 100 × 100 = -12300.
    checkDecimals(decimals, kScale);
    const qint64 step = static_cast<qint64>(pow10(kScale - decimals));
    return fromUnits(units_ / step * step);
}

QString Amount::toString(int decimals, QChar decimalPoint) const {
    return format(units_, decimals, decimalPoint, QChar());
}

QString Amount::toBrazilian(int decimals) const {
    return format(units_, decimals, u',', u'.');
}

Amount Amount::operator+(Amount other) const {
    qint64 r;
    if (__builtin_add_overflow(units_, other.units_, &r)) overflow();
    return fromUnits(r);
}

Amount Amount::operator-(Amount other) const {
    qint64 r;
    if (__builtin_sub_overflow(units_, other.units_, &r)) overflow();
    return fromUnits(r);
}

Amount Amount::operator-() const {
    // Negating through subtraction makes the most negative value throw instead of wrapping.
    return Amount() - *this;
}

Amount Amount::operator*(qint64 factor) const {
    qint64 r;
    if (__builtin_mul_overflow(units_, factor, &r)) overflow();
    return fromUnits(r);
}

Amount Amount::multiply(Amount other) const {
    // The product of two ten-thousandth counts has eight decimals: 1.5 × 2.5 is 15000 × 25000 =
    // 375000000, divided by 10^4 gives 37500, which is 3.75.
    return fromUnits(narrow(divRound(Wide(units_) * other.units_, pow10(kScale))));
}

Amount Amount::divide(Amount divisor) const {
    if (divisor.units_ == 0) throw Error(QStringLiteral("Divisão por zero."));
    // The dividend is scaled up by 10^4 so the quotient stays in ten-thousandths, and the sign
    // moves to it because divRound needs d > 0; 1 ÷ 3 gives 3333.
    Wide n = Wide(units_) * pow10(kScale);
    Wide d = divisor.units_;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromUnits(narrow(divRound(n, d)));
}

} // namespace sigap
