/*
 * Turns the trial balance's rows, the inconsistency lines and the postings on synthetic accounts
 * into report::Document values for the shared renderer. Each function fills a fresh Document in
 * the same way: title and subtitle, the header the caller passes, page layout and type sizes, the
 * column list, then one Group of Rows. The balance also adds a summary row of totals. Cells go in
 * column order, so each Row's list has to match the columns declared just above it.
 */
#include "balance/report/BalanceReports.h"

#include "balance/BalanceTexts.h"

namespace sigap::balance {
namespace {

// Pads the entity code to at least two digits: 3 gives "03" and 12 stays "12". 125 is kept whole,
// since the width is only a minimum.
QString ugText(qint64 ug) {
    return QStringLiteral("%1").arg(ug, 2, 10, QChar(u'0'));
}

} // namespace

report::Document balanceReport(const BalanceView& view, const report::Header& header) {
    report::Document doc;
    doc.title = typeText(view.type);
    doc.subtitle = periodText(view.period);
    doc.header = header;
    // Nine columns with the masked codes and four amounts: A4 lying down.
    doc.pageLayout.setOrientation(QPageLayout::Landscape);
    doc.shading = true;
    doc.fontPoints = 7.5;
    doc.columnGapMm = 2;
    doc.rowGapMm = 0.4;
    const auto right = Qt::AlignRight;
    doc.columns = {{QStringLiteral("C O N T A"), 37},
                   {QStringLiteral("E N T."), 10, Qt::AlignHCenter},
                   {QStringLiteral("T I T U L O S")},
                   {QStringLiteral("GR"), 6, Qt::AlignHCenter},
                   {QStringLiteral("SALDO ANTERIOR"), 29, right},
                   {QStringLiteral("DÉBITO"), 29, right},
                   {QStringLiteral("CRÉDITO"), 29, right},
                   {QStringLiteral("SALDO ATUAL"), 29, right},
                   {QStringLiteral("D_C"), 8, Qt::AlignHCenter}};

    report::Group group;
    // The cells follow the nine columns in order. Amounts here go through amountInParentheses,
    // while the totals row below uses toBrazilian(2).
    for (const BalanceRow& r : view.rows) {
        // Analytic titles a step further in than the synthetic ones, which are bold.
        report::Row row({maskedAccount(r.balco), ugText(r.ug),
                         (r.isAnalytic() ? QStringLiteral("   ") : QString()) + r.titco, r.grupo,
                         amountInParentheses(r.saldoInicial), amountInParentheses(r.debit),
                         amountInParentheses(r.credi), amountInParentheses(r.saldoFinal), r.dc});
        // Synthetic rows are bold, matching the font role the grid's BalanceModel gives them.
        row.bold = !r.isAnalytic();
        group.rows.push_back(std::move(row));
    }
    doc.groups.push_back(std::move(group));
    const BalanceTotals& t = view.totals;
    // The summary row puts its label under TITULOS and the four totals under their amount columns.
    // It has eight cells and stops before D_C.
    doc.summary.push_back(report::Row({QString(), QString(), QStringLiteral("TOTAIS"), QString(),
                                       t.saldoInicial.toBrazilian(2), t.debit.toBrazilian(2),
                                       t.credi.toBrazilian(2), t.saldoFinal.toBrazilian(2)}));
    return doc;
}

// Type and period come in as separate arguments because the panel can be printed with no balance
// loaded.
report::Document inconsistencyReport(const QStringList& lines, BalanceType type, int period,
                                     const report::Header& header) {
    report::Document doc;
    doc.title = typeText(type);
    doc.subtitle = periodText(period);
    doc.header = header;
    doc.rowGapMm = 0.3;
    // There is a single column with an empty heading. Each panel line becomes a one-cell row in
    // the one titled group.
    doc.columns = {{QString()}};
    report::Group group(QStringLiteral("Relação de inconsistências"));
    for (const QString& line : lines)
        group.rows.push_back(report::Row({line}));
    doc.groups.push_back(std::move(group));
    return doc;
}

// Each posting gives seven cells: control number, date as dd/MM/yyyy, zero-padded entity, the
// account code as stored (not masked), history, debit and credit.
report::Document titlePostingsReport(const std::vector<TitlePosting>& postings,
                                     const report::Header& header) {
    report::Document doc;
    doc.title = QStringLiteral("D  I  Á  R  I  O");
    doc.subtitle = QStringLiteral(
        "ERROS NOS LANÇAMENTOS\nLANÇAMENTOS FORAM EFETUADOS EM CONTAS SINTÉTICAS(TÍTULOS) "
        "VERIFIQUE AS CLASSIFICAÇÕES ORÇAMENTÁRIAS ABAIXO !!!");
    doc.header = header;
    doc.pageLayout = report::Document::letterPageLayout();
    doc.recordRules = true;
    doc.fontPoints = 7.5;
    const auto right = Qt::AlignRight;
    doc.columns = {{QStringLiteral("N.Controle"), 17, right},
                   {QStringLiteral("Data"), 16},
                   {QStringLiteral("Entidade"), 13, Qt::AlignHCenter},
                   {QStringLiteral("Conta"), 29},
                   {QStringLiteral("Histórico do lançamento")},
                   {QStringLiteral("Débito"), 22, right},
                   {QStringLiteral("Crédito"), 22, right}};
    report::Group group;
    for (const TitlePosting& p : postings)
        group.rows.push_back(report::Row(
            {QString::number(p.sequencia), p.datae.toString(QStringLiteral("dd/MM/yyyy")),
             ugText(p.ug), p.balco, p.discri, p.debit.toBrazilian(2), p.credi.toBrazilian(2)}));
    doc.groups.push_back(std::move(group));
    return doc;
}

} // namespace sigap::balance
