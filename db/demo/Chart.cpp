/*
 * Builds the audit court's chart of accounts for the demo catalog as a list of accounts sorted by
 * code, and supplies the code helpers the journal uses to reach its accounts. Analytic accounts
 * come from the catalog's rubrics, revenue codes, FUNDEB deductions and banks, from the fixed
 * payables table and from the constants in account. Each analytic account's missing ancestors are
 * then added as synthetic ones. Titles come from fixedTitles, the classification registries or the
 * revenue a deduction reduces. levelOf and ancestor drive the whole build, so every code must be
 * 15 characters long.
 */
#include "db/demo/Chart.h"

#include "data/Error.h"

#include <QHash>
#include <QMap>

namespace sigap::demo {
namespace {

constexpr int kLength = 15;
// Cumulative digit counts per level: level k is made of the first kLevelDigits[k-1] digits, so the
// groups are 1,1,1,1,1,2,2,2,2,2 wide.
constexpr int kLevelDigits[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};

// Fills up to 15 characters with zeros and cuts anything longer, e.g. "333903905" becomes
// "333903905000000".
QString padded(const QString& digits) {
    return digits.leftJustified(kLength, u'0', true);
}

// Titles of the synthetic accounts and of the fixed analytic ones, by their
// significant digits.
const QHash<QString, QString>& fixedTitles() {
    // Keys are significant prefixes (the code cut at its levelOf), not full codes. A fixed
    // analytic account whose prefix is missing here gets an empty title, and chartOfAccounts then
    // throws.
    static const QHash<QString, QString> t = {
        {"1", "ATIVO"},
        {"11", "ATIVO FINANCEIRO"},
        {"111", "DISPONÍVEL"},
        {"1111", "DISPONÍVEL EM MOEDA NACIONAL"},
        {"11111", "CAIXA"},
        {"1111101", "CAIXA – TESOURARIAS"},
        {"11112", "BANCOS CONTA MOVIMENTO"},
        {"1111201", "BANCOS CONTA MOVIMENTO – CONTAS DA ENTIDADE"},
        {"19", "ATIVO COMPENSADO"},
        {"191", "EXECUÇÃO DA RECEITA"},
        {"1911", "PREVISÃO DA RECEITA"},
        {"19111", "PREVISÃO INICIAL DA RECEITA"},
        {"1911101", "PREVISÃO INICIAL DA RECEITA ORÇAMENTÁRIA"},
        {"19112", "PREVISÃO ADICIONAL DA RECEITA"},
        {"1911201", "REESTIMATIVA DA RECEITA ORÇAMENTÁRIA"},
        {"192", "FIXAÇÃO E EXECUÇÃO DA DESPESA"},
        {"1921", "DOTAÇÃO ORÇAMENTÁRIA"},
        {"19211", "DOTAÇÃO INICIAL"},
        {"1921101", "DOTAÇÃO INICIAL DA LEI ORÇAMENTÁRIA"},
        {"19212", "CRÉDITOS ADICIONAIS"},
        {"1921201", "CRÉDITOS ADICIONAIS SUPLEMENTARES"},
        {"1921202", "CRÉDITOS ADICIONAIS ESPECIAIS"},
        {"19219", "(-) CANCELAMENTOS DE DOTAÇÃO"},
        {"1921901", "(-) ANULAÇÃO DE DOTAÇÕES POR DECRETO"},
        {"1924", "DESPESA EMPENHADA"},
        {"19241", "EMPENHOS DO EXERCÍCIO"},
        {"1924101", "EMPENHOS EMITIDOS E ANULADOS"},
        {"192410101", "EMPENHOS EMITIDOS"},
        {"192410102", "(-) EMPENHOS ANULADOS"},
        {"199", "COMPENSAÇÕES ATIVAS DIVERSAS"},
        {"1995", "CONTROLE DE RESTOS A PAGAR"},
        {"19951", "RESTOS A PAGAR NÃO PROCESSADOS"},
        {"1995101", "RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS"},
        {"2", "PASSIVO"},
        {"21", "PASSIVO FINANCEIRO"},
        {"211", "DEPÓSITOS"},
        {"2111", "CONSIGNAÇÕES"},
        {"21111", "CONSIGNAÇÕES – PREVIDÊNCIA SOCIAL"},
        {"2111101", "INSS RETIDO DE SERVIDORES E AUTÔNOMOS"},
        {"212", "OBRIGAÇÕES EM CIRCULAÇÃO"},
        {"2121", "OBRIGAÇÕES A PAGAR"},
        {"21211", "FORNECEDORES E PRESTADORES DE SERVIÇOS"},
        {"2121101", "FORNECEDORES – DO EXERCÍCIO"},
        {"2121102", "FORNECEDORES – RESTOS A PAGAR"},
        {"21212", "PESSOAL A PAGAR"},
        {"2121201", "PESSOAL A PAGAR – DO EXERCÍCIO"},
        {"2121202", "PESSOAL A PAGAR – RESTOS A PAGAR"},
        {"21213", "ENCARGOS SOCIAIS A RECOLHER"},
        {"2121301", "INSS – OBRIGAÇÕES PATRONAIS"},
        {"2121316", "RPPS – OBRIGAÇÕES PATRONAIS INTRA-ORÇAMENTÁRIAS"},
        {"24", "SALDO PATRIMONIAL"},
        {"241", "PATRIMÔNIO LÍQUIDO"},
        {"2411", "PATRIMÔNIO"},
        {"24111", "RESULTADOS ACUMULADOS"},
        {"2411101", "ATIVO REAL LÍQUIDO"},
        {"29", "PASSIVO COMPENSADO"},
        {"291", "EXECUÇÃO DA RECEITA"},
        {"2911", "RECEITA PREVISTA"},
        {"29111", "RECEITA A REALIZAR"},
        {"2911101", "RECEITA ORÇAMENTÁRIA A REALIZAR"},
        {"29112", "RECEITA REALIZADA"},
        {"2911201", "RECEITA ORÇAMENTÁRIA REALIZADA"},
        {"292", "EXECUÇÃO DA DESPESA"},
        {"2921", "CRÉDITOS ORÇAMENTÁRIOS"},
        {"29211", "CRÉDITOS AUTORIZADOS"},
        {"2921101", "CRÉDITOS ORÇAMENTÁRIOS AUTORIZADOS"},
        {"2924", "CRÉDITO EMPENHADO"},
        {"29241", "EXECUÇÃO DO CRÉDITO EMPENHADO"},
        {"2924101", "CRÉDITO EMPENHADO A LIQUIDAR"},
        {"292410101", "CRÉDITO EMPENHADO A LIQUIDAR"},
        {"2924102", "CRÉDITO EMPENHADO LIQUIDADO"},
        {"292410201", "CRÉDITO EMPENHADO LIQUIDADO A PAGAR"},
        {"2924103", "CRÉDITO EMPENHADO PAGO"},
        {"292410301", "CRÉDITO EMPENHADO LIQUIDADO E PAGO"},
        {"299", "COMPENSAÇÕES PASSIVAS DIVERSAS"},
        {"2995", "EXECUÇÃO DE RESTOS A PAGAR"},
        {"29951", "RESTOS A PAGAR NÃO PROCESSADOS"},
        {"2995101", "RP NÃO PROCESSADOS A LIQUIDAR"},
        {"2995102", "RP NÃO PROCESSADOS LIQUIDADOS"},
        {"3", "DESPESA ORÇAMENTÁRIA"},
        {"4", "RECEITA ORÇAMENTÁRIA"},
        {"41", "RECEITAS CORRENTES"},
        {"411", "RECEITA TRIBUTÁRIA"},
        {"4111", "IMPOSTOS"},
        {"41112", "IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA"},
        {"4111204", "IMPOSTO SOBRE A RENDA E PROVENTOS DE QUALQUER NATUREZA"},
        {"41113", "IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO"},
        {"4112", "TAXAS"},
        {"41122", "TAXAS PELA PRESTAÇÃO DE SERVIÇOS"},
        {"413", "RECEITA PATRIMONIAL"},
        {"4132", "RECEITAS DE VALORES MOBILIÁRIOS"},
        {"417", "TRANSFERÊNCIAS CORRENTES"},
        {"4172", "TRANSFERÊNCIAS INTERGOVERNAMENTAIS"},
        {"41721", "TRANSFERÊNCIAS DA UNIÃO"},
        {"4172101", "PARTICIPAÇÃO NA RECEITA DA UNIÃO"},
        {"41722", "TRANSFERÊNCIAS DOS ESTADOS"},
        {"4172201", "PARTICIPAÇÃO NA RECEITA DOS ESTADOS"},
        {"41724", "TRANSFERÊNCIAS MULTIGOVERNAMENTAIS"},
        {"42", "RECEITAS DE CAPITAL"},
        {"424", "TRANSFERÊNCIAS DE CAPITAL"},
        {"4242", "TRANSFERÊNCIAS INTERGOVERNAMENTAIS"},
        {"42421", "TRANSFERÊNCIAS DA UNIÃO"},
        {"5", "VARIAÇÕES PATRIMONIAIS DIMINUTIVAS"},
        {"51", "INTERFERÊNCIAS PASSIVAS"},
        {"511", "TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS"},
        {"5111", "TRANSFERÊNCIAS CONCEDIDAS – ORÇAMENTÁRIAS"},
        {"51111", "REPASSES CONCEDIDOS"},
        {"5111101", "REPASSES CONCEDIDOS A ENTIDADES DO MUNICÍPIO"},
        {"6", "VARIAÇÕES PATRIMONIAIS AUMENTATIVAS"},
        {"61", "INTERFERÊNCIAS ATIVAS"},
        {"611", "TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS"},
        {"6111", "TRANSFERÊNCIAS RECEBIDAS – ORÇAMENTÁRIAS"},
        {"61111", "REPASSES RECEBIDOS"},
        {"6111101", "REPASSES RECEBIDOS DE ENTIDADES DO MUNICÍPIO"},
        {"9", "DEDUÇÕES DA RECEITA ORÇAMENTÁRIA"},
    };
    return t;
}

// The liabilities of restos a pagar: element, then the kind of entity.
const QList<std::pair<QString, QString>>& payableAccounts() {
    // Full 15-digit codes, written exactly as payable returns them; chartOfAccounts inserts each
    // one as analytic with credit nature.
    static const QList<std::pair<QString, QString>> a = {
        {"212110100000000", "FORNECEDORES – DO EXERCÍCIO"},
        {"212120100000000", "PESSOAL A PAGAR – DO EXERCÍCIO"},
        {"212130100010000", "INSS PATRONAL A RECOLHER – DO EXERCÍCIO"},
        {"212131600010000", "RPPS PATRONAL A RECOLHER – DO EXERCÍCIO"},
        {"212110200020000", "RESTOS A PAGAR – FORNECEDORES – PODER EXECUTIVO"},
        {"212110200030000", "RESTOS A PAGAR – FORNECEDORES – PODER LEGISLATIVO"},
        {"212110200040000", "RESTOS A PAGAR – FORNECEDORES – PREVIDÊNCIA"},
        {"212120200020000", "RESTOS A PAGAR – PESSOAL – PODER EXECUTIVO"},
        {"212120200030000", "RESTOS A PAGAR – PESSOAL – PODER LEGISLATIVO"},
        {"212120200040000", "RESTOS A PAGAR – PESSOAL – PREVIDÊNCIA"},
        {"212130100020000", "RESTOS A PAGAR – INSS PATRONAL – PODER EXECUTIVO"},
        {"212130100030000", "RESTOS A PAGAR – INSS PATRONAL – PODER LEGISLATIVO"},
        {"212130100040000", "RESTOS A PAGAR – INSS PATRONAL – PREVIDÊNCIA"},
        {"212131600020000", "RESTOS A PAGAR – RPPS PATRONAL"},
    };
    return a;
}

// Natural balance: debit for assets, expenses and deductions; credit for the rest.
QChar classNature(const QString& balco) {
    // Only the first digit counts: "333903905000000" gives 'D' and "291110100000000" gives 'C'.
    return QStringLiteral("1359").contains(balco[0]) ? u'D' : u'C';
}

// The checks run in order: 199 and 299 have to be tested before the wider 19 and 29 prefixes. The
// bare tops "1" and "2" fall through to blank, while 3, 4 and 9 at any level are financial.
QChar systemOf(const QString& balco) {
    const QString p = balco.left(3);
    if (p == u"199" || p == u"299") return u'C';
    if (p.startsWith(u"19") || p.startsWith(u"29")) return u'O';
    if (p.startsWith(u"24") || p[0] == u'5' || p[0] == u'6') return u'P';
    if (p.startsWith(u"11") || p.startsWith(u"21") || QStringLiteral("349").contains(p[0]))
        return u'F';
    return u' ';
}

// Titles of the expense ancestors come from the classification registries.
QString expenseTitle(const Catalog& c, const QString& digits) {
    // Linear search that returns an empty title when the code is absent; titleOf passes that on,
    // and the final check rejects it.
    auto name = [](const QList<CodeName>& list, const QString& code) {
        for (const CodeName& n : list)
            if (n.code == code) return n.name;
        return QString();
    };
    // For "3339039" d is "339039": category 3, group 3, modality 90, element 39, so each case
    // reads the registry code at its own width.
    const QString d = digits.mid(1); // the category digits
    switch (d.size()) {
    case 1:
        return name(c.categorias, d);
    case 2:
        return name(c.grupos, d);
    case 3:
        // Level 4 holds the category, the group and only the first modality digit (e.g. "339"), so
        // no registry matches and the title is fixed text.
        return d == u"999" ? QStringLiteral("RESERVA DE CONTINGÊNCIA")
                           : QStringLiteral("APLICAÇÕES DIRETAS");
    case 4:
        return name(c.modalidades, d.mid(2));
    // The level-5 prefix has five digits, so d has four; no size 5 ever reaches this switch.
    case 6:
        return name(c.elementos, d.mid(4));
    default:
        return {};
    }
}

// Synthetic accounts take their title from the registries or the table above;
// a deduction's from the revenue it reduces.
QString titleOf(const Catalog& c, const QString& balco) {
    // Uses the significant prefix: "192410101000000" is level 7, so the lookup key is "192410101".
    const QString digits = balco.left(kLevelDigits[levelOf(balco) - 1]);
    QString t = fixedTitles().value(digits);
    if (t.isEmpty() && digits[0] == u'3') t = expenseTitle(c, digits);
    if (t.isEmpty() && digits[0] == u'9') {
        // A deduction borrows the title of the revenue account with the same digits under '4', so
        // "9…" finds nothing unless that "4…" prefix is in fixedTitles.
        const QString gross = fixedTitles().value(u'4' + digits.mid(1));
        if (!gross.isEmpty()) t = QStringLiteral("(-) DEDUÇÃO PARA O FUNDEB – ") + gross;
    }
    return t;
}

} // namespace

namespace account {

// "3.3.90.39.05" gives "3" + "33903905", padded to "333903905000000".
QString expense(const QString& catec) {
    return padded(u'3' + catecDigits(catec));
}

// Thirteen digits ("4" + "111202000000"), so padding adds the two trailing zeros.
QString revenue(const QString& codre) {
    return padded(u'4' + codreDigits(codre));
}

QString deduction(const QString& codre) {
    return padded(u'9' + codreDigits(codre));
}

// Seven prefix digits, the conta zero-padded to two, then six zeros: conta 3 of a bank gives
// "111120103000000". The code stays at 15 characters only while conta has at most two digits.
QString bank(const Bank& b) {
    return (b.cash ? QStringLiteral("1111101") : QStringLiteral("1111201")) +
           QStringLiteral("%1").arg(b.conta, 2, 10, QChar(u'0')) + QStringLiteral("000000");
}

// Current-year fichas are classified by CATEC alone. Restos are classified by CATEC, prior-year
// function (the first two characters of cfproAnt), ficha type and entity type. Inside each group
// the tests go from supplier to personnel to INSS or RPPS contribution.
QString payable(const Payable& p) {
    const QString& c = p.catec;
    const bool personnel = like(c, "3.1%");
    // "_" matches any modality, so "3.1.90.13.xx" and "3.1.91.13.xx" both count as contributions.
    const bool contribution = like(c, "3.1.__.13%");
    if (!p.resto) {
        if (!personnel) return "212110100000000";
        if (!contribution) return "212120100000000";
        if (like(c, "3.1.90.13%")) return "212130100010000";
        if (like(c, "3.1.91.13%")) return "212131600010000";
        return "212110100000000";
    }
    const QString& f = p.cfproAnt;
    // A pension resto needs both ficha type "PR" and a prior function starting with "09".
    const bool previdencia = p.fichaTipo == u"PR";
    if (previdencia && like(f, "09%")) {
        if (!personnel) return "212110200040000";
        if (!contribution) return "212120200040000";
        return "212130100040000";
    }
    // Executive-side resto: any non-legislative entity whose resto is neither pension nor function
    // 01 or 09. An RPPS contribution here goes to the single RPPS resto account.
    if (p.entityTipo != 2 && !previdencia && !like(f, "09%") && !like(f, "01%")) {
        if (!personnel) return "212110200020000";
        if (!contribution) return "212120200020000";
        if (like(c, "3.1.91.13%")) return "212131600020000";
        return "212130100020000";
    }
    // Legislative resto: entity type 2 with function 01. Combinations that no branch matches end
    // at the executive personnel resto below.
    if (p.entityTipo == 2 && like(f, "01%")) {
        if (!personnel) return "212110200030000";
        if (!contribution) return "212120200030000";
        if (like(c, "3.1.90.13%")) return "212130100030000";
        if (like(c, "3.1.91.13%")) return "212131600020000";
    }
    return "212120200020000";
}

} // namespace account

QString ancestor(const QString& balco, int level) {
    // Level 6 of "333903905000000" keeps seven digits: "333903900000000".
    return padded(balco.left(kLevelDigits[level - 1]));
}

// Scans from level 10 down and returns the first group that holds a non-zero digit. For
// "192410101000000" groups 10, 9 and 8 are "00" and group 7 is "01", so the result is 7.
int levelOf(const QString& balco) {
    for (int level = 10; level >= 1; --level) {
        const int from = level == 1 ? 0 : kLevelDigits[level - 2];
        const QStringView group = QStringView(balco).mid(from, kLevelDigits[level - 1] - from);
        for (QChar ch : group)
            if (ch != u'0') return level;
    }
    return 0;
}

// Supports only a trailing "%". Without one the lengths must match exactly, and any other "%" is
// compared literally. like("3.1.91.13.00", "3.1.__.13%") is true.
bool like(const QString& text, const QString& pattern) {
    // Patterns here end in "%" and use "_" for one character.
    const QString head = pattern.endsWith(u'%') ? pattern.chopped(1) : pattern;
    if (text.size() < head.size() || (!pattern.endsWith(u'%') && text.size() != head.size()))
        return false;
    for (qsizetype i = 0; i < head.size(); ++i)
        if (head[i] != u'_' && head[i] != text[i]) return false;
    return true;
}

QList<Account> chartOfAccounts(const Catalog& c) {
    // Keyed by code, so inserting a code twice keeps the later title, nature and flag. values()
    // then returns ascending code order.
    QMap<QString, Account> chart; // ordered by code, as the host lists it
    auto analytic = [&](const QString& balco, const QString& title, QChar nature) {
        chart.insert(balco, {balco, title, nature, systemOf(balco), true});
    };

    for (const CodeName& catec : c.catecs)
        analytic(account::expense(catec.code), catec.name, u'D');
    for (const RevenueItem& r : c.revenue) {
        analytic(account::revenue(r.codre), r.name, u'C');
        // A deduction account exists only for revenue items with a FUNDEB percentage above zero.
        if (r.fundebDeduction > 0)
            analytic(account::deduction(r.codre),
                     QStringLiteral("(-) DEDUÇÃO PARA O FUNDEB – ") + r.name, u'D');
    }
    for (const Bank& b : c.banks)
        analytic(account::bank(b), b.name, u'D');
    for (const auto& [balco, title] : payableAccounts())
        analytic(balco, title, u'C');
    // Each fixed account takes its title from titleOf, so the significant prefix of each one must
    // be a key in fixedTitles.
    const QString fixed[] = {account::kNetAssets,
                             account::kWithheldInss,
                             account::kForecastInitial,
                             account::kForecastAdded,
                             account::kRevenueToCollect,
                             account::kRevenueCollected,
                             account::kAppropriationInitial,
                             account::kCreditSupplementary,
                             account::kCreditSpecial,
                             account::kAppropriationCancelled,
                             account::kCreditAuthorised,
                             account::kCommitmentsIssued,
                             account::kCommitmentsAnnulled,
                             account::kToLiquidate,
                             account::kLiquidatedToPay,
                             account::kPaid,
                             account::kRestosControl,
                             account::kRestosToLiquidate,
                             account::kRestosLiquidated,
                             account::kTransfersGranted,
                             account::kTransfersReceived};
    for (const QString& balco : fixed) {
        // Reducing accounts carry the nature opposite to their class.
        const bool reducing =
            balco == account::kAppropriationCancelled || balco == account::kCommitmentsAnnulled;
        const QChar nature =
            reducing ? (classNature(balco) == u'D' ? u'C' : u'D') : classNature(balco);
        analytic(balco, titleOf(c, balco), nature);
    }

    // A snapshot of the analytic accounts, so the ancestors inserted below are not walked again.
    const QList<Account> analytics = chart.values();
    for (const Account& a : analytics) {
        // Levels 1 to levelOf-1, e.g. six ancestors for a level-7 expense account. A code already
        // present, analytic or not, is left as it is.
        for (int level = 1; level < levelOf(a.balco); ++level) {
            const QString code = ancestor(a.balco, level);
            if (chart.contains(code)) continue;
            chart.insert(code, {code, titleOf(c, code), classNature(code), systemOf(code), false});
        }
    }
    // Rejects any account whose trimmed title has fewer than three characters, which catches
    // registry lookups that returned nothing.
    for (const Account& a : std::as_const(chart))
        if (a.title.trimmed().size() < 3)
            throw Error(QStringLiteral("Demonstração: conta %1 sem título").arg(a.balco));
    return chart.values();
}

} // namespace sigap::demo
