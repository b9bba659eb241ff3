// The forms of field values, one table: what passes and what each refusal says.
#include "export/validate/FieldCheck.h"
#include "export/files/Catalogue.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::validate::valueProblem;

namespace {

// Builds a rule of one form with the given width and decimals; every other member keeps the value
// FieldRule{} gives it.
FieldRule rule(ValueForm form, int width = 0, int decimals = 0) {
    FieldRule r;
    r.form = form;
    r.width = width;
    r.decimals = decimals;
    return r;
}

// Money with two decimals that refuses a minus sign: amount() turns away -12.50 with negativo,
// while the plain money rule takes -7.45.
FieldRule amount() {
    FieldRule r = rule(ValueForm::Money, 0, 2);
    r.unsignedAmount = true;
    return r;
}

FieldRule required(FieldRule r) {
    r.required = true;
    return r;
}

// Only minLength is set; the table shows an empty value is measured too, so atLeast(10) refuses
// both CURTO and the empty string.
FieldRule atLeast(int n) {
    FieldRule r;
    r.minLength = n;
    return r;
}

TEST(FieldCheck, ValuesAreHeldToTheirForm) {
    // One Text field of width 14 serves every case, which is why the last two cases meet the limit
    // of 14: fifteen letters are refused and the accented line passes.
    const Field text{"t", {}, FieldType::Text, 14};
    const FieldRule money = rule(ValueForm::Money, 0, 2);
    const struct {
        FieldRule rule;
        const char* value;
        // Only part of the message is given, because the check is a substring match.
        const char* says; // empty when the value passes
    } cases[] = {
        {money, "1234.50", ""},
        {money, "-7.45", ""},
        {money, "0.00", ""},
        {money, "12,50", "ponto decimal e 2 casas"},
        {money, "12.5", "ponto decimal"},
        {money, "12", "ponto decimal"},
        {money, ".50", "ponto decimal"},
        {money, "1.234.50", "ponto decimal"},
        {money, "+12.50", "ponto decimal"},
        {money, "", ""},
        {amount(), "-12.50", "negativo"},
        {amount(), "12.50", ""},
        {rule(ValueForm::Integer), "-42", ""},
        {rule(ValueForm::Integer), "4.2", "inteiro"},
        {rule(ValueForm::Integer), "-", "inteiro"},
        {rule(ValueForm::Digits), "01234567000189", ""},
        {rule(ValueForm::Digits), "012.345.678-90", "só dígitos"},
        {rule(ValueForm::Code, 4), "0004", ""},
        {rule(ValueForm::Code, 4), "004", "4 dígitos"},
        {rule(ValueForm::Code, 4), "00004", "4 dígitos"},
        {rule(ValueForm::Code, 2), "0A", "2 dígitos"},
        {rule(ValueForm::Sign), "+", ""},
        {rule(ValueForm::Sign), "-", ""},
        {rule(ValueForm::Sign), "x", "+ ou -"},
        {rule(ValueForm::Date), "2024-02-29", ""},
        {rule(ValueForm::Date), "2023-02-29", "inválida"},
        {rule(ValueForm::Date), "2024-13-01", "inválida"},
        {rule(ValueForm::Date), "2024-1-01", "inválida"},
        {rule(ValueForm::Date), "31/12/2024", "inválida"},
        {required(rule(ValueForm::Date)), "", "obrigatório"},
        {required(FieldRule{}), "  ", "obrigatório"},
        {rule(ValueForm::Code, 2), "  ", "2 dígitos"},
        {rule(ValueForm::Taxpayer), "52998224725", ""},
        {rule(ValueForm::Taxpayer), "11222333000181", ""},
        {rule(ValueForm::Taxpayer), "52998224726", "CPF \"52998224726\" com dígitos"},
        {rule(ValueForm::Taxpayer), "11222333000182", "CNPJ \"11222333000182\" com dígitos"},
        {rule(ValueForm::Taxpayer), "5299822472", "nem CNPJ"},
        {rule(ValueForm::State), "RO", ""},
        {rule(ValueForm::State), "ro", ""},
        {rule(ValueForm::State), "PM", "UF \"PM\" inválida"},
        {atLeast(10), "CURTO", "menos de 10"},
        {atLeast(10), "", "menos de 10"},
        {FieldRule{}, "ABCDEFGHIJKLMNO", "15 caracteres; o máximo é 14"},
        {FieldRule{}, "Ação € ÿ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is decoded from UTF-8 first, so the accented cases reach valueProblem as
        // characters.
        const QString found = valueProblem(text, c.rule, QString::fromUtf8(c.value));
        // An empty says demands a null result, not merely an empty one; otherwise the message need
        // only contain says. Blanks differ by rule: required refuses two spaces as empty, while
        // Code of width 2 reads them as two wrong characters.
        if (*c.says == 0)
            EXPECT_EQ(found, QString());
        else
            EXPECT_TRUE(found.contains(QString::fromUtf8(c.says))) << found.toStdString();
    }
}

// A Date field of width 0 still takes a ten-character date, while a Bytes field of width 4 refuses
// five characters.
TEST(FieldCheck, OnlyTextHasASize) {
    const Field date{"d", {}, FieldType::Date, 0};
    const Field bytes{"b", {}, FieldType::Bytes, 4};
    EXPECT_EQ(valueProblem(date, rule(ValueForm::Date), u"2024-12-31"), QString());
    EXPECT_TRUE(valueProblem(bytes, FieldRule{}, u"12345").contains(u"máximo é 4"));
}

// Every file that names a CPF or a CNPJ is held to its check digits, not
// only the creditor file.
TEST(FieldCheck, EveryTaxpayerFieldChecksItsDigits) {
    QStringList found;
    // Fields and rules are parallel lists: rules[i] is the rule of fields[i].
    for (const FileLayout& l : catalogue())
        for (qsizetype i = 0; i < l.fields.size(); ++i) {
            const QString tag = l.fields[i].tag();
            // Tags are matched without regard to letter case, so subCPF and uorCNPJ are caught as
            // well as the mixed-case ones.
            if (!tag.contains(u"cpf", Qt::CaseInsensitive) &&
                !tag.contains(u"cnpj", Qt::CaseInsensitive))
                continue;
            found << tag;
            EXPECT_EQ(l.rules[i].form, ValueForm::Taxpayer) << tag.toStdString();
        }
    // The list is in catalogue order and must be exact: a new layout with a CPF or CNPJ tag means
    // adding it here.
    EXPECT_EQ(found, (QStringList{"empCnpjCpf", "liqCnpjCpf", "subCPF", "uorCNPJ", "creCNPJCPF"}));
}

} // namespace
