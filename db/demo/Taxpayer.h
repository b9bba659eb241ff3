#pragma once

#include <QString>

namespace sigap::demo {

class Random;

// Brazilian taxpayer numbers with their modulus-11 check digits, the way the
// federal revenue publishes them.
namespace taxpayer {

// The two check digits appended to base (9 digits for a CPF, 12 for a CNPJ).
QString withCheckDigits(const QString& base);

// A new number from random base digits; "0001" is the head-office branch of a CNPJ.
QString randomCpf(Random& random);
QString randomCnpj(Random& random);

// 000.000.000-00 and 00.000.000/0000-00, as the host's forms store them.
QString formatCpf(const QString& digits);
QString formatCnpj(const QString& digits);

} // namespace taxpayer
} // namespace sigap::demo
