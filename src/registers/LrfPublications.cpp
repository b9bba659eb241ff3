/*
 * Keeps the LRF publications register as a data-packet file in the data folder and defines its
 * seven columns and the two code lists the grid offers. openLrfRegister creates the file from an
 * empty record set when it is absent and loads it into the editor. keepLrfRows drops untouched new
 * rows, merges pending changes and writes the whole set back; the save, cancel and delete actions
 * all end in it. No database is involved.
 */
#include "registers/LrfPublications.h"

#include "data/DataPacket.h"

#include <QFileInfo>

namespace sigap::params {
namespace {

using Icon = UserPort::Icon;

// The folder is concatenated as given, so it must already end with its separator.
QString path(const QString& dataFolder) {
    return dataFolder + kLrfFile;
}

} // namespace

// No query and no table, and every one of the seven columns is listed as editable, so the register
// lives only in memory and in the file.
TableEditor::Definition lrfPublications() {
    const QList<Field> fields = {
        {QStringLiteral("Entidade"), {}, FieldType::Integer},
        {QStringLiteral("Descricao"), {}, FieldType::Text, 255},
        {QStringLiteral("Exercicio"), {}, FieldType::Integer},
        {QStringLiteral("DataPub"), {}, FieldType::DateTime},
        {QStringLiteral("TipoComunic"), {}, FieldType::Integer},
        {QStringLiteral("TipoRel"), {}, FieldType::Integer},
        {QStringLiteral("DataRef"), {}, FieldType::DateTime},
    };
    QStringList all;
    for (const Field& f : fields)
        all << f.name;
    return {QString(), QString(), {}, all, fields};
}

// Function-local statics, built once on the first call; the references returned stay valid for the
// whole run.
const QList<CodeItem>& lrfReportTypes() {
    static const QList<CodeItem> items = {
        {1, QStringLiteral("Relatório Resumido de Execução Orçamentária - RREO")},
        {2, QStringLiteral("Relatório de Gestão Fiscal - RGF")},
    };
    return items;
}

const QList<CodeItem>& lrfMedia() {
    static const QList<CodeItem> items = {
        {1, QStringLiteral("Jornal de Circulação Nacional")},
        {2, QStringLiteral("Jornal de Circulação Estadual")},
        {3, QStringLiteral("Jornal de Circulação Regional")},
        {4, QStringLiteral("Jornal de Circulação Municipal")},
        {5, QStringLiteral("Diário Oficial da União")},
        {6, QStringLiteral("Diário Oficial do Estado")},
        {7, QStringLiteral("Diário da Justiça")},
        {8, QStringLiteral("Mural Público")},
        {9, QStringLiteral("Internet")},
    };
    return items;
}

// Codes are compared through toInt. Example: 9 in lrfMedia gives "Internet", while a null or
// unlisted code gives an empty string.
QString codeText(const QList<CodeItem>& items, const Value& code) {
    if (code.isNull()) return {};
    for (const CodeItem& i : items)
        if (i.code == code.toInt()) return i.text;
    return {};
}

// Saving an empty record set with the register's fields first means the load that follows always
// has a file to read.
void openLrfRegister(TableEditor& set, const QString& dataFolder) {
    if (!QFileInfo::exists(path(dataFolder)))
        datapacket::save(RecordSet(lrfPublications().fields), path(dataFolder));
    set.load(datapacket::load(path(dataFolder)));
}

// Walks backwards so that a revert that takes a row out does not shift the rows still to be
// checked.
bool keepLrfRows(TableEditor& set, const QString& dataFolder, UserPort& port) {
    // A new row left without typing anything goes, as the grid drops it.
    for (qsizetype r = set.rowCount() - 1; r >= 0; --r) {
        // A row is blank only when it is new and every field is null; one typed value keeps it.
        bool blank = set.isNew(r);
        for (int f = 0; blank && f < set.rows().fieldCount(); ++f)
            blank = set.rows().value(r, f).isNull();
        if (blank) set.revertRow(r);
    }
    // Merging before the write leaves the rows kept in memory even if the save below throws.
    set.mergeChanges();
    try {
        datapacket::save(set.rows(), path(dataFolder));
    } catch (const Error& e) {
        port.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        return false;
    }
    return true;
}

// The success message appears only after a write that succeeded.
Outcome saveLrfRegister(TableEditor& set, const QString& dataFolder, UserPort& port) {
    if (!keepLrfRows(set, dataFolder, port)) return Outcome::Refused;
    port.message(QStringLiteral("OK"), QStringLiteral("Dados Salvos com Sucesso"),
                 Icon::Information);
    return Outcome::Saved;
}

// Returns false without asking when nothing is pending.
bool cancelLrfTyping(TableEditor& set, const QString& dataFolder, UserPort& port) {
    if (!set.hasPendingChanges()) return false;
    if (!port.ask(QStringLiteral("Deseja Cancelar?"),
                  QStringLiteral("Deseja realmente cancelar a digitação sem salvar")))
        return false;
    // On Yes, the pending typing is dropped, the remaining rows are written and the file is read
    // again. A failed reopen is shown, yet true is still returned.
    set.cancelChanges();
    // Closing the register writes what was kept; then it is opened again.
    if (keepLrfRows(set, dataFolder, port)) {
        try {
            openLrfRegister(set, dataFolder);
        } catch (const Error& e) {
            port.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        }
    }
    return true;
}

// Returns true once the user agrees, whatever the write gave; a failed write has already been
// shown by keepLrfRows.
bool deleteLrfRow(TableEditor& set, qsizetype row, const QString& dataFolder, UserPort& port) {
    if (!port.ask(QStringLiteral("Deseja Excluir:"),
                  QStringLiteral("Deseja realmente excluir esse registro")))
        return false;
    set.removeRow(row);
    keepLrfRows(set, dataFolder, port);
    return true;
}

} // namespace sigap::params
