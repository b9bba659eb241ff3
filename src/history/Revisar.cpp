/*
 * Re-checks months already sent. For each period up to the requested month, revisar finds the
 * month's last archived run and regenerates it as a check-only export into a scratch folder, using
 * the settings its manifest recorded. It then compares the sent files with the fresh ones, so each
 * month ends with either a comparison or a problem text. reviewLines turns the resulting Review
 * into report lines. The export talks to a QuietPort, which keeps messages to itself but passes
 * stop requests and yielding through to the caller's port.
 */
#include "history/Revisar.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "history/RunKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace sigap::history {
namespace {

// The dry runs report to no one; their last message says why one failed.
class QuietPort : public ExportPort {
public:
    // The caller's port is held only for the stop flag and yielding; it outlives this object,
    // which lives for one month of revisar's loop.
    explicit QuietPort(UserPort& outer) : outer_(outer) {}
    void message(const QString& title, const QString& text, Icon) override {
        // Each message overwrites the previous one (showAnalysis too), so only the last survives
        // to explain a refused or failed run.
        last = title + QStringLiteral(": ") + text;
    }
    void showAnalysis(const QString& title, const QStringList& lines) override {
        last = title + QStringLiteral(": ") + lines.join(u' ');
    }
    // Already sent: December's question was answered when it was.
    bool ask(const QString&, const QString&) override { return true; }
    bool stopRequested() const override { return outer_.stopRequested(); }
    void yield() override { outer_.yield(); }

    QString last;

private:
    UserPort& outer_;
};

} // namespace

// Counts only months compared without a problem whose comparison differs, as MonthReview::changed
// decides.
qsizetype Review::changedMonths() const {
    return std::count_if(months.begin(), months.end(),
                         [](const MonthReview& m) { return m.changed(); });
}

// Counts months that carry a problem text, whether from an unreadable archive or a regeneration
// that could not be compared.
qsizetype Review::uncheckedMonths() const {
    return std::count_if(months.begin(), months.end(),
                         [](const MonthReview& m) { return !m.problem.isEmpty(); });
}

