#include "export/run/ExportRun.h"

namespace sigap {

QString AtualizaTravaDiaria(TDM& dm, int mes, QDate today) {
    db::Transaction tr(dm.Conexao);
    const Value trava = db::scalar(tr, QStringLiteral("SELECT TRAVA FROM CADCLI"));
    // No monthly lock yet: the daily lock goes to the end of the current month.
    const QDate lock =
        trava.isNull() ? QDate(today.year(), today.month(), today.daysInMonth()) : trava.toDate();
    if (trava.isNull() || trava.toDate().month() < mes) {
        // A bound date: a "dd/mm/yyyy" literal would be read month first.
        db::Query(tr, QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = ?")).execute({lock});
    }
    tr.commit();
    return lock.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace sigap
