/*
 * Builds CPF and CNPJ numbers from random base digits and appends two modulus-11 check digits. The
 * second digit is computed over the base plus the first. The formatting functions only insert the
 * punctuation at fixed positions.
 */
#include "db/demo/Taxpayer.h"

#include "db/demo/Random.h"

namespace sigap::demo::taxpayer {
namespace {

// Weights run 2, 3, ... from the rightmost digit; a CNPJ restarts them at 2 after 9.
QChar checkDigit(const QString& digits, int restartAfter) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == restartAfter ? 2 : weight + 1;
    }
    // A remainder of 0 or 1 gives the digit 0, otherwise 11 minus the remainder: a sum of 103
    // leaves 4 and gives 7.
    const int rest = sum % 11;
    return QChar(u'0' + (rest < 2 ? 0 : 11 - rest));
}

QString randomDigits(Random& random, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + int(random.below(10)));
    return s;
}

} // namespace

QString withCheckDigits(const QString& base) {
    // A 12-digit base is a CNPJ, whose weights cycle from 2 to 9; any other base never reaches
    // 1000, so its weights keep rising.
    const int restartAfter = base.size() == 12 ? 9 : 1000;
    QString s = base;
    s += checkDigit(s, restartAfter);
    s += checkDigit(s, restartAfter);
    return s;
}

QString randomCpf(Random& random) {
    // A first digit of 1..9 keeps the repeated-digit numbers the revenue rejects away.
    return withCheckDigits(QString::number(random.between(1, 9)) + randomDigits(random, 8));
}

QString randomCnpj(Random& random) {
    return withCheckDigits(QString::number(random.between(1, 9)) + randomDigits(random, 7) +
                           QStringLiteral("0001"));
}

QString formatCpf(const QString& d) {
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

QString formatCnpj(const QString& d) {
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
           d.mid(12, 2);
}

} // namespace sigap::demo::taxpayer
