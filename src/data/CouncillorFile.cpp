#include "data/CouncillorFile.h"

#include "data/DataPacket.h"

#include <QFileInfo>

namespace sigap::councillors {
namespace {

const QString kMovimento = QStringLiteral("subMesAnoMovimento");
const QString kReferencia = QStringLiteral("subMesAnoReferencia");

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
    f.removeAt(2);
    return f;
}

RecordSet convert(const RecordSet& older) {
    RecordSet out(fields());
    const bool hasReference = older.fieldIndex(kReferencia) >= 0;
    for (qsizetype r = 0; r < older.rowCount(); ++r) {
        const qsizetype n = out.appendRow();
        for (const Field& f : olderFields())
            out.setValue(n, f.name, older.value(r, f.name));
        // The councillor window writes "VEREADOR_RO.XML" in the current layout
        // too; its reference months must survive a conversion.
        const Value reference = hasReference ? older.value(r, kReferencia) : Value();
        out.setValue(n, kReferencia, reference.isNull() ? older.value(r, kMovimento) : reference);
    }
    return out;
}

Prepared prepare(const QString& dataFolder, const std::function<void(bool)>& converting) {
    const QString file = dataFolder + kFile;
    const QString file2008 = dataFolder + kFile2008;
    const bool hasOld = QFileInfo::exists(file);
    const bool has2008 = QFileInfo::exists(file2008);

    Prepared result;
    if (!hasOld && !has2008) {
        datapacket::save(RecordSet(fields()), file2008);
        result.preparation = Preparation::Created;
    } else if (hasOld && !has2008) {
        if (converting) converting(true);
        try {
            datapacket::save(convert(datapacket::load(file)), file2008);
        } catch (...) {
            if (converting) converting(false);
            throw;
        }
        if (converting) converting(false);
        result.preparation = Preparation::Converted;
    }
    result.set = datapacket::load(file2008);
    return result;
}

} // namespace sigap::councillors
