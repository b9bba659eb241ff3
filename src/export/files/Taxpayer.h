#pragma once

#include <QString>

// Check digits of Brazilian taxpayer numbers, modulus 11 as the federal revenue
// publishes them. The creditor file asks SIGAP-valid numbers.
namespace sigap::taxpayer {

// Eleven digits whose last two are the check digits of the first nine.
bool cpfValido(const QString& digits);
// Fourteen digits whose last two are the check digits of the first twelve.
bool cnpjValido(const QString& digits);

// Both reject any other length, anything but the digits 0-9, and numbers of one
// repeated digit (their check digits work out, yet the revenue never issues them).

} // namespace sigap::taxpayer
