/*
 * Reads the report header in one read-only transaction: the first CADCLI row gives the trimmed
 * text fields, and the first non-null LOGO row gives the image.
 */
#include "report/Report.h"

#include "data/DataModule.h"

namespace sigap::report {

Header loadHeader(TDM& dm) {
    Header header;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    {
        // Scoped so this query is finished before the logo query opens on the same transaction.
        db::Query q(tr, QStringLiteral("SELECT CLNT1, ENDERE, CGC, MEXER FROM CADCLI"));
        q.open();
        // Only the first row is read; an empty table leaves the texts empty.
        if (q.next()) {
            header.entidade = q.value(0).toString().trimmed();
            header.endereco = q.value(1).toString().trimmed();
            header.cnpj = q.value(2).toString().trimmed();
            header.exercicio = q.value(3).toString().trimmed();
        }
    }
    db::Query q(tr, QStringLiteral("SELECT LOGO FROM LOGO WHERE LOGO IS NOT NULL"));
    q.open();
    // An image the platform cannot decode prints as no logo at all.
    if (q.next()) header.logo = QImage::fromData(q.value(0).toBinary());
    return header;
}

} // namespace sigap::report
