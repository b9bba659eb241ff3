#include "data/Error.h"
#include "db/demo/LogFaults.h"
#include "db/demo/Seeding.h"

#include <QSet>

#include <algorithm>

// The problems LIQUIDACAO.XML, COMPROVANTELIQUIDACAO.XML and PAGAMENTO.XML
// log, shown by the September run of the business files. Only links change:
// a supplier's taxpayer number, a liquidation's documents, the date of one
// liquidation and the liquidation a payment names; no value, and no date of a
// commitment, which the reconciliation with the journal compares.
//
// Not seeded: "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO" of the two
// liquidation files. They read the selected entity's rows by its audit-court
// code, and the run of entity 01 needs that code to start at all.
// PAGAMENTOFINANCEIRO.XML logs nothing.
namespace sigap::demo {
namespace {

constexpr int kMonth = 9;
const QString kLiquidacao = QStringLiteral("LIQUIDACAO.XML");
const QString kComprovante = QStringLiteral("COMPROVANTELIQUIDACAO.XML");
const QString kPagamento = QStringLiteral("PAGAMENTO.XML");

class ExpenseFaults {
public:
    explicit ExpenseFaults(LogFaultSeeder& s) : s_(s), ex_(s.exercise()) {
        // The host numbers the September commitments file holds: the
        // prefeitura's commitments up to September and its restos.
        for (const Commitment& c : ex_.commitments)
            if (ex_.entityOf(c) == Prefeitura && (c.resto || c.date.month() <= kMonth))
                exported_.insert(c.nempg);
    }

    // A company paid by the prefeitura whose CNPJ was never recorded. The
    // registry faults break the least used companies of the first half-year:
    // a company first paid after June is taken, the least liquidated, else the
    // most used one.
    void supplierWithoutTaxpayer() {
        const QString primeiroSemestre =
            QStringLiteral("exists (select 1 from DESPES A join DESDIS B on B.FICHA = A.FICHA"
                           " where A.CODIF = D.CODIF and B.EMPRESA = ? and B.EXTRA = 'N'"
                           " and A.DATAE >= ? and A.DATAE < ?)");
        const QString liquidacoes =
            QStringLiteral("(select count(*) from VIEWLIQ L join DESPES A on A.PKEMP = L.PKEMP"
                           " where A.CODIF = D.CODIF)");
        db::Query q(
            s_.transaction(),
            QStringLiteral("select first 1 D.CODIF, D.NOME from DESFOR D where D.CODTIP = '01'"
                           " and D.INSMF is not null and trim(D.INSMF) <> ''"
                           " and not exists (select 1 from TABEMPRESA E where E.CODIF = D.CODIF)"
                           " and exists (select 1 from DESPES A join DESDIS B on B.FICHA = A.FICHA"
                           " join VIEWLIQ L on L.PKEMP = A.PKEMP"
                           " where A.CODIF = D.CODIF and B.EMPRESA = ? and B.EXTRA = 'N'"
                           " and L.DATAE >= ? and L.DATAE < ?)"
                           " order by case when %1 then 1 else 0 end,"
                           " case when %1 then -%2 else %2 end, D.CODIF")
                .arg(primeiroSemestre, liquidacoes));
        const QDate janeiro(ex_.year, 1, 1);
        const QDate julho(ex_.year, 7, 1);
        q.open({int(Prefeitura), janeiro, QDate(ex_.year, kMonth + 1, 1), int(Prefeitura), janeiro,
                julho, int(Prefeitura), janeiro, julho});
        if (!q.next())
            throw Error(QStringLiteral("Demonstração: sem fornecedor pessoa jurídica da "
                                       "prefeitura para semear as falhas do LIQUIDACAO.XML."));
        const qint64 codif = q.value(0).toInt();
        const QString nome = q.value(1).toString();
        q.close();
        s_.change(QStringLiteral("update DESFOR set INSMF = null where CODIF = ?"), {codif});
        add(kLiquidacao, QStringLiteral("CAMPO CNPJ/CPF NÃO PODE SER VAZIO"),
            QString::number(codif),
            QStringLiteral("fornecedor %1 – %2 sem CNPJ (DESFOR.INSMF)").arg(codif).arg(nome));
    }

