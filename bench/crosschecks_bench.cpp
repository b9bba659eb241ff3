// Runs the analysis after the export on auxiliary files of ROWS liquidations and
// ROWS payments (one payment in a thousand without its liquidation) and compares
// the time with loading the same files alone: the look-ups should add little.
//
//   bench_crosschecks [ROWS]   (default 100000)

#include "data/DataPacket.h"
#include "export/files/Catalogue.h"
#include "export/run/CrossChecks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace sigap;

namespace {

// Builds a record set from the layout listed under `listed`, appends `rows` rows, and assigns the
// values returned by `row(i)` to `fields` in order, so each returned list needs at least as many
// values as there are fields; the set is then saved as `file` in `folder`.
void save(const QString& folder, const char* listed, const char* file, const QStringList& fields,
          int rows, const std::function<QStringList(int)>& row) {
    RecordSet set = layout(QString::fromLatin1(listed)).createRecordSet();
    for (int i = 0; i < rows; ++i) {
        const qsizetype r = set.appendRow();
        const QStringList values = row(i);
        for (int c = 0; c < fields.size(); ++c)
            set.setValue(r, fields[c], values[c]);
    }
    datapacket::save(set, folder + QString::fromLatin1(file));
}

QString empenho(int i) {
    // Three consecutive indices share a commitment number, zero-padded to six digits after "2011":
    // i = 0, 1 and 2 give "2011000000", and i = 3 gives "2011000001".
    return QStringLiteral("2011%1").arg(i / 3, 6, 10, QLatin1Char('0'));
}
QString liquidacao(int i) {
    // Cycles through "001", "002" and "003", so that together with empenho(i) each index names its
    // own liquidation.
    return QStringLiteral("%1").arg(i % 3 + 1, 3, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString f = dir.path() + QLatin1Char('/');

    const QStringList rubrics{QStringLiteral("339030000000000"), QStringLiteral("339039000000000")};
    save(f, "RUBRICADESPESA.XML", "rubdes.xml", {"rubCodigoRubrica", "rubExercicio"}, 2,
         [&](int i) {
             return QStringList{rubrics[i], QStringLiteral("2011")};
         });
    save(f, "BALANCETEDESPESA.XML", "baldesro.xml", {"bdeCodigoElemento"}, 200,
         [&](int i) { return QStringList{rubrics[i % 2]}; });
    save(f, "EMPENHO.XML", "empro.xml", {"empCodigoRubricaDespesa", "empNumero"}, rows / 3,
         [&](int i) {
             // Row i gets the number of empenho(i * 3), that is commitment i, so these rows carry
             // the commitment numbers the liquidations use.
             return QStringList{rubrics[i % 2], empenho(i * 3)};
         });
    save(f, "LIQUIDACAO.XML", "liqro.xml", {"liqEmpenhoNumero", "liqNumeroLiquidacao"}, rows,
         [&](int i) {
             return QStringList{empenho(i), liquidacao(i)};
         });
    save(f, "PAGAMENTO.XML", "pagro.xml", {"pagEmpenhoNumero", "pagNumeroLiquidacao"}, rows,
         [&](int i) {
             // Payments walk the liquidations in reverse order, so look-ups do not follow the
             // order of the files.
             const int j = rows - 1 - i;
             // Every thousandth payment (i = 0, 1000, …) gets liquidation "999", which liquidacao
             // never produces; with 100000 rows that makes 100 payments without a liquidation.
             return QStringList{empenho(j), i % 1000 == 0 ? QStringLiteral("999") : liquidacao(j)};
         });

    QElapsedTimer t;
    t.start();
    // Loading each file alone is the baseline, and the loaded data is discarded.
    for (const char* name : {"rubdes.xml", "baldesro.xml", "empro.xml", "liqro.xml", "pagro.xml"})
        datapacket::load(f + QString::fromLatin1(name));
    const qint64 load = t.restart();
    const CrossCheck c = AnalisaArquivos(f, QStringLiteral("2011"));
    const qint64 analysis = t.elapsed();

    qlonglong missing = 0;
    for (const QString& line : c.lines)
        if (line.startsWith(QStringLiteral("LIQUIDAÇÃO: "))) ++missing;
    std::printf("%d liquidations, %d payments: %lld payments without their liquidation\n", rows,
                rows, missing);
    std::printf("loading the files  %6lld ms\n", qlonglong(load));
    // When loading took under a millisecond the ratio is printed as 0, which avoids dividing by
    // zero.
    std::printf("whole analysis     %6lld ms  (%.2f x loading)\n", qlonglong(analysis),
                load > 0 ? double(analysis) / double(load) : 0.0);
    return 0;
}
