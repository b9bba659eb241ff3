/*
 * Validates CPF and CNPJ numbers by their two modulus-11 check digits. wellFormed rejects wrong
 * lengths, non-digits and one-digit repetitions. checks then recomputes both check digits with the
 * weight tables given by cpfValido or cnpjValido.
 */
#include "export/files/Taxpayer.h"

#include <algorithm>
#include <span>

namespace sigap::taxpayer {
namespace {

bool wellFormed(const QString& digits, qsizetype length) {
    if (digits.size() != length) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // A number is rejected when its first digit accounts for every position, as in "00000000000".
    // The size test above guarantees that digits[0] exists.
    return digits.count(digits[0]) != length;
}

// The check digit of digits[0 .. weights.size()) under the given weights.
int checkDigit(const QString& digits, std::span<const int> weights) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += (digits[qsizetype(i)].unicode() - u'0') * weights[i];
    const int rest = sum % 11;
    // Remainders 0 and 1 give 0; for example, a sum of 25 leaves 3 and gives 8.
    return rest < 2 ? 0 : 11 - rest;
}

bool checks(const QString& digits, std::span<const int> first, std::span<const int> second) {
    const qsizetype n = digits.size();
    // The first table covers the digits before the two check digits. The second table is one
    // longer, so it also takes in the first check digit.
    return checkDigit(digits, first) == digits[n - 2].unicode() - u'0' &&
           checkDigit(digits, second) == digits[n - 1].unicode() - u'0';
}

} // namespace

bool cpfValido(const QString& digits) {
    static constexpr int first[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int second[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return wellFormed(digits, 11) && checks(digits, first, second);
}

bool cnpjValido(const QString& digits) {
    static constexpr int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return wellFormed(digits, 14) && checks(digits, first, second);
}

} // namespace sigap::taxpayer
