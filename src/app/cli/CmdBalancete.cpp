/*
 * Implements the balancete subcommand. runBalancete validates the options without touching the
 * database, connects, and then either shows the stored balance or recalculates it. showStored
 * loads one BalanceView and can print it as a table or CSV, save it as a PDF and list its
 * inconsistencies, in that order. recalculate runs recalcula with a port that treats a stop signal
 * as a stop request, and maps the outcome to Exit codes.
 */
#include "Cli.h"
#include "StopSignals.h"

#include "balance/Analysis.h"
#include "balance/BalanceTexts.h"
#include "balance/BalanceView.h"
#include "balance/Entities.h"
#include "balance/TrialBalance.h"
#include "balance/report/BalanceReports.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "view/Csv.h"

#include <QFileInfo>
#include <cstdio>

namespace sigap::cli {
namespace {

using namespace balance;

// Messages on stderr; a stop signal is the calculation's stop request.
class StopAwareConsolePort : public ConsolePort {
public:
    // Any received stop signal, whatever its number, asks the calculation to stop.
    bool stopRequested() const override { return stopSignal() != 0; }
};

// Fixed-width rows: account in 25 columns, entity 5, title cut to 44 and padded to 45, group 3,
// then each amount right-aligned in 18 columns, then D/C.
void printTable(const BalanceView& view) {
    QString heading = typeText(view.type) + QStringLiteral(" - ") + periodText(view.period);
    if (view.periodRead == kMesAberturaCarregada) heading += QStringLiteral(" (XML carregado)");
    if (view.type == BalanceType::Isolado) heading += QStringLiteral(" - Entidade ") + view.entity;
    printLine(heading);
    const auto line = [](const QString& conta, const QString& ent, const QString& titulo,
                         const QString& gr, const QStringList& amounts, const QString& dc) {
        QString l = conta.leftJustified(25) + ent.leftJustified(5) +
                    titulo.left(44).leftJustified(45) + gr.leftJustified(3);
        for (const QString& a : amounts)
            l += a.rightJustified(18);
        return l + u' ' + dc;
    };
    printLine(line(QStringLiteral("CONTA"), QStringLiteral("ENT."), QStringLiteral("TÍTULO"),
                   QStringLiteral("GR"),
                   {QStringLiteral("SALDO ANTERIOR"), QStringLiteral("DÉBITO"),
                    QStringLiteral("CRÉDITO"), QStringLiteral("SALDO ATUAL")},
                   QStringLiteral("D/C")));
    for (const BalanceRow& r : view.rows)
        printLine(line(maskedAccount(r.balco), QStringLiteral("%1").arg(r.ug, 2, 10, QChar(u'0')),
                       r.titco, r.grupo,
                       {r.saldoInicial.toBrazilian(2), r.debit.toBrazilian(2),
                        r.credi.toBrazilian(2), r.saldoFinal.toBrazilian(2)},
                       r.dc));
    const BalanceTotals& t = view.totals;
    printLine(line(QStringLiteral("TOTAIS"), {}, QStringLiteral("(contas analíticas)"), {},
                   {t.saldoInicial.toBrazilian(2), t.debit.toBrazilian(2), t.credi.toBrazilian(2),
                    t.saldoFinal.toBrazilian(2)},
                   {}));
}

// Exact stored values, "." as decimal point: for spreadsheets and scripts.
void printCsv(const BalanceView& view) {
    printLine(view::csvLine({"MES", "UG", "BALCO", "TITCO", "GRUPO", "TIPO", "D_C", "SALDO_INICIAL",
                             "DEBIT", "CREDI", "SALDO_FINAL"}));
    for (const BalanceRow& r : view.rows)
        printLine(
            view::csvLine({QString::number(r.mes), QString::number(r.ug), r.balco, r.titco, r.grupo,
                           r.tipo, r.dc, r.saldoInicial.toString(4), r.debit.toString(4),
                           r.credi.toString(4), r.saldoFinal.toString(4)}));
    const BalanceTotals& t = view.totals;
    printLine(view::csvLine({QString::number(view.periodRead),
                             {},
                             {},
                             QStringLiteral("TOTAL"),
                             {},
                             {},
                             {},
                             t.saldoInicial.toString(4),
                             t.debit.toString(4),
                             t.credi.toString(4),
                             t.saldoFinal.toString(4)}));
}

// The stored balance as the window shows it: --show, --analyse, --pdf.
int showStored(const Args& args, TDM& dm, int month, BalanceType type, const QString& entity) {
    // Plain port: nothing here runs a long calculation that could be stopped.
    ConsolePort port;
    int periodRead = month;
    // The loaded opening is stored under the opening period; periodRead keeps the requested month
    // so the heading and the CSV can tell the two apart.
    const int period = month == kMesAberturaCarregada ? kMesAbertura : month;
    // Only the isolated opening can choose between the loaded and the calculated data: Loaded
    // switches periodRead, and Ask prints the question and keeps the calculated data.
    if (type == BalanceType::Isolado && month == kMesAbertura) {
        const Opening opening = openingToShow(dm, entity);
        if (opening == Opening::Loaded) periodRead = kMesAberturaCarregada;
        // Unattended, the calculated opening; --month -1 shows the loaded one.
        if (opening == Opening::Ask)
            std::fprintf(stderr, "%s: %s [Abertura]\n", qPrintable(kAberturaTitle),
                         qPrintable(kAberturaQuestion));
    }
    const BalanceView view = loadBalance(dm, period, periodRead, type, entity);
    // Nothing stored for that period, type and entity gives a warning and exit status 4.
    if (view.isEmpty()) {
        port.message(kAtencao, kNadaEncontrado, UserPort::Icon::Warning);
        return Refused;
    }
    // --show, --pdf and --analyse are independent and can be combined; only --analyse can change
    // the exit status.
    if (args.flag(QStringLiteral("show"))) {
        if (args.flag(QStringLiteral("csv")))
            printCsv(view);
        else
            printTable(view);
    }
    const QString pdf = args.option(QStringLiteral("pdf"));
    if (!pdf.isEmpty()) {
        const QString path = QFileInfo(pdf).absoluteFilePath();
        const int pages = report::savePdf(path, balanceReport(view, report::loadHeader(dm)));
        std::fprintf(stderr, "Balancete impresso: %s (%d página(s))\n", qPrintable(path), pages);
    }
    if (!args.flag(QStringLiteral("analyse"))) return Ok;
    const Analysis analysis = inconsistencias(dm, view);
    for (const QString& l : analysis.lines)
        printLine(l);
    return analysis.found() ? Problems : Ok;
}

// "Recalcular": refused while the journal posts to accounts missing from the
// chart; postings on synthetic accounts are listed afterwards (exit 1).
int recalculate(TDM& dm, int month, BalanceType type, const QString& entity) {
    StopAwareConsolePort port;
    const Recalculation r = recalcula(dm, port, month, type, entity);
    for (const QString& l : r.unknown)
        std::fprintf(stderr, "%s\n", qPrintable(l));
    const BalanceResult& result = r.result;
    // The port has printed the message.
    if (result.outcome == BalanceResult::Outcome::Stopped) return Stopped;
    if (result.outcome == BalanceResult::Outcome::UnknownEntity) return Usage;
    if (!result.stored()) return Refused;
    printLine(QString::number(result.rows));
    if (r.titles.empty()) return Ok;
    // Each posting on a synthetic account is listed on stderr, and the run ends with exit status
    // 1.
    for (const TitlePosting& p : r.titles)
        std::fprintf(stderr, "N.Controle %lld  %s  UG %02lld  %s  D %s  C %s  %s\n", p.sequencia,
                     qPrintable(p.datae.toString(QStringLiteral("dd/MM/yyyy"))), p.ug,
                     qPrintable(p.balco), qPrintable(p.debit.toBrazilian(2)),
                     qPrintable(p.credi.toBrazilian(2)), qPrintable(p.discri.simplified()));
    port.message(kErroNaChecagemTitle, kErroNaChecagem, UserPort::Icon::Warning);
    return Problems;
}

} // namespace

int runBalancete(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    // Any one of --show, --analyse or --pdf selects the stored balance instead of a recalculation.
    const bool stored = args.flag(QStringLiteral("show")) || args.flag(QStringLiteral("analyse")) ||
                        !args.option(QStringLiteral("pdf")).isEmpty();
    if (args.flag(QStringLiteral("csv")) && !args.flag(QStringLiteral("show")))
        throw UsageError{QStringLiteral("--csv acompanha --show")};
    // Only the stored balance has a loaded opening (-1) to show.
    const int month =
        args.intOption(QStringLiteral("month"), -2, stored ? kMesAberturaCarregada : 0, 14);
    // The default of -1 likewise marks a missing --type.
    const int type = args.intOption(QStringLiteral("type"), -1, 0, 2);
    if (month < -1) throw UsageError{QStringLiteral("informe o período (--month 0 a 14)")};
    if (type < 0) throw UsageError{QStringLiteral("informe o tipo (--type 0, 1 ou 2)")};
    QString entity = args.option(QStringLiteral("entity"));
    if (entity.isEmpty()) {
        if (type == int(balance::BalanceType::Isolado))
            throw UsageError{QStringLiteral("o balancete isolado (--type 0) pede --entity")};
        // Non-isolated types run with entity "0" when --entity is absent.
        entity = QStringLiteral("0");
    } else if (!isEntityCode(entity)) {
        throw UsageError{
            QStringLiteral("--entity deve ser o código numérico da entidade: %1").arg(entity)};
    }

    // The connection is made only after every option check, so usage mistakes never touch the
    // database.
    const std::unique_ptr<TDM> connected = connectedDataModule(args.iniPath());
    TDM& dm = *connected;
    if (stored) return showStored(args, dm, month, balance::BalanceType(type), entity);

    return recalculate(dm, month, BalanceType(type), entity);
}

} // namespace sigap::cli
