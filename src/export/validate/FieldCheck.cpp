/*
 * Judges one field value of a generated file against its rule and returns a problem text in
 * Portuguese, or an empty text when the value passes. valueProblem checks in a fixed order
 * (emptiness, maximum length, code page, the rule's form, minimum length) and stops at the first
 * failure, so a value gets at most one message.
 */
#include "export/validate/FieldCheck.h"

#include "data/Win1252.h"
#include "export/files/Formatting.h"
#include "export/files/Taxpayer.h"

#include <QDate>

namespace sigap::validate {
namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Long values are cut to 40 characters plus an ellipsis so a message stays readable.
QString quoted(QStringView value) {
    constexpr qsizetype kShown = 40;
    const QString shown =
        value.size() > kShown ? value.left(kShown).toString() + u'…' : value.toString();
    return u'"' + shown + u'"';
}

bool dateForm(QStringView v) {
    if (v.size() != 10 || v[4] != u'-' || v[7] != u'-') return false;
    const QStringView y = v.mid(0, 4), m = v.mid(5, 2), d = v.mid(8, 2);
    if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return false;
    // The pattern checks only the shape; QDate then refuses a month 13 or a day past the month's
    // end.
    return QDate(y.toInt(), m.toInt(), d.toInt()).isValid();
}

bool moneyForm(QStringView v, int decimals, bool allowMinus) {
    if (allowMinus && v.startsWith(u'-')) v = v.mid(1);
    const qsizetype point = v.indexOf(u'.');
    // A point is required even with no decimals: with 2 decimals "1234.50" passes, "1234.5" and
    // "1234" fail, and ".50" fails for its empty integer part.
    if (point < 0) return false;
    return allDigits(v.left(point)) && v.size() - point - 1 == decimals &&
           (decimals == 0 || allDigits(v.mid(point + 1)));
}

QString formProblem(const FieldRule& rule, QStringView v) {
    switch (rule.form) {
    case ValueForm::Any:
        return {};
    case ValueForm::Date:
        return dateForm(v) ? QString()
                           : QStringLiteral("data %1 inválida (use aaaa-mm-dd)").arg(quoted(v));
    case ValueForm::Integer:
        // One leading minus is allowed; "-" alone fails because allDigits refuses an empty text.
        return allDigits(v.startsWith(u'-') ? v.mid(1) : v)
                   ? QString()
                   : QStringLiteral("%1 não é um número inteiro").arg(quoted(v));
    case ValueForm::Digits:
        return allDigits(v) ? QString() : QStringLiteral("%1 deve ter só dígitos").arg(quoted(v));
    case ValueForm::Code:
        return allDigits(v) && v.size() == rule.width
                   ? QString()
                   : QStringLiteral("código %1 deve ter %2 dígitos").arg(quoted(v)).arg(rule.width);
    case ValueForm::Money:
        if (moneyForm(v, rule.decimals, !rule.unsignedAmount)) return {};
        // An unsigned amount that would pass with a minus gets its own message: "-10.00" is told
        // the sign belongs in the sign field.
        if (rule.unsignedAmount && moneyForm(v, rule.decimals, true))
            return QStringLiteral("valor %1 negativo: o sinal vai no campo do sinal")
                .arg(quoted(v));
        return QStringLiteral("valor %1 inválido: use ponto decimal e %2 casas (ex.: 1234.50)")
            .arg(quoted(v))
            .arg(rule.decimals);
    case ValueForm::Taxpayer: {
        const QString digits = v.toString();
        // The length alone picks CPF or CNPJ; any other length is neither.
        if (v.size() == 11)
            return taxpayer::cpfValido(digits)
                       ? QString()
                       : QStringLiteral("CPF %1 com dígitos verificadores errados").arg(quoted(v));
        if (v.size() == 14)
            return taxpayer::cnpjValido(digits)
                       ? QString()
                       : QStringLiteral("CNPJ %1 com dígitos verificadores errados").arg(quoted(v));
        return QStringLiteral("%1 não é CPF (11 dígitos) nem CNPJ (14 dígitos)").arg(quoted(v));
    }
    case ValueForm::State:
        return ValidaUF(v.toString()) ? QString() : QStringLiteral("UF %1 inválida").arg(quoted(v));
    case ValueForm::Sign:
        return v == u"+" || v == u"-"
                   ? QString()
                   : QStringLiteral("sinal %1 inválido: use + ou -").arg(quoted(v));
    }
    return {};
}

} // namespace

QString valueProblem(const Field& field, const FieldRule& rule, QStringView value) {
    if (value.trimmed().isEmpty()) {
        if (rule.required) return QStringLiteral("campo obrigatório vazio");
        // The generators count an empty text as one too short.
        if (rule.minLength > 0)
            return QStringLiteral("texto com menos de %1 caracteres").arg(rule.minLength);
        // A value of blanks only, not required and with no minimum, still goes on to the form
        // check, where a Digits rule, for one, refuses it.
        if (value.isEmpty()) return {};
    }
    const bool sized = field.type == FieldType::Text || field.type == FieldType::Bytes;
    // Only text and byte fields have a maximum, counted in characters.
    if (sized && field.size > 0 && value.size() > field.size)
        return QStringLiteral("texto com %1 caracteres; o máximo é %2")
            .arg(value.size())
            .arg(field.size);
    // Characters below U+0100 pass as they are; higher ones pass only if WIN1252 has a byte for
    // them.
    for (QChar c : value)
        if (c.unicode() >= 0x100 && win1252::byteFor(c.unicode()) < 0)
            return QStringLiteral("caractere U+%1 fora da página de código ISO-8859-1/WIN1252")
                .arg(c.unicode(), 4, 16, QChar(u'0'));
    QString wrong = formProblem(rule, value);
    if (!wrong.isEmpty()) return wrong;
    // The minimum counts without the surrounding blanks: "  ab" with a minimum of 3 trims to 2
    // characters and fails.
    if (rule.minLength > 0 && value.trimmed().size() < rule.minLength)
        return QStringLiteral("texto com menos de %1 caracteres").arg(rule.minLength);
    return {};
}

} // namespace sigap::validate
