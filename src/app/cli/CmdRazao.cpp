/*
 * Prints the ledger (razão) of one account, optionally limited to one entity and a date range. The
 * options are checked first: dates must be dd/mm/aaaa, and --csv and --pdf exclude each other.
 * razao then builds one LedgerAccount per matching account, each with its postings, balances and
 * totals. Those accounts go to a PDF, to CSV on stdout, or to a fixed-width text listing on
 * stdout.
 */
#include "Cli.h"

#include "balance/BalanceTexts.h"
#include "balance/BalanceView.h"
#include "balance/Ledger.h"
#include "balance/report/BalanceReports.h"
#include "data/DataModule.h"
#include "view/Csv.h"

#include <QFileInfo>
#include <cstdio>

namespace sigap::cli {
namespace {

using namespace balance;

// An absent or empty option gives a null QDate, leaving that end of the period open. Any text that
// does not parse as a real dd/MM/yyyy day is a usage error.
QDate dateOption(const Args& args, const QString& name) {
    const QString text = args.option(name);
    if (text.isEmpty()) return {};
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw UsageError{QStringLiteral("--%1 deve ser uma data dd/mm/aaaa: %2").arg(name, text)};
    return d;
}

QString dateText(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

void printText(const std::vector<LedgerAccount>& accounts) {
    const auto line = [](const QString& date, const QString& history, const QString& debit,
                         const QString& credit, const QString& saldo, const QString& dc,
                         const QString& ug) {
        // Fixed columns: date in 11, history cut to 50 and padded to 51, three amounts
        // right-aligned in 16 each, then the D/C letter in 2 and the unit code.
        return date.leftJustified(11) + history.left(50).leftJustified(51) +
               debit.rightJustified(16) + credit.rightJustified(16) + saldo.rightJustified(16) +
               u' ' + dc.leftJustified(2) + u' ' + ug;
    };
    // Each account prints as a block: title, previous balance, one line per posting, period
    // movement, current balance, then a blank line.
    for (const LedgerAccount& a : accounts) {
        printLine(maskedAccount(a.balco) + QStringLiteral("  ") + a.titco + QStringLiteral("  (") +
                  a.nature + u')');
        printLine(line({}, QStringLiteral("SALDO ANTERIOR"), {}, {},
                       amountWithoutSign(a.saldoAnterior), a.dcAnterior(), {}));
        for (const LedgerPosting& p : a.postings)
            printLine(line(dateText(p.datae), p.discri.simplified(), p.debit.toBrazilian(2),
                           p.credi.toBrazilian(2), amountWithoutSign(p.saldo), p.dc,
                           QStringLiteral("%1").arg(p.ug, 2, 10, QChar(u'0'))));
        printLine(line({}, QStringLiteral("MOVIMENTO PERIODO"), a.debitTotal.toBrazilian(2),
                       a.creditTotal.toBrazilian(2), amountWithoutSign(a.movement()),
                       a.movementLetter(), {}));
        printLine(line({}, QStringLiteral("SALDO ATUAL"), {}, {}, amountWithoutSign(a.saldoAtual()),
                       a.dcAtual(), {}));
        printLine({});
    }
}

// The ledger's rows with their computed columns, exact amounts with ".".
void printCsv(const std::vector<LedgerAccount>& accounts) {
    // The CSV has one row per posting, repeating the account's code, title, nature and opening
    // balance on every row. An account with no postings therefore adds no row. Amounts use four
    // decimals.
    printLine(view::csvLine({"BALCO", "UG", "TIPO", "TITCO", "DATAE", "DISCRI", "DEBIT", "CREDI",
                             "SALDO_ANTERIOR", "SALDO", "D_C", "D_C_ANTERIOR"}));
    for (const LedgerAccount& a : accounts)
        for (const LedgerPosting& p : a.postings)
            printLine(view::csvLine({a.balco, QString::number(p.ug), a.nature, a.titco,
                                     dateText(p.datae), p.discri, p.debit.toString(4),
                                     p.credi.toString(4), a.saldoAnterior.toString(4),
                                     p.saldo.toString(4), p.dc, a.dcAnterior()}));
}

} // namespace

int runRazao(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    LedgerRequest request;
    request.account = args.option(QStringLiteral("account")).trimmed();
    // The account is the only required option; blanks around it are trimmed first.
    if (request.account.isEmpty()) throw UsageError{QStringLiteral("informe a conta (--account)")};
    request.entity = args.option(QStringLiteral("entity")).trimmed();
    if (!request.entity.isEmpty() && !isEntityCode(request.entity))
        throw UsageError{QStringLiteral("--entity deve ser o código numérico da entidade")};
    request.from = dateOption(args, QStringLiteral("from"));
    request.to = dateOption(args, QStringLiteral("to"));
    // ledgerRequestProblem judges the request as a whole; any text it returns becomes the usage
    // error.
    if (const QString wrong = ledgerRequestProblem(request); !wrong.isEmpty())
        throw UsageError{wrong};
    const QString pdf = args.option(QStringLiteral("pdf"));
    if (!pdf.isEmpty() && args.flag(QStringLiteral("csv")))
        throw UsageError{QStringLiteral("escolha --csv ou --pdf")};

    const std::unique_ptr<TDM> connected = connectedDataModule(args.iniPath());
    TDM& dm = *connected;
    const std::vector<LedgerAccount> accounts = razao(dm, request);
    // Output goes to exactly one place: the PDF when --pdf is given, else CSV with --csv, else the
    // text listing.
    if (!pdf.isEmpty()) {
        const QString path = QFileInfo(pdf).absoluteFilePath();
        const int pages = report::savePdf(path, ledgerReport(accounts, ledgerHeader(dm)));
        std::fprintf(stderr, "Razão impresso: %s (%d página(s))\n", qPrintable(path), pages);
    } else if (args.flag(QStringLiteral("csv"))) {
        printCsv(accounts);
    } else {
        printText(accounts);
    }
    // An empty ledger is still Ok; the notice goes to stderr so it never mixes with CSV rows.
    if (accounts.empty())
        std::fprintf(stderr, "Nenhum lançamento da conta %s no período.\n",
                     qPrintable(request.account));
    return Ok;
}

} // namespace sigap::cli
