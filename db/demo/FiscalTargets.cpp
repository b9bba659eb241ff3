#include "data/Amount.h"
#include "data/DataPacket.h"
#include "db/demo/Writer.h"

// The fiscal targets of the guidelines law, which the host's planning module
// keeps in "LDOMETAS.XML" in the data folder: the prefeitura's budget files
// cannot be exported without it.
namespace sigap::demo {

void writeFiscalTargets(const QString& path, const Exercise& ex) {
    Cents revenue = 0, expense = 0;
    for (const RevenueFicha& f : ex.revenueFichas)
        if (!f.extra) revenue += f.deduction ? -f.totor : f.totor;
    for (const Ficha& f : ex.fichas)
        if (f.item) expense += f.dotac;
    const Cents debt = expense * 12 / 100;

    auto money = [](Cents c) { return db::Value(Amount::fromUnits(c * 100)); };
    QList<Field> fields = {{"ANO", {}, FieldType::Integer},
                           {"SQL", {}, FieldType::Text, 255},
                           {"TOT", {}, FieldType::Text, 1},
                           {"COD", {}, FieldType::Integer},
                           {"ESP", {}, FieldType::Text, 50}};
    for (const char* name :
         {"VCRRA", "VCSTA", "VPIBA", "VCRRB", "VCSTB", "VPIBB", "VCRRC", "VCSTC", "VPIBC"})
        fields.append({QString::fromLatin1(name), {}, FieldType::Currency});
    RecordSet targets(fields);

    // Current values for the year and the two after it (A, B, C), constant
    // prices at 96 %, and the share of a GDP of fifty times the revenue.
    const std::pair<const char*, Cents> rows[] = {
        {"Receita Total", revenue},
        {"Receitas Primárias (I)", revenue * 98 / 100},
        {"Despesa Total", expense},
        {"Despesas Primárias (II)", expense * 97 / 100},
        {"Resultado Primário (III) = (I - II)", revenue * 98 / 100 - expense * 97 / 100},
        {"Resultado Nominal", -debt / 20},
        {"Dívida Pública Consolidada", debt},
        {"Dívida Consolidada Líquida", debt * 80 / 100},
    };
    int code = 0;
    for (const auto& [name, value] : rows) {
        const qsizetype r = targets.appendRow();
        targets.setValue(r, "ANO", ex.year);
        targets.setValue(r, "SQL", db::Value());
        targets.setValue(r, "TOT", "N");
        targets.setValue(r, "COD", ++code);
        targets.setValue(r, "ESP", QString::fromUtf8(name));
        const char* years[] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            const Cents current = value * (100 + 4 * k) / 100;
            targets.setValue(r, QStringLiteral("VCRR") + QLatin1String(years[k]), money(current));
            targets.setValue(r, QStringLiteral("VCST") + QLatin1String(years[k]),
                             money(current * 96 / 100));
            targets.setValue(r, QStringLiteral("VPIB") + QLatin1String(years[k]),
                             money(revenue ? current * 10000 / (revenue * 50) : 0));
        }
    }
    datapacket::save(targets, path);
}

} // namespace sigap::demo
