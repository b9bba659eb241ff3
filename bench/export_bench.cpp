// The December export of the prefeitura, every group of files, against reading
// the data it needs with plain queries, on the same demo installation and
// through the same Firebird client, in one run.
//
//   bench_export [--scale N] [--ini sirca.ini] [--repeat N] [--entity EE] [--files]
//
// Without --ini a demo installation of the given scale (default 100) is created
// in a temporary folder. With --ini the installation is used as it is; each run
// writes into a temporary folder, but it also recomputes the stored trial
// balance of December and sets the daily lock, as the command line's export
// does. The first round only warms the caches; the medians are over --repeat
// rounds (default 5). Times are wall clock and the process's processor time
// (the embedded engine runs inside the process), which a busy machine disturbs
// less. --files prints the time of each file of the median run.

#include "BenchDemo.h"
#include "BenchMeasure.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "export/run/ExportRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace sigap;
using namespace sigap::bench;

namespace {

// What the export reads, as plain queries over whole tables: commitments with
// their appropriation, entity and supplier; liquidations and payments with
// their commitment; the documents of both; revenue with its account; the
// journal summed per account and entity.
const char* const kReading[] = {
    "SELECT A.PKEMP, A.PKEMPA, A.NEMPG, A.TPEM, A.TPEM_RESTO, A.REFORCO, A.DATAE, A.VADEM,"
    " A.CATEC, A.CATEC_ANT, A.CODLO_ANT, A.CFPRO_ANT, A.ANO_RESTO, A.PRODU, A.PROC, A.LICIT,"
    " A.NUMLICMOD, A.CONVENIO, A.FRI, A.FRG, A.FRC, A.FONRO, A.VINGRUPO, A.VINCODIGO,"
    " A.MODALIDADE, B.EMPRESA, B.EXTRA, B.BALCO, B.PODER, B.ORGAO, B.FUNCAO, B.SUBFUNCAO,"
    " B.PROGRAMA, B.PROJATIV, B.FONINDUSO, B.FONGRUPO, B.FONCODIGO, B.FONRO, C.CODAUDESP,"
    " D.INSMF"
    " FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
    " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA LEFT JOIN DESFOR D ON D.CODIF = A.CODIF",
    "SELECT L.PKEMP, L.NUMSUB, L.NUMSUBA, L.DATAE, L.VADEM, L.PRODU, L.DOC, E.NEMPG, E.DATAE,"
    " E.ANO_RESTO, E.DTLIQ, E.VADEM, E.PROC, E.FICHA"
    " FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP",
    "SELECT S.PKEMP, S.NUMSUB, S.NUMSUBA, S.NUMLIQ, S.DATAE, S.VAPAG, S.PRODU, O.ORDPG, E.NEMPG,"
    " E.DATAE, E.ANO_RESTO, E.DTLIQ, E.PROC, E.FICHA"
    " FROM DESSUB S JOIN DESPES E ON E.PKEMP = S.PKEMP"
    " LEFT JOIN SUBORD O ON O.PKEMP = S.PKEMP AND O.NUMSUB = S.NUMSUB",
    "SELECT PKEMP, NUMSUB, NOTA, DTLAN, SERIE, AUTORIZANF, VALOR FROM NOTA",
    "SELECT PKEMP, NUMSUB, VALOR, CHEQN, TIPODOCFINAN, DTLAN FROM RATEIO_PAGAMENTO",
    "SELECT R.NLANC, R.FICHA, R.DTLAN, R.VAREC, F.EMPRESA, F.BALCO_TCE, F.FONINDUSO,"
    " F.FONGRUPO, F.FONCODIGO, F.FONRO"
    " FROM RECEIT R JOIN RECDIS F ON F.FICHA = R.FICHA",
    "SELECT BALCO, UG, SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE GROUP BY BALCO, UG",
};

// Every row of every query, each value converted as the export converts it.
qint64 reading(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    qint64 rows = 0;
    for (const char* sql : kReading) {
        db::Query q(tr, QString::fromLatin1(sql));
        q.open();
        while (q.next())
            ++rows;
    }
    return rows;
}

// Answers Yes to the December question, keeps the last message and times each
// file from its listing to its closing, in wall and processor time.
class BenchPort : public ExportPort {
public:
    struct FileTime {
        QString name;
        double wallMs = 0, cpuMs = 0;
        qint64 peakKb = 0; // resident peak while the file was made
    };
    QString last;
    QList<FileTime> files;
    // With --files each file's resident peak is measured apart; the run's
    // peak is the highest of them and of what came between.
    bool filePeaks = false;
    qint64 peakKb = 0;