    // A liquidation of September whose invoice was never entered.
    void liquidationWithoutDocument() {
        for (const Commitment& c : budgetCommitments()) {
            for (const Liquidation& l : c.liquidations) {
                if (l.date.month() != kMonth || l.value <= 0) continue;
                s_.change(QStringLiteral("delete from NOTA where PKEMP = ? and NUMSUB = ?"),
                          {c.pkemp, l.numsub});
                used_.insert(c.pkemp);
                add(kComprovante, QStringLiteral("Liquidação não possui comprovante informado."),
                    QString::number(c.pkemp),
                    QStringLiteral("liquidação nº %1 de %2 do empenho nº %3 sem o documento "
                                   "(NOTA)")
                        .arg(l.numsub)
                        .arg(shown(l.date))
                        .arg(c.nempg));
                return;
            }
        }
        throw Error(QStringLiteral("Demonstração: sem liquidação de setembro da prefeitura para "
                                   "semear as falhas do COMPROVANTELIQUIDACAO.XML."));
    }

    // A liquidation typed a month before its commitment: September's files
    // have the liquidation and its document, not the commitment.
    void liquidationBeforeCommitment() {
        for (const Commitment& c : budgetCommitments()) {
            if (c.date.month() <= kMonth || exported_.contains(c.nempg)) continue;
            for (const Liquidation& l : c.liquidations) {
                if (l.value <= 0) continue;
                const QDate moved(ex_.year, kMonth, 28);
                s_.change(
                    QStringLiteral("update DESLIQ set DATAE = ? where PKEMP = ? and NUMSUB = ?"),
                    {moved, c.pkemp, l.numsub});
                used_.insert(c.pkemp);
                const QString text = QStringLiteral("liquidação nº %1 do empenho nº %2 de %3 "
                                                    "datada de %4 em vez de %5 (DESLIQ.DATAE)")
                                         .arg(l.numsub)
                                         .arg(c.nempg)
                                         .arg(shown(c.date), shown(moved), shown(l.date));
                const QString n = QString::number(c.nempg);
                add(kLiquidacao,
                    QStringLiteral("EMPENHO Nº ") + n +
                        QStringLiteral(" NÃO ENCONTRATO NA TABELA DE EMPENHOS"),
                    QString::number(c.pkemp), text);
                add(kComprovante,
                    QStringLiteral("EMPENHO Nº ") + n +
                        QStringLiteral(" NÃO ENCONTRADO NA TABELA DE EMPENHOS"),
                    QString::number(c.pkemp), text);
                return;
            }
        }
        throw Error(QStringLiteral("Demonstração: sem empenho do último trimestre para semear as "
                                   "falhas do LIQUIDACAO.XML."));
    }

    // A payment that names a liquidation its commitment never had.
    void paymentOfMissingLiquidation() {
        for (const Commitment& c : budgetCommitments()) {
            if (used_.contains(c.pkemp)) continue;
            for (const Payment& p : c.payments) {
                if (p.date.month() > kMonth || p.value <= 0) continue;
                int numliq = 0;
                for (const Liquidation& l : c.liquidations)
                    numliq = std::max({numliq, l.numsub, l.numsuba});
                numliq += 90;
                s_.change(
                    QStringLiteral("update DESSUB set NUMLIQ = ? where PKEMP = ? and NUMSUB = ?"),
                    {numliq, c.pkemp, p.numsub});
                add(kPagamento,
                    QStringLiteral("LIQUIDAÇÃO %1 NÃO ENCONTRADA NA TABELA DE LIQUIDAÇÃO")
                        .arg(numliq),
                    QString::number(c.pkemp),
                    QStringLiteral("pagamento nº %1 de %2 do empenho nº %3 da liquidação nº %4 "
                                   "em vez de %5 (DESSUB.NUMLIQ)")
                        .arg(p.numsub)
                        .arg(shown(p.date))
                        .arg(c.nempg)
                        .arg(numliq)
                        .arg(p.numliq));
                return;
            }
        }
        throw Error(QStringLiteral("Demonstração: sem pagamento da prefeitura para semear as "
                                   "falhas do PAGAMENTO.XML."));
    }

private:
    QList<Commitment> budgetCommitments() const {
        QList<Commitment> out;
        for (const Commitment& c : ex_.commitments)
            if (ex_.entityOf(c) == Prefeitura && !c.resto && !used_.contains(c.pkemp))
                out.append(c);
        return out;
    }
    void add(const QString& file, const QString& description, const QString& key,
             const QString& text) {
        s_.add(kMonth, {QStringLiteral("negocios")}, file, description, key, text);
    }

    LogFaultSeeder& s_;
    const Exercise& ex_;
    QSet<int> exported_; // host numbers of the commitments in September's file
    QSet<int> used_;     // commitments broken already, one problem each
};

} // namespace

void seedExpenseLogFaults(LogFaultSeeder& s) {
    ExpenseFaults f(s);
    f.supplierWithoutTaxpayer();
    f.liquidationWithoutDocument();
    f.liquidationBeforeCommitment();
    f.paymentOfMissingLiquidation();
}

} // namespace sigap::demo
