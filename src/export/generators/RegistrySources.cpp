/*
 * Builds the record sets the registry generators read, once per run: the four classification
 * registries from budget fichas and restos, and the creditors. registrySource creates the cache in
 * ctx.registries on first use and fills the slot of the requested Registry on its first request,
 * so later requests return the same set without querying again. For a classification, readBranch
 * runs one SQL per branch, budget and restos, with the table and column names of its
 * Classification entry, and dedups the normalised codes. readClassification merges and sorts the
 * two lists and lays them out under the names classificationFields gives, which the generators
 * read back.
 */
#include "export/generators/RegistrySources.h"

#include "export/generators/GeneratorSupport.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace sigap {

// One slot per Registry, indexed by int(which). A slot is empty until its set is first requested.
struct RegistryCache {
    std::optional<RecordSet> sets[5];
};

namespace {

// How each classification registry is read: the ficha column and code table of
// the budget fichas, and where the restos keep the code in their prior-year
// functional classification CFPRO_ANT (ff.sss.pppp.aaaa).
struct Classification {
    const char* prefix;
    const char* codeField;
    const char* nameField;
    const char* column; // DESDIS column and code table key
    const char* table;
    // Positions are 1-based in ff.sss.pppp.aaaa: FUN takes 1 for 2, SFU 4 for 3, PRO 8 for 4 and
    // PAT 13 for 4, each skipping the dots between groups.
    int from, length;    // within CFPRO_ANT
    bool restosNeedName; // restos whose code is not in the table give no row
    bool projativ;       // identifier, default name, duplicates between branches kept
};

const Classification& classification(Registry which) {
    // Indexed by int(which), so these entries must stay in the order of the Funcao, SubFuncao,
    // Programa and Projativ values of Registry. Only PRO drops restos missing from its table, and
    // only PAT is projativ.
    static const Classification kinds[] = {
        {"FUN", "FUNCODIGOFUNCAO", "FUNNOMEFUNCAO", "FUNCAO", "TABFUNCAO", 1, 2, false, false},
        {"SFU", "SFUCODIGOSUBFUNCAO", "SFUNOMESUBFUNCAO", "SUBFUNCAO", "TABSUBFUNCAO", 4, 3, false,
         false},
        {"PRO", "PROCODIGOPROGRAMA", "PRONOMEPROGRAMA", "PROGRAMA", "TABPROGRAMA", 8, 4, true,
         false},
        {"PAT", "PATCODIGOPROJETOATIVIDADE", "PATNOMEPROJETOATIVIDADE", "PROJATIV", "TABPROJATIV",
         13, 4, false, true},
    };
    return kinds[int(which)];
}

struct ClassRow {
    QString exercicio;
    Value entidade;
    QString codigo;
    QString nome;
    QString identificador;
};

// The rows of one branch, each distinct row once.
QList<ClassRow> readBranch(RunContext& ctx, const Classification& k, bool restos) {
    const QString col = QString::fromLatin1(k.column);
    const QString table = QString::fromLatin1(k.table);
    // For PAT this is "SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4)". It is used both as the selected code
    // and in the join to the code table.
    const QString cfpro =
        QStringLiteral("SUBSTRING(A.CFPRO_ANT FROM %1 FOR %2)").arg(k.from).arg(k.length);
    // A resto's cancellation dated this year is of the resto's year, the one the
    // commitment file looks its codes up under: by its own date it would add
    // this year's row for the code, a second one beside the budget's.
    const QString ano = QStringLiteral("CASE WHEN A.TPEM IN ('AN', 'DA')"
                                       " THEN COALESCE(A.ANO_RESTO, EXTRACT(YEAR FROM A.DATAE))"
                                       " ELSE EXTRACT(YEAR FROM A.DATAE) END");
    // Only the program's own table and column names vary.
    const QString sql =
        restos
            ? QStringLiteral("SELECT DISTINCT ") + ano + QStringLiteral(", C.CODAUDESP, ") + cfpro +
                  QStringLiteral(", T.NOME, C.TIPO FROM DESPES A "
                                 "JOIN DESDIS B ON B.FICHA = A.FICHA "
                                 "JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA ") +
                  (k.restosNeedName ? QStringLiteral("JOIN ") : QStringLiteral("LEFT JOIN ")) +
                  table + QStringLiteral(" T ON T.") + col + QStringLiteral(" = ") + cfpro +
                  QStringLiteral(" WHERE B.BALCO LIKE '3211%'")
            : QStringLiteral("SELECT DISTINCT CAST(NULL AS INTEGER), C.CODAUDESP, B.") + col +
                  QStringLiteral(", T.NOME, C.TIPO FROM DESDIS B "
                                 "JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA LEFT JOIN ") +
                  table + QStringLiteral(" T ON T.") + col + QStringLiteral(" = B.") + col +
                  QStringLiteral(" WHERE B.EXTRA = 'N'");
    db::Query q(ctx.reader(), sql);
    q.open();
    QList<ClassRow> rows;
    QSet<QString> seen;
    while (q.next()) {
        ClassRow r;
        // The budget branch selects a null exercise, which is replaced here by ctx.ano. The restos
        // branch keeps the year computed by the CASE.
        r.exercicio = restos ? q.value(0).toString() : ctx.ano;
        r.entidade = q.value(1);
        r.codigo = codeKey(q.value(2).toString());
        r.nome = q.value(3).toString();
        if (k.projativ) {
            // Only a restos row can lack a name through its LEFT JOIN miss, and only for PAT is it
            // given a default name. Budget rows without a table entry keep the null's text.
            if (restos && q.value(3).isNull()) r.nome = QStringLiteral("NÃO DEFINIDO");
            // Entity type "8" gives identifier "01" and any other gives "02". This is part of the
            // key, so one code can appear once per identifier.
            r.identificador =
                columnText(q.value(4)) == u"8" ? QStringLiteral("01") : QStringLiteral("02");
        }
        // Codes that differ only in leading zeros or blanks are one code.
        const QString key =
            QStringList{r.exercicio, r.entidade.toString(), r.codigo, r.nome, r.identificador}.join(
                QChar(0x1F));
        // SQL DISTINCT compares raw codes, so "01" and "1" both arrive. After codeKey only the
        // first of them in query order is kept.
        if (seen.contains(key)) continue;
        seen.insert(key);
        rows.append(r);
    }
    return rows;
}

RecordSet readClassification(RunContext& ctx, Registry which) {
    const Classification& k = classification(which);
    QList<ClassRow> rows = readBranch(ctx, k, false);
    const QList<ClassRow> restos = readBranch(ctx, k, true);
    if (k.projativ) {
        // PAT keeps a resto even when the budget branch has the same row.
        rows += restos;
    } else {
        // Budget rows carry ctx.ano, so only restos of ctx.ano can match one here and be dropped.
        // Restos of other years are kept whatever their code.
        QSet<QString> seen;
        for (const ClassRow& r : rows)
            seen.insert(QStringList{r.exercicio, r.entidade.toString(), r.codigo, r.nome}.join(
                QChar(0x1F)));
        for (const ClassRow& r : restos)
            if (!seen.contains(
                    QStringList{r.exercicio, r.entidade.toString(), r.codigo, r.nome}.join(
                        QChar(0x1F))))
                rows.append(r);
    }
    // The order is exercise, then code by compareCodes, then entity, then name. The stable sort
    // keeps branch order, budget first, for rows equal in all four.
    std::stable_sort(rows.begin(), rows.end(), [](const ClassRow& a, const ClassRow& b) {
        if (const int c = a.exercicio.compare(b.exercicio)) return c < 0;
        if (const int c = compareCodes(a.codigo, b.codigo)) return c < 0;
        if (const int c = compareValues(a.entidade, b.entidade)) return c < 0;
        return a.nome < b.nome;
    });

    const ClassificationFields f = classificationFields(which);
    QList<Field> fields = {{f.exercicio, {}, FieldType::Text, 4},
                           {f.entidade, {}, FieldType::Integer},
                           {f.codigo, {}, FieldType::Text},
                           {f.nome, {}, FieldType::Text}};
    // The width of 2 fits the "01"/"02" values set in readBranch.
    if (k.projativ) fields.append({QStringLiteral("PATIDENTIFICADOR"), {}, FieldType::Text, 2});
    RecordSet set(fields);
    for (const ClassRow& r : rows) {
        const qsizetype n = set.appendRow();
        set.setValue(n, 0, r.exercicio);
        set.setValue(n, 1, r.entidade);
        set.setValue(n, 2, r.codigo);
        set.setValue(n, 3, r.nome);
        if (k.projativ) set.setValue(n, 4, r.identificador);
    }
    return set;
}

RecordSet readCreditors(RunContext& ctx) {
    // Suppliers in use: a commitment of the year up to the reference month, or
    // any resto. The first supplier code of each taxpayer number stands for it.
    db::Query q(ctx.reader(),
                QStringLiteral(
                    "WITH USADOS AS ("
                    " SELECT DISTINCT F.INSMF FROM DESPES A"
                    " JOIN DESFOR F ON F.CODIF = A.CODIF"
                    " JOIN DESDIS B ON B.FICHA = A.FICHA"
                    " WHERE F.INSMF IS NOT NULL AND ((EXTRACT(YEAR FROM A.DATAE) = ? AND"
                    " EXTRACT(MONTH FROM A.DATAE) <= ?) OR B.BALCO LIKE '3211%')),"
                    " PRIMEIROS AS ("
                    " SELECT D2.INSMF, MIN(D2.CODIF) AS CODIF FROM DESFOR D2"
                    " WHERE D2.INSMF IS NOT NULL GROUP BY D2.INSMF)"
                    " SELECT D.CODIF, COALESCE(D.CODTIP, '01') AS CODTIP, D.NOME, D.INSMF, D.INEST,"
                    " D.ENDER, D.CEPCI, D.UF, D.CEP, D.TELEF, D.FAX,"
                    " CASE WHEN EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.CODIF = D.CODIF)"
                    " THEN '01' ELSE '02' END AS CRETIPOCREDOR"
                    " FROM PRIMEIROS P"
                    " JOIN USADOS U ON U.INSMF = P.INSMF"
                    " JOIN DESFOR D ON D.CODIF = P.CODIF"
                    " ORDER BY D.INSMF, D.CODIF"));
    // Year and month are bound as integers to the two placeholders of USADOS, in that order.
    q.open({ctx.ano.toInt(), ctx.mes.toInt()});
    RecordSet set({{QStringLiteral("CODIF"), {}, FieldType::Integer},
                   {QStringLiteral("CODTIP"), {}, FieldType::Text},
                   {QStringLiteral("CRENOMECREDOR"), {}, FieldType::Text},
                   {QStringLiteral("CRECNPJCPF"), {}, FieldType::Text},
                   {QStringLiteral("CREINSCRICAOESTADUAL"), {}, FieldType::Text},
                   {QStringLiteral("CREENDERECO"), {}, FieldType::Text},
                   {QStringLiteral("CRECIDADE"), {}, FieldType::Text},
                   {QStringLiteral("CREUF"), {}, FieldType::Text},
                   {QStringLiteral("CRECEP"), {}, FieldType::Text},
                   {QStringLiteral("CREFONE"), {}, FieldType::Text},
                   {QStringLiteral("CREFAX"), {}, FieldType::Text},
                   {QStringLiteral("CRETIPOCREDOR"), {}, FieldType::Text}});
    while (q.next()) {
        const qsizetype n = set.appendRow();
        // Copied by position, so the twelve SELECT columns must stay in the order of the fields
        // above.
        for (int c = 0; c < set.fieldCount(); ++c)
            set.setValue(n, c, q.value(c));
        // CHAR columns without their padding: a one-letter state is "S", not "S ".
        for (const char* padded : {"CODTIP", "CREUF"})
            if (!set.value(n, QLatin1String(padded)).isNull())
                set.setValue(n, QLatin1String(padded),
                             columnText(set.value(n, QLatin1String(padded))));
    }
    return set;
}

} // namespace

// For FUN this gives EXERCICIO, FUNCODIGOENTIDADE, FUNCODIGOFUNCAO and FUNNOMEFUNCAO. These are
// the same names readClassification gives its columns and classificationFile reads by.
ClassificationFields classificationFields(Registry which) {
    const Classification& k = classification(which);
    const QString p = QString::fromLatin1(k.prefix);
    return {QStringLiteral("EXERCICIO"), p + QStringLiteral("CODIGOENTIDADE"),
            QString::fromLatin1(k.codeField), QString::fromLatin1(k.nameField)};
}

// The returned reference points into the shared cache and stays valid while ctx.registries holds
// it. Only Credor goes to readCreditors; every other value is read as a classification.
const RecordSet& registrySource(RunContext& ctx, Registry which) {
    if (!ctx.registries) ctx.registries = std::make_shared<RegistryCache>();
    std::optional<RecordSet>& slot = ctx.registries->sets[int(which)];
    if (!slot)
        slot = which == Registry::Credor ? readCreditors(ctx) : readClassification(ctx, which);
    return *slot;
}

} // namespace sigap
