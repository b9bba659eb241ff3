/*
 * Builds the ledger printout opened from the trial balance grid, along with the reduced page
 * header it uses. ledgerHeader keeps only the exercise year from the client header, plus the logo
 * when the LOGO table allows it. ledgerReport turns each LedgerAccount into one group. That group
 * holds an opening balance row, then the postings, then two footer rows for the period movement
 * and the current balance.
 */
#include "balance/report/BalanceReports.h"

#include "balance/BalanceTexts.h"
#include "data/DataModule.h"

namespace sigap::balance {

// The full client header is loaded only to copy its year and logo. The read-only transaction
// serves the one query on the first LOGO row that has an image.
report::Header ledgerHeader(TDM& dm) {
    const report::Header client = report::loadHeader(dm);
    report::Header h;
    h.exercicio = client.exercicio;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    const QString mostra =
        db::scalar(tr, QStringLiteral("SELECT FIRST 1 MOSTRA FROM LOGO WHERE LOGO IS NOT NULL"))
            .toString()
            .trimmed();
    // Only a MOSTRA of exactly "S" after trimming adds the logo. Any other value, lowercase "s"
    // included, leaves it out.
    if (mostra == u"S") h.logo = client.logo;
    return h;
}

report::Document ledgerReport(const std::vector<LedgerAccount>& accounts,
                              const report::Header& header) {
    report::Document doc;
    doc.title = QStringLiteral("R A Z Ã O ");
    doc.header = header;
    doc.pageNumbers = report::PageNumbers::Pag;
    doc.pageLayout = report::Document::letterPageLayout();
    doc.shading = true;
    doc.fontPoints = 7.5;
    doc.columnGapMm = 2;
    const auto right = Qt::AlignRight;
    doc.columns = {{QStringLiteral("DATA"), 16},
                   {QStringLiteral("HISTÓRICO")},
                   {QStringLiteral("DÉBITO"), 22, right},
                   {QStringLiteral("CRÉDITO"), 22, right},
                   {QStringLiteral("SALDO"), 22, right},
                   {QStringLiteral("D/C"), 6, Qt::AlignHCenter},
                   {QStringLiteral("UG"), 6, Qt::AlignHCenter}};

    for (const LedgerAccount& a : accounts) {
        // The group heading is the masked code, three spaces and the title, with the account's
        // nature passed alongside it.
        report::Group group(maskedAccount(a.balco) + QStringLiteral("   ") + a.titco, a.nature);
        // The opening row fills only the history, SALDO and D/C cells. The balance is printed
        // without sign, and the letter from dcAnterior carries its side.
        report::Row opening({QString(), QStringLiteral("S A L D O   A N T E R I O R . . . ."),
                             QString(), QString(), amountWithoutSign(a.saldoAnterior),
                             a.dcAnterior()});
        opening.bold = true;
        group.rows.push_back(std::move(opening));
        // Posting cells follow the seven columns, with the UG zero-padded to two digits as in the
        // balance report.
        for (const LedgerPosting& p : a.postings)
            group.rows.push_back(report::Row(
                {p.datae.toString(QStringLiteral("dd/MM/yyyy")), p.discri, p.debit.toBrazilian(2),
                 p.credi.toBrazilian(2), amountWithoutSign(p.saldo), p.dc,
                 QStringLiteral("%1").arg(p.ug, 2, 10, QChar(u'0'))}));
        // The first footer holds the period's debit and credit totals with the unsigned movement
        // and its letter. The second holds the current balance and its letter.
        group.footer.push_back(
            report::Row({QString(), QStringLiteral("M O V I M E N T O   P E R I O D O . . ."),
                         a.debitTotal.toBrazilian(2), a.creditTotal.toBrazilian(2),
                         amountWithoutSign(a.movement()), a.movementLetter()}));
        group.footer.push_back(
            report::Row({QString(), QStringLiteral("S A L D O   A T U A L . . . . . . . . ."),
                         QString(), QString(), amountWithoutSign(a.saldoAtual()), a.dcAtual()}));
        doc.groups.push_back(std::move(group));
    }
    return doc;
}

} // namespace sigap::balance
