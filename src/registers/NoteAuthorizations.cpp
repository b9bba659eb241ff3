/*
 * Defines two lists of NOTA rows whose AUTORIZANF is null or empty, with AUTORIZANF as the only
 * editable column, and stores edits through applyChanges. The shared query joins the commitment
 * and the supplier with LEFT JOIN, so a document with no matching DESPES or DESFOR row is still
 * listed, with those columns null.
 */
#include "registers/NoteAuthorizations.h"

#include "params/Changes.h"

namespace sigap::params {
namespace {

// The documents without authorization with their commitment and supplier;
// `condition` narrows the list further (a program constant).
TableEditor::Definition withoutAuthorization(const QString& condition) {
    // Size defaults to 0 for columns that are not text.
    const auto typed = [](const char* name, FieldType type, int size = 0) {
        return Field{QString::fromLatin1(name), {}, type, size};
    };
    // condition is pasted into the SQL text right after the WHERE clause, so it must start with
    // AND or be empty. The key is (PKEMP, NUMSUB, NOTA).
    return {QStringLiteral("SELECT N.PKEMP, N.NUMSUB, N.NOTA, N.SERIE, N.DTLAN, N.CONTROLE, "
                           "CAST(N.VALOR AS NUMERIC(18, 4)) AS VALOR, N.CHAVE_NOTA, "
                           "N.AUTORIZANF, D.NEMPG, D.PROC, D.CODIF, F.NOME "
                           "FROM NOTA N "
                           "LEFT JOIN DESPES D ON D.PKEMP = N.PKEMP "
                           "LEFT JOIN DESFOR F ON F.CODIF = D.CODIF "
                           "WHERE (N.AUTORIZANF IS NULL OR N.AUTORIZANF = '') ") +
                condition + QStringLiteral(" ORDER BY D.NEMPG, N.NUMSUB, N.NOTA, N.PKEMP"),
            QStringLiteral("NOTA"),
            {QStringLiteral("PKEMP"), QStringLiteral("NUMSUB"), QStringLiteral("NOTA")},
            {QStringLiteral("AUTORIZANF")},
            {typed("PKEMP", FieldType::Integer), typed("NUMSUB", FieldType::Integer),
             typed("NOTA", FieldType::Text, 12), typed("SERIE", FieldType::Text, 10),
             typed("DTLAN", FieldType::Date), typed("CONTROLE", FieldType::Text, 20),
             typed("VALOR", FieldType::Currency), typed("CHAVE_NOTA", FieldType::Text, 50),
             typed("AUTORIZANF", FieldType::Text, 20), typed("NEMPG", FieldType::Integer),
             typed("PROC", FieldType::Text, 20), typed("CODIF", FieldType::Integer),
             typed("NOME", FieldType::Text, 100)}};
}

} // namespace

// Keeps documents that have a VALOR and whose movement has a VIEWLIQ row with a DOC containing
// "NOTA FISCAL" in any letter case.
TableEditor::Definition invoicesWithoutAuthorization() {
    return withoutAuthorization(QStringLiteral(
        "AND N.VALOR IS NOT NULL AND EXISTS (SELECT 1 FROM VIEWLIQ L WHERE L.PKEMP = N.PKEMP "
        "AND L.NUMSUB = N.NUMSUB AND UPPER(L.DOC) LIKE '%NOTA FISCAL%')"));
}

// An empty condition leaves only the missing-authorization test.
TableEditor::Definition documentsWithoutAuthorization() {
    return withoutAuthorization(QString());
}

// Applies every pending change of the set, not only the current row's.
Outcome storeAuthorizations(TDM& dm, TableEditor& set, UserPort& port) {
    return applyChanges(dm, set, port);
}

} // namespace sigap::params
