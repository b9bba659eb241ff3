#include "export/files/Taxpayer.h"

#include <gtest/gtest.h>

using namespace sigap;

TEST(Taxpayer, ModulusElevenCheckDigits) {
    struct Case {
        const char* digits;
        bool cpf;
        bool cnpj;
    } cases[] = {
        {"52998224725", true, false},
        {"11144477735", true, false},
        {"12345678909", true, false}, // first rest below 2: digit 0
        {"00000000191", true, false},
        {"52998224726", false, false}, // second check digit wrong
        {"52998224735", false, false}, // first check digit wrong
        {"11111111111", false, false}, // digits work out, but one repeated digit
        {"00000000000", false, false},
        {"5299822472", false, false},     // ten digits
        {"529.982.247-25", false, false}, // only digits are given
        {"11222333000181", false, true},
        {"04092706000181", false, true},
        {"19100000000000", false, true}, // both rests below 2
        {"34028276000108", false, true},
        {"11222333000182", false, false},
        {"11222333000191", false, false},
        {"00000000000000", false, false}, // digits work out, but one repeated digit
        {"1122233300018A", false, false},
        {"112223330001810", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(taxpayer::cpfValido(QString::fromLatin1(c.digits)), c.cpf);
        EXPECT_EQ(taxpayer::cnpjValido(QString::fromLatin1(c.digits)), c.cnpj);
    }
}
