/*
 * Gives the seeders' dd/MM/yyyy date text and runs an update that throws when it touches no row.
 */
#include "db/demo/Seeding.h"

namespace sigap::demo {

QString shown(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

void changeRows(db::Transaction& tr, const QString& sql, const db::Params& params) {
    if (db::Query(tr, sql).execute(params) == 0)
        throw Error(QStringLiteral("Demonstração: falha não semeada: ") + sql);
}

} // namespace sigap::demo
