// Writes an "EMPENHO.XML" record set with the SIGAP writer and compares the time
// with a plain buffered write of the same bytes, and reports how much memory the
// writer needs beyond the record set at two sizes.
//
//   bench_xml_writer [ROWS]   (default 200000)

#include "BenchMeasure.h"
#include "export/files/Catalogue.h"
#include "export/files/XmlWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace sigap;
using namespace sigap::bench;

namespace {

class SilentPort : public UserPort {
public:
    // Messages from the writer go to stderr rather than being dropped.
    void message(const QString& t, const QString& m, Icon) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(t), qPrintable(m));
    }
    // Declines every question the writer might ask.
    bool ask(const QString&, const QString&) override { return false; }
};

// Fills every field by its type: integers get i % 97, dates get 1 January 2011 plus i % 365 days,
// and anything else gets a text with non-ASCII characters and an ampersand, cut to the field's
// size; row 400 gets 12, 5 February 2011 and "Empenho nº 400 – São João & Cia".
RecordSet commitments(int rows) {
    RecordSet set = layout(QStringLiteral("EMPENHO.XML")).createRecordSet();
    for (int i = 0; i < rows; ++i) {
        const qsizetype r = set.appendRow();
        for (int c = 0; c < set.fieldCount(); ++c) {
            const Field& f = set.fields()[c];
            switch (f.type) {
            case FieldType::Integer:
                set.setValue(r, c, qint64(i % 97));
                break;
            case FieldType::Date:
            case FieldType::Timestamp:
                set.setValue(r, c, QDate(2011, 1, 1).addDays(i % 365));
                break;
            default:
                set.setValue(r, c,
                             QStringLiteral("Empenho nº %1 – São João & Cia").arg(i).left(f.size));
            }
        }
    }
    return set;
}

// Peak resident memory added while writing, in KiB.
qint64 writerMemoryKb(const RecordSet& set, const QString& folder) {
    // The peak is reset before resident memory is read, so that VmHWM afterwards measures growth
    // from this point; the record set is already built and so is left out of the difference.
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    SilentPort port;
    WriterContext ctx{folder, port};
    GeraXML(ctx, QStringLiteral("Empenho"), set);
    return statusKb("VmHWM:") - before;
}

double bestOf(int runs, const std::function<void()>& work) {
    // Keeps the fastest of the runs, in milliseconds, so a disturbed run does not count; starting
    // at 1e300 means the first run always replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';

    {
        // The same measure at a quarter of the rows and at the full count shows whether the
        // writer's extra memory grows with the number of rows.
        const RecordSet small = commitments(rows / 4);
        const qint64 smallKb = writerMemoryKb(small, folder);
        const RecordSet big = commitments(rows);
        const qint64 bigKb = writerMemoryKb(big, folder);
        std::printf(
            "writer memory beyond the record set: %lld KiB at %d rows, %lld KiB at %d rows\n",
            smallKb, rows / 4, bigKb, rows);
    }

    // Built after the block has released the two sets that were used for memory.
    const RecordSet set = commitments(rows);
    SilentPort port;
    const double writer = bestOf(3, [&] {
        WriterContext ctx{folder, port};
        GeraXML(ctx, QStringLiteral("Empenho"), set);
    });

    // Reads back the file GeraXML wrote, so the baseline writes exactly the same bytes.
    QFile written(folder + QStringLiteral("Empenho.xml"));
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const double baseline = bestOf(3, [&] {
        FILE* f = std::fopen(qPrintable(folder + QStringLiteral("plain.xml")), "wb");
        // Uses a 64 KiB buffer and 4096-byte writes; the last write is the remainder, so 10000
        // bytes go out as 4096, 4096 and 1808.
        std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
        for (qsizetype off = 0; off < bytes.size(); off += 4096)
            std::fwrite(bytes.constData() + off, 1,
                        size_t(std::min<qsizetype>(4096, bytes.size() - off)), f);
        std::fclose(f);
    });

    std::printf("rows %d, file %.1f MiB\n", rows, bytes.size() / 1048576.0);
    // A ratio above 1 means the writer is slower than the plain write.
    std::printf("GeraXML %.1f ms, plain buffered write %.1f ms, ratio %.2f (goal <= 2.00)\n",
                writer, baseline, writer / baseline);
    return 0;
}
