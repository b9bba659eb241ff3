#include "maintenance/RestosCategory.h"

#include <QRegularExpression>

namespace sigap::params::restos {
namespace {

constexpr int kDigitos = 15; // the audit-court account code

// "3" and the category's characters at positions 1, 3, 5-6, 8-9 and 11-12
// (its digits without the dots), as far as the text goes.
QString codigo(const QString& catecAnt) {
    const QString c = catecAnt.trimmed();
    return u'3' + c.mid(0, 1) + c.mid(2, 1) + c.mid(4, 2) + c.mid(7, 2) + c.mid(10, 2);
}

bool soDigitos(const QString& s) {
    for (QChar ch : s)
        if (!ch.isDigit()) return false;
    return true;
}

bool semGrupo(const QString& grupo) {
    return grupo.trimmed().isEmpty();
}

} // namespace

ContasDespesa ContasDespesa::le(db::Transaction& tr) {
    ContasDespesa out;
    db::Query q(tr, QStringLiteral("SELECT BALCO,GRUPO FROM CONPLA_TCE WHERE BALCO LIKE '3%'"));
    q.open();
    while (q.next())
        out.add(q.value(0).toString().trimmed(), q.value(1).toString());
    return out;
}

std::optional<QString> ContasDespesa::grupo(const QString& balco) const {
    const auto it = contas_.constFind(balco);
    if (it == contas_.cend()) return std::nullopt;
    return it.value();
}

bool categoriaComErro(const QString& catecAnt, const ContasDespesa& contas) {
    QString c = codigo(catecAnt) + QStringLiteral("000000");
    // Blanks of an unfilled mask count as missing digits.
    if (c.size() < kDigitos || !soDigitos(c)) return true;
    if (const auto g = contas.grupo(c)) return semGrupo(*g);
    for (int p = kDigitos; p >= 2; --p) {
        c[p - 1] = u'0';
        if (const auto g = contas.grupo(c)) return semGrupo(*g);
    }
    return true;
}

CategoriaInvalida categoriaDoRelatorio(const QString& catecAnt, const ContasDespesa& contas) {
    // "3", the eight digits and "00": the first eleven digits of the account,
    // which the chart completes with zeros.
    QString c = codigo(catecAnt) + QStringLiteral("00");
    if (c.size() != 11 || !soDigitos(c)) return CategoriaInvalida::NaoExiste;
    const auto conta = [&] { return contas.grupo(c.leftJustified(kDigitos, u'0')); };
    if (const auto g = conta())
        return semGrupo(*g) ? CategoriaInvalida::InformeSubelemento : CategoriaInvalida::Nenhuma;
    for (int p = 9; p >= 2; --p) {
        c[p - 1] = u'0';
        const auto g = conta();
        if (!g) continue;
        if (!semGrupo(*g)) return CategoriaInvalida::Nenhuma;
        // Only the sub-element was zeroed: the element wants one.
        return p >= 8 ? CategoriaInvalida::InformeSubelemento : CategoriaInvalida::NaoExiste;
    }
    return CategoriaInvalida::NaoExiste;
}

QString comSubelemento99(const QString& catecAnt) {
    // Up to the element, with or without the dot before the sub-element.
    static const QRegularExpression elemento(QStringLiteral("^\\d\\.\\d\\.\\d\\d\\.\\d\\d\\.?"));
    const QString c = catecAnt.trimmed().left(10);
    const QRegularExpressionMatch m = elemento.match(c);
    if (!m.hasMatch()) return {};
    QString base = m.captured(0);
    if (!base.endsWith(u'.')) base += u'.';
    return base + QStringLiteral("99");
}

} // namespace sigap::params::restos
