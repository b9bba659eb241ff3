#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace sigap {

// Money as the host keeps it: a whole number of ten-thousandths (the Currency
// type of the host's language). Rounding is always half away from zero.
// Out-of-range results and invalid decimal counts throw sigap::Error.
class Amount {
public:
    static constexpr int kScale = 4;

    constexpr Amount() = default;

    static constexpr Amount fromUnits(qint64 tenThousandths) {
        Amount a;
        a.units_ = tenThousandths;
        return a;
    }
    static Amount fromInt(qint64 value);
    // value × 10^−scale, scale 0..18 (a NUMERIC column of the database).
    static Amount fromScaled(qint64 value, int scale);
    // "-1234.5", " 12,3456 ", "+7"; more than four decimals are rounded.
    static std::optional<Amount> parse(QStringView text);

    constexpr qint64 units() const { return units_; }
    // The value as a NUMERIC(p, scale) holds it, scale 0..18.
    qint64 toScaled(int scale) const;

    Amount rounded(int decimals) const;
    Amount truncated(int decimals) const;

    // "1234.50": the money fields of the SIGAP files.
    QString toString(int decimals = 2, QChar decimalPoint = u'.') const;
    // "1.234,50": the "#,##0.00" display of the messages.
    QString toBrazilian(int decimals = 2) const;

    Amount operator+(Amount other) const;
    Amount operator-(Amount other) const;
    Amount operator-() const;
    Amount& operator+=(Amount other) { return *this = *this + other; }
    Amount& operator-=(Amount other) { return *this = *this - other; }
    Amount operator*(qint64 factor) const;
    friend Amount operator*(qint64 factor, Amount a) { return a * factor; }
    Amount multiply(Amount other) const;
    Amount divide(Amount divisor) const;

    friend constexpr auto operator<=>(Amount, Amount) = default;
    friend constexpr bool operator==(Amount, Amount) = default;

    constexpr bool isZero() const { return units_ == 0; }
    Amount abs() const { return units_ < 0 ? -*this : *this; }
    constexpr int sign() const { return (units_ > 0) - (units_ < 0); }

private:
    qint64 units_ = 0;
};

} // namespace sigap
