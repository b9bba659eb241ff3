/*
 * Keeps the councillor subsidies file in the current layout. load converts an older file only in
 * memory. prepare, called at start-up, rewrites on disk: it converts an older kFile, carries over
 * kFile2008, or creates an empty file, and then reloads kFile so the result is what the disk
 * holds. convert copies each row field by field by name, and fills the reference month from the
 * movement month when the source has no such field.
 */
#include "data/CouncillorFile.h"

#include "data/DataPacket.h"

#include <QFileInfo>

namespace sigap::councillors {
namespace {

const QString kMovimento = QStringLiteral("subMesAnoMovimento");
const QString kReferencia = QStringLiteral("subMesAnoReferencia");

// Runs `write` between the two calls of `converting`, also when it throws.
void converting(const std::function<void(bool)>& notify, const std::function<void()>& write) {
    // notify(false) also runs on failure, so the wait window closes before the exception is
    // rethrown.
    if (notify) notify(true);
    try {
        write();
    } catch (...) {
        if (notify) notify(false);
        throw;
    }
    if (notify) notify(false);
}

} // namespace

QList<Field> fields() {
    return {{QStringLiteral("subCodigoEntidade"), {}, FieldType::Text, 4},
            {kMovimento, {}, FieldType::Date},
            {kReferencia, {}, FieldType::Date},
            {QStringLiteral("subNomeVereador"), {}, FieldType::Text, 80},
            {QStringLiteral("subCPF"), {}, FieldType::Text, 14},
            {QStringLiteral("subMensal"), {}, FieldType::Text, 30},
            {QStringLiteral("subExtraordinario"), {}, FieldType::Text, 30},
            {QStringLiteral("subTotal"), {}, FieldType::Text, 30}};
}

QList<Field> olderFields() {
    QList<Field> f = fields();
    // Index 2 is subMesAnoReferencia, the third entry of fields().
    f.removeAt(2);
    return f;
}

bool isCurrentLayout(const RecordSet& set) {
    return set.fieldIndex(kReferencia) >= 0;
}

RecordSet convert(const RecordSet& set) {
    RecordSet out(fields());
    const bool hasReference = isCurrentLayout(set);
    for (qsizetype r = 0; r < set.rowCount(); ++r) {
        const qsizetype n = out.appendRow();
        // Fields are copied by name, so the source's field order does not matter.
        for (const Field& f : olderFields())
            out.setValue(n, f.name, set.value(r, f.name));
        out.setValue(n, kReferencia,
                     hasReference ? set.value(r, kReferencia) : set.value(r, kMovimento));
    }
    return out;
}

RecordSet load(const QString& dataFolder) {
    const QString file = dataFolder + kFile;
    // A missing file gives an empty set in memory, and nothing is written.
    if (!QFileInfo::exists(file)) return RecordSet(fields());
    RecordSet set = datapacket::load(file);
    return isCurrentLayout(set) ? set : convert(set);
}

void save(const RecordSet& set, const QString& dataFolder) {
    datapacket::save(set, dataFolder + kFile);
}

Prepared prepare(const QString& dataFolder, const std::function<void(bool)>& notify) {
    const QString file = dataFolder + kFile;
    const QString file2008 = dataFolder + kFile2008;

    Prepared result;
    if (QFileInfo::exists(file)) {
        // A file in the current layout is the window's: its reference months
        // are the user's and it is never rewritten here.
        RecordSet set = datapacket::load(file);
        if (isCurrentLayout(set)) {
            result.set = std::move(set);
            return result;
        }
        // The converted set is saved, and the load below reads it back from disk.
        converting(notify, [&] { save(convert(set), dataFolder); });
        result.preparation = Preparation::Converted;
    } else if (QFileInfo::exists(file2008)) {
        converting(notify, [&] { save(convert(datapacket::load(file2008)), dataFolder); });
        result.preparation = Preparation::CarriedOver;
    } else {
        // With neither file present, an empty file in the current layout is written, so later
        // loads find one.
        save(RecordSet(fields()), dataFolder);
        result.preparation = Preparation::Created;
    }
    result.set = datapacket::load(file);
    return result;
}

} // namespace sigap::councillors