Review revisar(TDM& dm, UserPort& port, const ReviewRequest& request) {
    const QString dataFolder = dm.paths().retornaCaminho(QStringLiteral("D"));
    const QString year = dm.config().ano;
    // Entity "1" becomes "001", the three-character prefix the archive folders use.
    const QString prefix = request.entity.rightJustified(3, u'0');
    QStringList periods;
    // untilMonth 5 gives "01".."05"; untilMonth 12 or more gives "01".."12" and then "13" for the
    // closed December.
    for (int m = 1; m <= std::min(request.untilMonth, 12); ++m)
        periods.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    if (request.untilMonth >= 12) periods.append(QStringLiteral("13"));

    QList<std::pair<QString, std::optional<ArchivedRun>>> sent;
    Review review;
    for (const QString& period : periods) {
        try {
            // A period with no archive is skipped silently; an unreadable last archive becomes a
            // problem month with an empty run and is never regenerated.
            if (auto run = lastRun(dataFolder, prefix, year, period)) sent.append({period, run});
        } catch (const Error& e) {
            review.months.append({period, {}, {}, e.message()});
        }
    }
    // One temporary directory serves the whole review and is removed with its contents when
    // scratch goes out of scope, including on a throw.
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw Error(QStringLiteral("Pasta temporária indisponível"));
    int done = 0;
    for (const auto& [period, run] : sent) {
        // Checked before each month, so a stop keeps the months already compared; the month not
        // yet started is not appended.
        if (port.stopRequested()) {
            review.stopped = true;
            break;
        }
        // The count passed is the months done before this one, so the first call reads 0 of N.
        if (request.progress) request.progress(done, int(sent.size()), period);
        ++done;
        // Only periods whose archive was found reach sent, so run holds a value here.
        MonthReview month{period, *run, {}, {}};
        const Manifest& m = run->manifest;
        const QString folder = scratch.filePath(period) + u'/';
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Não foi possível criar a pasta %1")
                            .arg(QDir::toNativeSeparators(folder)));
        ExportRequest req;
        req.entityItem = m.entityName;
        req.monthItem = monthItems().value(m.month.toInt() - 1);
        req.consolidada = m.consolidated;
        req.balancoFechado = m.closedBalance;
        req.groups = groupsOf(m.groups);
        req.orgao = m.orgao;
        req.unidade = m.unidade;
        // check and checkFolder make gerar the dry run: its files go to the scratch folder only.
        req.check = true;
        req.checkFolder = folder;
        QuietPort quiet(port);
        const ExportResult result = gerar(dm, quiet, req);
        using Outcome = ExportResult::Outcome;
        // A stop inside the run ends the review like a stop between months, and this month is
        // dropped.
        if (result.outcome == Outcome::Stopped) {
            review.stopped = true;
            break;
        }
        if (result.outcome == Outcome::Refused || result.outcome == Outcome::Failed) {
            month.problem = QStringLiteral("não foi possível gerar o mês de novo: ") + quiet.last;
        } else {
            try {
                // Only the files that were sent: the dry run's folder also
                // holds the auxiliary files.
                FileSet now;
                now.source = folder;
                // The archived files are read here; an unreadable archive throws and becomes the
                // month's problem through the catch below.
                const FileSet before = loadFileSet(run->path);
                // A file sent and not generated now shows as only in the archive.
                for (const ManifestFile& f : m.files) {
                    if (!QFileInfo::exists(folder + f.name)) continue;
                    now.files.append({f.name, readWholeFile(folder + f.name)});
                }
                month.comparison = compareSets(before, now);
            } catch (const Error& e) {
                month.problem = e.message();
            }
        }
        // Each month's folder is removed once compared, so the scratch directory holds at most one
        // regenerated month.
        QDir(folder).removeRecursively();
        review.months.append(month);
    }
    // Problem months from the first loop were appended before the compared ones; a stable sort on
    // the two-digit period restores month order, with "13" last.
    std::stable_sort(
        review.months.begin(), review.months.end(),
        [](const MonthReview& a, const MonthReview& b) { return a.period < b.period; });
    return review;
}

QStringList reviewLines(const Review& review, int rowsPerFile) {
    QStringList lines;
    for (const MonthReview& m : review.months) {
        const QString sentAt = m.sent.manifest.time.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!m.problem.isEmpty()) {
            lines.append(QStringLiteral("Mês %1: não verificado: %2").arg(m.period, m.problem));
        } else if (!m.changed()) {
            lines.append(
                QStringLiteral("Mês %1: sem alteração desde o envio de %2").arg(m.period, sentAt));
        } else {
            lines.append(QStringLiteral("Mês %1: ALTERADO depois do envio de %2 (%3)")
                             .arg(m.period, sentAt, QDir::toNativeSeparators(m.sent.path)));
            for (const FileComparison& f : m.comparison.files) {
                if (!f.differs()) continue;
                // Each differing file is wrapped in its own Comparison so that comparisonLines
                // renders just that file; its lines are indented under the month.
                Comparison one;
                one.files.append(f);
                QStringList detail = comparisonLines(one, rowsPerFile);
                detail.removeLast(); // the one-file summary
                for (const QString& d : detail)
                    lines.append(QStringLiteral("  ") + d);
            }
        }
    }
    // The verified count leaves out problem months: 12 months with 2 problems reports 10.
    lines.append(
        review.changedMonths() == 0
            ? QStringLiteral("Nenhum mês enviado foi alterado (%1 verificados)")
                  .arg(review.months.size() - review.uncheckedMonths())
            : QStringLiteral("%1 meses alterados depois do envio").arg(review.changedMonths()));
    if (review.stopped) lines.append(QStringLiteral("Verificação interrompida"));
    return lines;
}

} // namespace sigap::history
