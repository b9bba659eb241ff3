/*
 * Defines the restos grid columns and colours their cells. There are seven commitment columns
 * built with the third Column field true, followed by ten classification and source-of-funds
 * columns built with it false. data() answers a typed sort key under kSortRole and checks the
 * classification and source columns for BackgroundRole; every other role goes to RecordSetModel.
 * The references are held by reference, so the caller's Referencias must outlive the model, and a
 * later assignment to it is seen on the next paint.
 */
#include "maintenance/ui/RestosModel.h"

#include "data/TableEditor.h"

namespace sigap {
namespace {

QList<RecordSetModel::Column> colunas() {
    using F = RecordSetModel::Format;
    // ro passes true as the third Column field and takes an optional alignment and format; rw
    // passes false, is always left-aligned and keeps the default format. Both add vertical
    // centring.
    const auto ro = [](const char* field, const char* title, Qt::Alignment a = Qt::AlignLeft,
                       F format = F::AsStored) {
        return RecordSetModel::Column{QString::fromLatin1(field), QString::fromUtf8(title), true,
                                      a | Qt::AlignVCenter, format};
    };
    const auto rw = [](const char* field, const char* title) {
        return RecordSetModel::Column{QString::fromLatin1(field), QString::fromUtf8(title), false,
                                      Qt::AlignLeft | Qt::AlignVCenter};
    };
    return {ro("NEMPG", "Empenho", Qt::AlignRight),
            ro("TPEM", "Tipo", Qt::AlignCenter),
            ro("DATAE", "Data", Qt::AlignLeft, F::Date),
            ro("VADEM", "Valor", Qt::AlignRight, F::Money),
            ro("CODIF", "Fornecedor", Qt::AlignRight),
            ro("NEMPGA", "Emp. Anulado", Qt::AlignRight),
            ro("ANULA", "Anulado", Qt::AlignRight, F::Money),
            rw("CODLO_ANT", "COD. LOC. ANT - F1"),
            rw("CFPRO_ANT", "CFPRO ANT."),
            rw("CATEC_ANT", "CATEC ANT.- F2"),
            rw("FRI", "F.R.I"),
            rw("FRG", "F.R.G"),
            rw("FRC", "F.R.C"),
            rw("FONRO", "F.R.Detalh."),
            rw("VINGRUPO", "Vin. Grupo"),
            rw("VINCODIGO", "Vin. Código"),
            rw("TIPO", "Tipo Resto")};
}

} // namespace

RestosModel::RestosModel(TableEditor& set, const params::restos::Referencias& refs, QObject* parent)
    : RecordSetModel(set, colunas(), parent), refs_(refs) {}

QVariant RestosModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QString& field = columns()[index.column()].field;
    const Value& v = set().value(index.row(), field);
    // The sort key keeps the value's own type, so the proxy compares numbers and dates by value
    // rather than as text: as text "10" would sort before "9".
    if (role == kSortRole) {
        switch (v.type()) {
        case Value::Type::Null:
            return {};
        case Value::Type::Integer:
            return v.toInt();
        case Value::Type::Numeric:
            // Amounts sort by their integer units, which avoids comparing rounded decimals.
            return v.toAmount().units();
        case Value::Type::Date:
        case Value::Type::Timestamp:
            return v.toDateTimeOrNull();
        default:
            return v.toString();
        }
    }
    if (role != Qt::BackgroundRole) return RecordSetModel::data(index, role);

    using namespace params::restos;
    const QString text = v.toString();
    bool erro = false;
    // Each check applies only to its own column. At most one of these three tests matches a field,
    // so erro reflects that column alone.
    if (field == u"CATEC_ANT") erro = categoriaComErro(text, refs_.contas);
    if (field == u"CODLO_ANT") erro = unidadeComErro(text, refs_);
    if (field == u"CFPRO_ANT") erro = funcionalComErro(text);
    // A failed classification check gives red. The four source columns get salmon when their value
    // is blank by fonteEmBranco. Anything else keeps the base model's background.
    if (erro) return kErro;
    if ((field == u"FRI" || field == u"FRG" || field == u"FRC" || field == u"FONRO") &&
        fonteEmBranco(v))
        return kFonte;
    return RecordSetModel::data(index, role);
}

} // namespace sigap
