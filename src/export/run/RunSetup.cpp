/*
 * Supplies the export window's choices and the folder a run writes to. It gives the step count of
 * each of the four file groups, the twelve month items, the entity list read from TABEMPRESA, and
 * the automatic output folder. automaticFolderPath only builds that folder's path, while
 * automaticFolder builds the same path and also creates each level of it.
 */
#include "export/run/ExportRun.h"

#include "data/Error.h"
#include "data/Paths.h"

#include <QDir>

namespace sigap {

// Groups 0 to 3 have 10, 9, 2 and 4 steps; any other index counts as 0 steps instead of reading
// past the table.
int groupSteps(int group) {
    static const int steps[] = {10, 9, 2, 4};
    return group >= 0 && group < 4 ? steps[group] : 0;
}

// Each item starts with the two-digit month, and callers use left(2) of the item as the month.
const QStringList& monthItems() {
    static const QStringList items = {
        QStringLiteral("01 - JANEIRO"),  QStringLiteral("02 - FEVEREIRO"),
        QStringLiteral("03 - MARÇO"),    QStringLiteral("04 - ABRIL"),
        QStringLiteral("05 - MAIO"),     QStringLiteral("06 - JUNHO"),
        QStringLiteral("07 - JULHO"),    QStringLiteral("08 - AGOSTO"),
        QStringLiteral("09 - SETEMBRO"), QStringLiteral("10 - OUTUBRO"),
        QStringLiteral("11 - NOVEMBRO"), QStringLiteral("12 - DEZEMBRO")};
    return items;
}

// Reads every entity row in one read-only transaction and builds its combo item, its audit-court
// code and the code of the entity whose name contains PREFEITURA.
EntityList loadEntities(TDM& dm, UserPort& port) {
    EntityList list;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("SELECT * FROM TABEMPRESA"));
    q.open();
    while (q.next()) {
        const QString nome = q.value(QStringLiteral("NOME")).toString();
        const Value codaudesp = q.value(QStringLiteral("CODAUDESP"));
        // The first entity without a code shows a warning and ends the loop, so it and every
        // entity after it are left out of the list.
        if (codaudesp.isNull() || codaudesp.toString().trimmed().isEmpty()) {
            port.message(QStringLiteral("Atenção"),
                         QStringLiteral("A entidade ") + nome +
                             QStringLiteral(" não possui código do TCE informado em seu "
                                            "cadastro. \r Verifique em Parâmetros, Config. da "
                                            "Entidade!"),
                         UserPort::Icon::Warning);
            break;
        }
        EntityItem e;
        // The entity number is zero-padded to two digits: EMPRESA 1 gives code "01" and an item
        // like "01 - NOME", upper-cased.
        e.code = QStringLiteral("%1").arg(q.value(QStringLiteral("EMPRESA")).toInt(), 2, 10,
                                          QLatin1Char('0'));
        e.item = (e.code + QStringLiteral(" - ") + nome).toUpper();
        e.codaudesp = codaudesp.toInt();
        // The match is case-sensitive on the stored name; when several names match, the last one
        // read wins.
        if (nome.contains(QLatin1String("PREFEITURA"))) list.prefeituraCodaudesp = e.codaudesp;
        list.items.append(e);
    }
    return list;
}

namespace {

// Gives the first folder level: "999" for a consolidated submission, else the entity code padded
// to three digits ("01" gives "001").
QString prefixFolder(const QString& base, const QString& entityCode, bool consolidada) {
    const QString prefix = consolidada ? QStringLiteral("999") : entityCode.left(2);
    return localSubfolder(base, prefix.rightJustified(3, u'0'));
}

} // namespace

QString automaticFolderPath(const QString& base, const QString& entityCode, const QString& year,
                            const QString& month, bool consolidada, bool balancoFechado) {
    // A closed balance uses period "13" in place of the month. For example, month "3" gives "03",
    // and the subfolder is the four-digit year followed by that period.
    const QString period = balancoFechado ? QStringLiteral("13") : month;
    return localSubfolder(prefixFolder(base, entityCode, consolidada),
                          year.rightJustified(4, u'0') + period.rightJustified(2, u'0'));
}

QString automaticFolder(const QString& base, const QString& entityCode, const QString& year,
                        const QString& month, bool consolidada, bool balancoFechado) {
    const QString folder =
        automaticFolderPath(base, entityCode, year, month, consolidada, balancoFechado);
    // Base, prefix and period folders are checked and created in that order; the first one that is
    // not this system's folder, or cannot be made, throws with its path.
    for (const QString& f : {base, prefixFolder(base, entityCode, consolidada), folder})
        if (!isFolderOfThisSystem(f) || !QDir().mkpath(f))
            throw Error(QStringLiteral("Não é possível criar o diretório: ") + f);
    return folder;
}

} // namespace sigap