    qint64 runPeakKb() { return std::max(peakKb, statusKb("VmHWM:")); }

    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
    void fileAdded(int, const FileRow& row) override {
        files.append({row.name, 0, 0, 0});
        if (filePeaks) {
            peakKb = runPeakKb();
            resetPeak();
        }
        timer_.start();
        cpu_ = cpuMs();
    }
    void fileUpdated(int index, const FileRow&) override {
        files[index].wallMs = timer_.nsecsElapsed() / 1e6;
        files[index].cpuMs = cpuMs() - cpu_;
        if (filePeaks) files[index].peakKb = statusKb("VmHWM:");
    }

private:
    QElapsedTimer timer_;
    double cpu_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool files = args.removeAll(QStringLiteral("--files")) > 0;
    QString entity = QStringLiteral("01");
    if (const qsizetype e = args.indexOf(QStringLiteral("--entity"));
        e > 0 && e + 1 < args.size()) {
        entity = args[e + 1];
        args.remove(e, 2);
    }
    const bench::DemoArgs options = bench::demoArgs(args, 5);
    QTemporaryDir dir;
    const QString ini = bench::demoInstallation(options, dir);
    const int repeat = options.repeat;
    TDM dm(ini);
    dm.connectCurrent();

    ExportRequest req;
    {
        BenchPort listing;
        for (const EntityItem& e : loadEntities(dm, listing).items)
            if (e.code == entity) req.entityItem = e.item;
    }
    if (req.entityItem.isEmpty()) {
        std::fprintf(stderr, "entity %s not listed\n", qPrintable(entity));
        return 2;
    }
    req.monthItem = monthItems().at(11);
    req.groups.fill(true);
    req.orgao = req.unidade = QStringLiteral("1");

    std::vector<double> readWall, readCpu, exportWall, exportCpu;
    qint64 rowsRead = 0, peakKb = 0, written = 0;
    std::vector<QList<BenchPort::FileTime>> perFile;
    for (int i = 0; i <= repeat; ++i) { // the first round only warms the caches
        double c0 = cpuMs();
        QElapsedTimer t;
        t.start();
        rowsRead = reading(dm);
        const double rw = t.nsecsElapsed() / 1e6, rc = cpuMs() - c0;

        QTemporaryDir out;
        req.outputFolder = out.path() + u'/';
        BenchPort port;
        port.filePeaks = files;
        resetPeak();
        c0 = cpuMs();
        t.restart();
        const ExportResult r = gerar(dm, port, req);
        const double ew = t.nsecsElapsed() / 1e6;
        const double ec = cpuMs() - c0;
        peakKb = std::max(peakKb, port.runPeakKb());
        if (r.outcome != ExportResult::Outcome::Success) {
            std::fprintf(stderr, "the export did not succeed: %s\n",
                         qPrintable(ConsolePort::plain(port.last)));
            return 1;
        }
        written = folderBytes(out.path());
        if (i == 0) continue;
        readWall.push_back(rw);
        readCpu.push_back(rc);
        exportWall.push_back(ew);
        exportCpu.push_back(ec);
        perFile.push_back(port.files);
    }

    std::printf("December export of entity %s, every group: %.1f MB written; reading: %lld "
                "rows; median of %d runs\n\n",
                qPrintable(entity), written / 1048576.0, rowsRead, repeat);
    std::printf("%-10s %12s %12s\n", "", "wall ms", "cpu ms");
    std::printf("%-10s %12.1f %12.1f\n", "reading", median(readWall), median(readCpu));
    std::printf("%-10s %12.1f %12.1f\n", "export", median(exportWall), median(exportCpu));
    std::printf("%-10s %12.2f %12.2f   (goals: at most 2 and 2.5)\n", "ratio",
                median(exportWall) / median(readWall), median(exportCpu) / median(readCpu));
    std::printf("\npeak memory of the export: %.1f MB (goals: at most 300 MB at scale 300, and at "
                "most 30 %% above scale 100)\n",
                peakKb / 1024.0);

    if (files) {
        // The run whose wall time is the median one.
        std::vector<size_t> order(exportWall.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return exportWall[a] < exportWall[b]; });
        const size_t m = order[order.size() / 2];
        double wall = 0, cpu = 0;
        std::printf("\n%-40s %10s %10s %10s\n", "file (median run)", "wall ms", "cpu ms",
                    "peak MB");
        for (const BenchPort::FileTime& f : perFile[m]) {
            std::printf("%-40s %10.1f %10.1f %10.1f\n", qPrintable(f.name), f.wallMs, f.cpuMs,
                        f.peakKb / 1024.0);
            wall += f.wallMs;
            cpu += f.cpuMs;
        }
        std::printf("%-40s %10.1f %10.1f\n", "checks before, analysis after", exportWall[m] - wall,
                    exportCpu[m] - cpu);
    }
    return 0;
}
