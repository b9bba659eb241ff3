/*
 * Holds a run's manifest as JSON with Portuguese keys: toJson writes it and fromJson reads it back
 * and checks it. describeFile builds each file's entry (size, SHA-256 in hex, row count and the
 * total of every amount column), which Compare later re-checks against the archive's bytes.
 * readWholeFile is the shared reader that throws on any open or read failure.
 */
#include "history/Manifest.h"

#include "data/Error.h"
#include "history/SigapRows.h"
#include "history/TarGz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sigap::history {
QString Manifest::remittanceType() const {
    return consolidated ? QStringLiteral("Consolidada") : QStringLiteral("Normal");
}

// Example: entity "1" gives "001"; a consolidated remittance always gives "999".
QString Manifest::prefix() const {
    return consolidated ? QStringLiteral("999") : entity.rightJustified(3, u'0');
}

// Only December with a closed balance reports period "13"; every other case reports the month
// itself.
QString Manifest::period() const {
    return closedBalance && month == u"12" ? QStringLiteral("13") : month;
}

// Totals are written as strings with two decimals and the moment as ISO with milliseconds; the
// remittance type is stored as text and read back by comparing it with "Consolidada".
QByteArray Manifest::toJson() const {
    QJsonArray list;
    for (const ManifestFile& f : files) {
        QJsonObject totalsObj;
        for (const auto& [tag, amount] : f.totals)
            totalsObj.insert(tag, amount.toString(2));
        list.append(QJsonObject{{"nome", f.name},
                                {"registros", f.rows},
                                {"bytes", f.bytes},
                                {"sha256", f.sha256},
                                {"totais", totalsObj}});
    }
    const QJsonObject o{{"entidade", entity},
                        {"nomeEntidade", entityName},
                        {"ano", year},
                        {"mes", month},
                        {"tipoRemessa", remittanceType()},
                        {"balancoFechado", closedBalance},
                        {"grupos", QJsonArray::fromStringList(groups)},
                        {"orgao", orgao},
                        {"unidade", unidade},
                        {"versaoPrograma", programVersion},
                        {"usuario", user},
                        {"momento", time.toString(Qt::ISODateWithMs)},
                        {"arquivos", list}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// A document that is not a JSON object throws with the parser's message. Entity, month, a valid
// moment and an arquivos array are required; other missing fields fall back to empty or false.
Manifest Manifest::fromJson(const QByteArray& json) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (!doc.isObject())
        throw Error(QStringLiteral("Manifesto inválido: %1").arg(err.errorString()));
    const QJsonObject o = doc.object();
    Manifest m;
    m.entity = o.value("entidade").toString();
    m.entityName = o.value("nomeEntidade").toString();
    m.year = o.value("ano").toString();
    m.month = o.value("mes").toString();
    m.consolidated = o.value("tipoRemessa").toString() == u"Consolidada";
    m.closedBalance = o.value("balancoFechado").toBool();
    for (const QJsonValue& g : o.value("grupos").toArray())
        m.groups.append(g.toString());
    m.orgao = o.value("orgao").toString();
    m.unidade = o.value("unidade").toString();
    m.programVersion = o.value("versaoPrograma").toString();
    m.user = o.value("usuario").toString();
    m.time = QDateTime::fromString(o.value("momento").toString(), Qt::ISODateWithMs);
    if (m.entity.isEmpty() || m.month.isEmpty() || !m.time.isValid() ||
        !o.value("arquivos").isArray())
        throw Error(
            QStringLiteral("Manifesto inválido: faltam entidade, mês, momento ou arquivos"));
    for (const QJsonValue& v : o.value("arquivos").toArray()) {
        const QJsonObject f = v.toObject();
        // Counts and sizes are read as JSON doubles and then cast to integers.
        ManifestFile mf{f.value("nome").toString(),
                        qint64(f.value("registros").toDouble()),
                        qint64(f.value("bytes").toDouble()),
                        f.value("sha256").toString(),
                        {}};
        // A file the catalogue does not know keeps no totals, and an amount that fails to parse
        // becomes Amount().
        const QJsonObject totalsObj = f.value("totais").toObject();
        // In layout order, as written: the object's own order is by name.
        if (const FileLayout* l = catalogueLayout(mf.name))
            for (const Field& field : l->fields)
                if (totalsObj.contains(field.tag()))
                    mf.totals.append(
                        {field.tag(), Amount::parse(totalsObj.value(field.tag()).toString())
                                          .value_or(Amount())});
        m.files.append(mf);
    }
    return m;
}

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throwUnreadable(f);
    QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError) throwUnreadable(f);
    return bytes;
}

// Totals are paired with tags through amountColumns, so sums[i] belongs to the i-th amount column.
ManifestFile describeFile(const QString& name, const QByteArray& bytes) {
    ManifestFile f;
    f.name = name;
    f.bytes = bytes.size();
    f.sha256 =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const FileLayout* layout = catalogueLayout(name);
    const SigapRows rows(name, bytes, layout);
    f.rows = rows.rowCount();
    const QList<Amount> sums = rows.totals();
    for (qsizetype i = 0; i < sums.size(); ++i)
        f.totals.append({rows.columns()[rows.amountColumns()[i]], sums[i]});
    return f;
}

} // namespace sigap::history
