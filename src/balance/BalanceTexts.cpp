/*
 * Builds the captions, questions and amount texts shared by the window, the command line and the
 * printouts, from fixed lists and the Amount type.
 */
#include "balance/BalanceTexts.h"

namespace sigap::balance {

QStringList periodTexts() {
    return {QStringLiteral("Saldo Abertura"), QStringLiteral("Janeiro"),
            QStringLiteral("Fevereiro"),      QStringLiteral("Março"),
            QStringLiteral("Abril"),          QStringLiteral("Maio"),
            QStringLiteral("Junho"),          QStringLiteral("Julho"),
            QStringLiteral("Agosto"),         QStringLiteral("Setembro"),
            QStringLiteral("Outubro"),        QStringLiteral("Novembro"),
            QStringLiteral("Dezembro"),       QStringLiteral("13º Mês - Encerramento")};
}

QString periodText(int period) {
    const QStringList texts = periodTexts();
    // Periods outside 0..13, such as 14 or -1, get an empty text.
    return period >= 0 && period < texts.size() ? texts[period] : QString();
}

QStringList typeTexts() {
    return {QStringLiteral("BALANCETE-ISOLADO"), QStringLiteral("BALANCETE-CONJUNTO"),
            QStringLiteral("BALANCETE-CONSOLIDADO")};
}

QString typeText(BalanceType type) {
    // QStringList::value returns an empty string for an index out of range.
    return typeTexts().value(int(type));
}

QString recalcularQuestion(BalanceType type, int period) {
    return QStringLiteral("Recalcular ") + typeText(type) + QStringLiteral(" Referente a ") +
           periodText(period) + u'?';
}

// Cuts the code at the fixed group ends and joins the pieces with dots. A shorter code stops
// early: "1111101" gives "1.1.1.1.1.01". A code longer than 15 characters keeps its rest as one
// last group.
QString maskedAccount(const QString& balco) {
    static constexpr int kGroupEnds[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};
    QStringList groups;
    int from = 0;
    for (const int end : kGroupEnds) {
        if (from >= balco.size()) break;
        groups << balco.mid(from, end - from);
        from = end;
    }
    if (from < balco.size()) groups << balco.mid(from);
    return groups.join(u'.');
}

QString amountInParentheses(Amount value) {
    // The sign is judged after rounding to cents, so it agrees with the digits printed.
    const Amount cents = value.rounded(2);
    if (cents < Amount()) return u'(' + (-cents).toBrazilian(2) + u')';
    return cents.toBrazilian(2);
}

QString amountWithoutSign(Amount value) {
    return value.rounded(2).abs().toBrazilian(2);
}

} // namespace sigap::balance
