/*
 * Builds the record-set definitions for the liquidation movements that have no NOTA row yet and
 * for the NOTA rows of one movement, and the steps that edit the latter. A caller takes a movement
 * from the first list with liquidationAt and passes it to openDocuments, which binds its PKEMP and
 * NUMSUB to the second query and appends a seeded row when nothing comes back. storeDocuments,
 * deleteDocument and closeDocuments then send the pending rows through applyChanges, with every
 * number normalised by documentNumber first. documentsTotal and showsValidationKey feed the
 * dialog's total and its validation-key column.
 */
#include "registers/LiquidationDocuments.h"

#include "data/DataModule.h"
#include "params/Changes.h"

namespace sigap::params {
namespace {

// Shared column names, so the required check, the padding and the total all read and write the
// same field.
const QString kNota = QStringLiteral("NOTA");
const QString kValor = QStringLiteral("VALOR");

// A text column with its maximum length; typed below builds the other columns without a size.
Field text(const char* name, int size) {
    return {QString::fromLatin1(name), {}, FieldType::Text, size};
}
Field typed(const char* name, FieldType type) {
    return {QString::fromLatin1(name), {}, type};
}

} // namespace

// The second to fourth members are left empty: no table, no key and no editable column for this
// list.
TableEditor::Definition liquidationsWithoutDocuments() {
    // A movement drops out as soon as any NOTA row has its PKEMP and NUMSUB. A null TPEM counts as
    // distinct from 'EX', so it stays; an 'EX' entry stays only when its ANO_RESTO is below the
    // exercise in CADCLI.MEXER.
    return {QStringLiteral(
                "SELECT D.NEMPG, A.NUMSUB, D.TPEM, A.NUMSUBA, C.EMPRESA, D.PROC, D.FICHA, "
                "A.DATAE, D.CODIF, F.NOME, A.VADEM, D.VAPAG, D.ANULA, C.CODLO, C.CFPRO, C.CATEC, "
                "D.PKEMP, C.BALCO, C.EXTRA, D.LICIT, D.NUMPED, D.SUBEMPENHADO "
                "FROM VIEWLIQ A "
                "JOIN DESPES D ON D.PKEMP = A.PKEMP "
                "JOIN DESFOR F ON F.CODIF = D.CODIF "
                "JOIN DESDIS C ON C.FICHA = D.FICHA "
                "WHERE NOT EXISTS (SELECT 1 FROM NOTA N WHERE N.PKEMP = D.PKEMP AND "
                "N.NUMSUB = A.NUMSUB) "
                // Restos entries of the current exercise have their documents elsewhere.
                "AND (D.TPEM IS DISTINCT FROM 'EX' OR D.ANO_RESTO < (SELECT CAST(MEXER AS "
                "INTEGER) FROM CADCLI)) "
                "ORDER BY D.NEMPG, A.NUMSUB, A.PKEMP"),
            QString(),
            {},
            {},
            {typed("NEMPG", FieldType::Integer),
             typed("NUMSUB", FieldType::Integer),
             text("TPEM", 2),
             typed("NUMSUBA", FieldType::Integer),
             typed("EMPRESA", FieldType::Integer),
             text("PROC", 20),
             typed("FICHA", FieldType::Integer),
             typed("DATAE", FieldType::Date),
             typed("CODIF", FieldType::Integer),
             text("NOME", 100),
             typed("VADEM", FieldType::Currency),
             typed("VAPAG", FieldType::Currency),
             typed("ANULA", FieldType::Currency),
             text("CODLO", 7),
             text("CFPRO", 21),
             text("CATEC", 12),
             typed("PKEMP", FieldType::Integer),
             text("BALCO", 18),
             text("EXTRA", 1),
             text("LICIT", 100),
             text("NUMPED", 20),
             typed("SUBEMPENHADO", FieldType::Currency)}};
}

// A null DATAE becomes an invalid QDate, which openDocuments tests before copying the date. VADEM
// is kept as a Value so that a null survives to openDocuments.
Liquidation liquidationAt(const TableEditor& list, qsizetype row) {
    return {list.value(row, QStringLiteral("PKEMP")).toInt(),
            list.value(row, QStringLiteral("NUMSUB")).toInt(),
            list.value(row, QStringLiteral("DATAE")).isNull()
                ? QDate()
                : list.value(row, QStringLiteral("DATAE")).toDate(),
            list.value(row, QStringLiteral("VADEM"))};
}

// Key (PKEMP, NUMSUB, NOTA) on table NOTA. PKEMP, NUMSUB and REQUI are read but left out of the
// editable list. The two placeholders take PKEMP and then NUMSUB, in that order.
TableEditor::Definition liquidationDocuments() {
    // VALOR is a floating-point column: read as the exact decimal it stands for.
    TableEditor::Definition d{
        QStringLiteral("SELECT PKEMP, NUMSUB, NOTA, SERIE, DTLAN, CONTROLE, "
                       "CAST(VALOR AS NUMERIC(18, 4)) AS VALOR, CHAVE_NOTA, AUTORIZANF, REQUI "
                       "FROM NOTA WHERE PKEMP = ? AND NUMSUB = ? ORDER BY NOTA"),
        QStringLiteral("NOTA"),
        {QStringLiteral("PKEMP"), QStringLiteral("NUMSUB"), kNota},
        {kNota, QStringLiteral("SERIE"), QStringLiteral("DTLAN"), QStringLiteral("CONTROLE"),
         kValor, QStringLiteral("CHAVE_NOTA"), QStringLiteral("AUTORIZANF")},
        {typed("PKEMP", FieldType::Integer), typed("NUMSUB", FieldType::Integer), text("NOTA", 12),
         text("SERIE", 10), typed("DTLAN", FieldType::Date), text("CONTROLE", 20),
         typed("VALOR", FieldType::Currency), text("CHAVE_NOTA", 50), text("AUTORIZANF", 20),
         text("REQUI", 8)}};
    return d;
}

void openDocuments(TDM& dm, TableEditor& documents, const Liquidation& liquidation) {
    // Located by the key alone: a floating-point VALOR never compares reliably.
    documents.setCheckOldValues(false);
    // The bound values follow the placeholders of liquidationDocuments: pkemp first, then numsub.
    documents.open(dm.Conexao, {liquidation.pkemp, liquidation.numsub});
    // A movement that already has documents is shown as read, with no row added.
    if (documents.rowCount() > 0) return;
    // The seeded row has no NOTA, so storeDocuments refuses it until a number is typed, and
    // closeDocuments drops it while it is current and still unnumbered.
    const qsizetype row = newDocument(documents, liquidation);
    if (liquidation.date.isValid())
        documents.setValue(row, QStringLiteral("DTLAN"), liquidation.date);
    documents.setValue(row, kValor,
                       liquidation.value.isNull() ? Amount() : liquidation.value.toAmount());
}

// Only the key parts of the movement are filled in; NOTA is left for the user to type.
qsizetype newDocument(TableEditor& documents, const Liquidation& liquidation) {
    const qsizetype row = documents.appendRow();
    documents.setValue(row, QStringLiteral("PKEMP"), liquidation.pkemp);
    documents.setValue(row, QStringLiteral("NUMSUB"), liquidation.numsub);
    return row;
}

// Example: "  45 " is trimmed to "45" and padded to "000000000045". Text of 12 or more characters
// is returned unchanged, because rightJustified does not truncate by default.
QString documentNumber(const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? t : t.rightJustified(12, u'0');
}

// Only rows reported as changed are checked. The first blank number returns Refused before
// anything reaches the database; rows padded earlier in the loop keep their new text in the
// editor.
Outcome storeDocuments(TDM& dm, TableEditor& documents, UserPort& port) {
    for (qsizetype r = 0; r < documents.rowCount(); ++r) {
        if (!documents.isRowChanged(r)) continue;
        const QString number = documentNumber(documents.value(r, kNota).toString());
        if (number.isEmpty()) {
            requiredField(port, kNota);
            return Outcome::Refused;
        }
        // The value is written back only when the padding altered it.
        if (number != documents.value(r, kNota).toString()) documents.setValue(r, kNota, number);
    }
    return applyChanges(dm, documents, port);
}

// The removal is applied at once. When the outcome is not Saved, cancelChanges undoes the pending
// removal so the row shows again.
Outcome deleteDocument(TDM& dm, TableEditor& documents, qsizetype row, UserPort& port) {
    documents.removeRow(row);
    const Outcome outcome = applyChanges(dm, documents, port);
    if (outcome != Outcome::Saved) documents.cancelChanges();
    return outcome;
}

// The range check ignores a current of -1 or a stale index. A blank row that is not current still
// goes to storeDocuments, which refuses it. With nothing pending, Saved is returned without
// touching the database.
Outcome closeDocuments(TDM& dm, TableEditor& documents, qsizetype current, UserPort& port) {
    if (current >= 0 && current < documents.rowCount() && documents.isRowChanged(current) &&
        documents.value(current, kNota).toString().trimmed().isEmpty())
        documents.revertRow(current);
    if (!documents.hasPendingChanges()) return Outcome::Saved;
    return storeDocuments(dm, documents, port);
}

// Sums every listed row, stored or not; a null VALOR counts as zero.
Amount documentsTotal(const TableEditor& documents) {
    Amount total;
    for (qsizetype r = 0; r < documents.rowCount(); ++r)
        total += documents.value(r, kValor).toAmountOrZero();
    return total;
}

// EST is read from the first CADCLI row in a read-only transaction on every call and compared
// exactly with "RN"; any other text gives false.
bool showsValidationKey(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    return db::scalar(tr, QStringLiteral("SELECT EST FROM CADCLI")).toString() == u"RN";
}

} // namespace sigap::params
