/*
 * Seeds the demo's history by exporting entity 01 for January through November, every group, into
 * the automatic folders with each run archived under the "demo" keeper. Right after the March and
 * June exports it rewrites the history text (PRODU) of chosen commitments directly in DESPES, so
 * that month's archive keeps the old text while later exports carry the new one. For each edit it
 * returns a SeededChange holding the before and after values as EMPENHO.XML writes them, which is
 * what the retroactive-change check should report.
 */
#include "history/HistoryDemo.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "export/files/Formatting.h"
#include "export/generators/CommitmentNumber.h"
#include "history/RunKeeper.h"

namespace sigap::history {
namespace {

// Swallows export messages but keeps the last one for the error text, and answers yes to every
// question, so no export stops for confirmation.
class QuietExportPort : public ExportPort {
public:
    void message(const QString& title, const QString& text, Icon) override {
        last = title + QStringLiteral(": ") + text;
    }
    bool ask(const QString&, const QString&) override { return true; }
    QString last;
};

// A commitment of the prefeitura made in `month`, alone under its number, so
// that its history is its own in EMPENHO.XML.
struct Commitment {
    qint64 pkemp = 0;
    QString number; // empNumero
    QString history;
};

QList<Commitment> commitmentsOf(TDM& dm, int year, int month, int count) {
    db::Transaction tr(dm.Conexao);
    db::Query q(
        tr, QStringLiteral("SELECT FIRST %1 A.PKEMP, A.NEMPG, A.PRODU, B.EMPRESA FROM DESPES A"
                           " JOIN DESDIS B ON B.FICHA = A.FICHA"
                           " WHERE B.EMPRESA = 1 AND B.EXTRA = 'N' AND A.TPEM = 'OR'"
                           " AND (A.REFORCO IS NULL OR A.REFORCO = 'N')"
                           " AND EXTRACT(YEAR FROM A.DATAE) = ? AND EXTRACT(MONTH FROM A.DATAE) = ?"
                           " AND (SELECT COUNT(*) FROM DESPES X WHERE X.NEMPG = A.NEMPG) = 1"
                           " AND A.PRODU > ''"
                           " ORDER BY A.PKEMP")
                .arg(count));
    q.open({year, month});
    QList<Commitment> found;
    CommitmentNumber numbers(tr);
    while (q.next()) {
        // The company code is zero-padded to two digits, e.g. 1 becomes "01".
        const QString empresa =
            QStringLiteral("%1").arg(q.value(3).toInt(), 2, 10, QLatin1Char('0'));
        // As EMPENHO.XML writes them.
        found.append({q.value(0).toInt(), numbers.empNumero(year, empresa, q.value(1)),
                      LimpaTexto(u'C', q.value(2).toString().left(255))});
    }
    if (found.size() < count)
        throw Error(QStringLiteral("Demonstração: faltam empenhos em %1/%2").arg(month).arg(year));
    return found;
}

// The column name is spliced into the SQL text while the value and key are bound; the update runs
// in its own transaction and is committed at once.
void update(TDM& dm, const char* column, qint64 pkemp, const QString& value) {
    db::Transaction tr(dm.Conexao);
    db::Query(tr,
              QStringLiteral("UPDATE DESPES SET %1 = ? WHERE PKEMP = ?").arg(QLatin1String(column)))
        .execute({value, pkemp});
    tr.commit();
}

} // namespace

QList<SeededChange> seedHistory(TDM& dm, UserPort& port) {
    const QString year = dm.config().ano;
    QuietExportPort quiet;
    const EntityList entities = loadEntities(dm, quiet);
    // Falls back to the bare "01 - " item when no entity has code 01.
    QString item = QStringLiteral("01 - ");
    for (const EntityItem& e : entities.items)
        if (e.code == u"01") item = e.item;

    QList<SeededChange> seeded;
    // Built in the same form as the comparison's row key, so the seeded key can be matched against
    // its output.
    const QString key = QStringLiteral("empNumero=%1, empSinalValor=+");
    for (int month = 1; month <= 11; ++month) {
        ExportRequest req;
        req.entityItem = item;
        req.monthItem = monthItems().at(month - 1);
        req.groups.fill(true);
        req.orgao = QStringLiteral("1");
        req.unidade = QStringLiteral("1");
        // The folder is derived from the entity code, year and month code, the first two
        // characters of each item.
        req.outputFolder = automaticFolderPath(dm.VarLocalServidor, item.left(2), year,
                                               req.monthItem.left(2), false, false);
        req.createOutputFolder = true;
        req.keepRun = runKeeper(dm, QStringLiteral("demo"));
        const ExportResult result = gerar(dm, quiet, req);
        if (result.outcome != ExportResult::Outcome::Success)
            throw Error(QStringLiteral("Demonstração: a remessa do mês %1 não foi gerada: %2")
                            .arg(month)
                            .arg(quiet.last));
        // Lets the window repaint between months.
        port.yield();
        const QString mm = req.monthItem.left(2);
        // Before is the history as this month's export wrote it; after goes through LimpaTexto so
        // it matches what later exports write.
        if (month == 3) {
            const QList<Commitment> c = commitmentsOf(dm, year.toInt(), month, 2);
            const QString history = QStringLiteral("HISTÓRICO CORRIGIDO DEPOIS DO ENVIO");
            update(dm, "PRODU", c[0].pkemp, history);
            seeded.append({mm, QStringLiteral("EMPENHO.XML"), key.arg(c[0].number),
                           QStringLiteral("empHistorico"), c[0].history,
                           LimpaTexto(u'C', history)});
            // The process is sent in the liquidation file too: the history
            // is the commitment's alone.
            const QString revised = QStringLiteral("EMPENHO REVISTO PELO CONTADOR: ÓRGÃO E FONTE");
            update(dm, "PRODU", c[1].pkemp, revised);
            seeded.append({mm, QStringLiteral("EMPENHO.XML"), key.arg(c[1].number),
                           QStringLiteral("empHistorico"), c[1].history,
                           LimpaTexto(u'C', revised)});
        } else if (month == 6) {
            const QList<Commitment> c = commitmentsOf(dm, year.toInt(), month, 1);
            const QString history = QStringLiteral("ANULAÇÃO PARCIAL REGISTRADA APÓS A REMESSA");
            update(dm, "PRODU", c[0].pkemp, history);
            seeded.append({mm, QStringLiteral("EMPENHO.XML"), key.arg(c[0].number),
                           QStringLiteral("empHistorico"), c[0].history,
                           LimpaTexto(u'C', history)});
        }
    }
    return seeded;
}

} // namespace sigap::history
