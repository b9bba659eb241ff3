#include "data/Error.h"
#include "data/Win1252.h"
#include "db/demo/Writer.h"

#include <QSaveFile>

// The fiscal targets of the guidelines law, which the host's planning module
// keeps in "LDOMETAS.XML" in the data folder: the prefeitura's budget files
// cannot be exported without it. The file is written the way that module's
// record-set engine writes it (single-byte text without an encoding
// declaration, figures as floating point, a change log, null fields left
// out), not by this program's own saver, so that the export reads the
// foreign form.
namespace sigap::demo {
namespace {

// An r8 figure as the engine writes it: no trailing zeros, no decimal point
// for whole values.
QByteArray floatText(Cents c) {
    const bool negative = c < 0;
    const qint64 v = negative ? -c : c;
    QByteArray text = QByteArray::number(v / 100);
    if (const qint64 cents = v % 100) {
        text += '.' + QByteArray::number(cents).rightJustified(2, '0');
        if (text.endsWith('0')) text.chop(1);
    }
    return negative ? '-' + text : text;
}

QByteArray attribute(const QString& value) {
    QString escaped = value;
    escaped.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"))
        .replace(u'"', QLatin1String("&quot;"));
    return win1252::encode(escaped);
}

} // namespace

void writeFiscalTargets(const QString& path, const Exercise& ex) {
    Cents revenue = 0, expense = 0;
    for (const RevenueFicha& f : ex.revenueFichas)
        if (!f.extra) revenue += f.deduction ? -f.totor : f.totor;
    for (const Ficha& f : ex.fichas)
        if (f.item) expense += f.dotac;
    const Cents debt = expense * 12 / 100;

    // Current values for the year and the two after it (A, B, C), constant
    // prices at 96 %, and the share of a GDP of fifty times the revenue.
    const std::pair<const char*, Cents> targets[] = {
        {"Receita Total", revenue},
        {"Receitas Primárias (I)", revenue * 98 / 100},
        {"Despesa Total", expense},
        {"Despesas Primárias (II)", expense * 97 / 100},
        {"Resultado Primário (III) = (I - II)", revenue * 98 / 100 - expense * 97 / 100},
        {"Resultado Nominal", -debt / 20},
        {"Dívida Pública Consolidada", debt},
        {"Dívida Consolidada Líquida", debt * 80 / 100},
    };
    QByteArray rows, changeLog;
    int code = 0;
    for (const auto& [name, value] : targets) {
        ++code;
        QByteArray row = "<ROW RowState=\"4\" ANO=\"" + QByteArray::number(ex.year) +
                         "\" TOT=\"N\" COD=\"" + QByteArray::number(code) + "\" ESP=\"" +
                         attribute(QString::fromUtf8(name)) + '"';
        const char* years[] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            const Cents current = value * (100 + 4 * k) / 100;
            // Shares of the GDP in hundredths of a per cent.
            const Cents pib = revenue ? current * 10000 / (revenue * 50) : 0;
            row += QByteArray(" VCRR") + years[k] + "=\"" + floatText(current) + '"';
            row += QByteArray(" VCST") + years[k] + "=\"" + floatText(current * 96 / 100) + '"';
            row += QByteArray(" VPIB") + years[k] + "=\"" + floatText(pib) + '"';
        }
        rows += row + "/>";
        changeLog += (changeLog.isEmpty() ? "" : " ") + QByteArray::number(code) + " 0 4";
    }

    QByteArray fields = "<FIELD attrname=\"ANO\" fieldtype=\"i4\"/>"
                        "<FIELD attrname=\"SQL\" fieldtype=\"string\" WIDTH=\"255\"/>"
                        "<FIELD attrname=\"TOT\" fieldtype=\"string\" WIDTH=\"1\"/>"
                        "<FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
                        "<FIELD attrname=\"ESP\" fieldtype=\"string\" WIDTH=\"50\"/>";
    for (const char* name :
         {"VCRRA", "VCSTA", "VPIBA", "VCRRB", "VCSTB", "VPIBB", "VCRRC", "VCSTC", "VPIBC"})
        fields += QByteArray("<FIELD attrname=\"") + name + "\" fieldtype=\"r8\"/>";
    const QByteArray bytes = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET "
                             "Version=\"2.0\"><METADATA><FIELDS>" +
                             fields + "</FIELDS><PARAMS CHANGE_LOG=\"" + changeLog +
                             "\"/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar ") + path);
}

} // namespace sigap::demo
