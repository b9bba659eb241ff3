/*
 * Tells a SIGAP file's kind from its path and gives the column renames the viewer applies to that
 * kind. The table reader renames cells through renamedColumns(fileKind(path)), and the problem
 * marks look fields up through the same map, so both agree on the names.
 */
#include "view/FileKind.h"

#include <QStringList>

namespace sigap::view {

QString fileKind(const QString& path) {
    // Order matters because the test is a substring match: a name that ends another must come
    // after it, as "FUNCAO.XML" after "SUBFUNCAO.XML" and "RECEITA.XML" after
    // "BALANCETERECEITA.XML".
    static const QStringList kinds = {
        QStringLiteral("ORGAO.XML"),
        QStringLiteral("UNIDADEORCAMENTARIA.XML"),
        QStringLiteral("SUBFUNCAO.XML"),
        QStringLiteral("FUNCAO.XML"),
        QStringLiteral("PROGRAMA.XML"),
        QStringLiteral("PROJETOATIVIDADEOPERACAOESPECIAL.XML"),
        QStringLiteral("RUBRICADESPESA.XML"),
        QStringLiteral("RECURSOVINCULADO.XML"),
        QStringLiteral("CREDOR.XML"),
        QStringLiteral("CONTADISPONIBILIDADE.XML"),
        QStringLiteral("CONTAOPERACAO.XML"),
        QStringLiteral("EMPENHO.XML"),
        QStringLiteral("COMPROVANTELIQUIDACAO.XML"),
        QStringLiteral("LIQUIDACAO.XML"),
        QStringLiteral("PAGAMENTOFINANCEIRO.XML"),
        QStringLiteral("PAGAMENTO.XML"),
        QStringLiteral("BALANCETERECEITA.XML"),
        QStringLiteral("RECEITA.XML"),
        QStringLiteral("BALANCETEDESPESA.XML"),
        QStringLiteral("DECRETO.XML"),
        QStringLiteral("BALANCETEVERIFICACAO.XML"),
        QStringLiteral("RECEITADESPESAEXTRAORCAMENTARIA.XML"),
        QStringLiteral("SUBSIDIOVEREADORES.XML"),
    };
    const QString upper = path.toUpper();
    for (const QString& k : kinds)
        if (upper.contains(k)) return k;
    return {};
}

QHash<QString, QString> renamedColumns(const QString& kind) {
    if (kind == u"PAGAMENTO.XML")
        return {{QStringLiteral("pagCreditoCodigoContaBalanceteVerificacao"),
                 QStringLiteral("pagCreditoCodigoContaBalancete")}};
    // Every kind but "PAGAMENTO.XML", the empty kind included, gets no renames.
    return {};
}

} // namespace sigap::view
