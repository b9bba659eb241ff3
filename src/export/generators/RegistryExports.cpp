/*
 * Generates the registry XML files of the run: ORGAO, UNIDADEORCAMENTARIA, the four classification
 * files, RUBRICADESPESA and RECURSOVINCULADO. Each generator calls startFile and returns when it
 * yields nothing. It then takes its source rows either from SQL run on ctx.reader() here or from
 * the cached sets of registrySource, and appends one output row per source row. A value that is
 * blank or too short is logged through ctx.Log with a 1-based row number, and the row is kept.
 * ctx.beginRows gets the row count, ctx.rowDone is asked after each row and ends the generator
 * when false, and ctx.writeFile is reached only after the last row.
 */
#include "export/generators/RegistryExports.h"

#include "export/files/AccountCodes.h"
#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/GeneratorSupport.h"
#include "export/generators/RegistrySources.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace sigap {
namespace {

// Message and location shared by entityTag and the CNPJ check of UnidOrc; the location keeps its
// trailing space as passed to ctx.Log.
const QString kEntidadeVazia = QStringLiteral("CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO");
const QString kParametrosEntidade = QStringLiteral("MÓDULO TCE/RO - PARÂMETROS DA ENTIDADE ");

// The entity-code tag of the registries that check the row's own entity: the
// selected entity's code, or a log entry when the row's entity has none.
void entityTag(RunContext& ctx, FileStart& f, qsizetype n, const Value& rowEntity, qint64 linha) {
    // Column 0 gets the selected entity's code, not the row's own, even under Consolidada where
    // the row may be another entity's. A blank row entity leaves column 0 unset, but the row stays
    // in the file.
    if (!rowEntity.toString().trimmed().isEmpty())
        f.out.setValue(n, 0, codigoEntidade(ctx));
    else
        ctx.Log(f.layout.listedName, kEntidadeVazia, kParametrosEntidade, linha);
}

// FUNCAO, SUBFUNCAO, PROGRAMA and PROJETOATIVIDADEOPERACAOESPECIAL: exercise,
// code of `width` digits and name, rows of every entity.
void classificationFile(RunContext& ctx, Registry which, const char* listedName, int width) {
    // No FileStart means this file is not produced in the run, so nothing is read.
    std::optional<FileStart> f = startFile(ctx, listedName);
    if (!f) return;
    // The set is read on the first request for this registry and reused by later calls in the same
    // run.
    const RecordSet& src = registrySource(ctx, which);
    const ClassificationFields k = classificationFields(which);
    const bool projativ = which == Registry::Projativ;
    const QDate movimento = mesAnoMovimento(ctx);

    // rowCount covers every entity's rows. Unlike ORGAO and UNIDADEORCAMENTARIA, rowsOfRemessa
    // does not filter them, so the log line number is the source row plus one.
    ctx.beginRows(src.rowCount());
    for (qsizetype r = 0; r < src.rowCount(); ++r) {
        const qsizetype n = f->out.appendRow();
        entityTag(ctx, *f, n, src.value(r, k.entidade), r + 1);
        f->out.setValue(n, 1, movimento);
        f->out.setValue(n, 2, src.value(r, k.exercicio));
        const QString codigo = src.text(r, k.codigo);
        // The width comes from the wrappers below: 2 for FUNCAO, 3 for SUBFUNCAO, and 4 for
        // PROGRAMA and PROJATIV.
        f->out.setValue(n, 3, Retorna(QStringLiteral("N"), codigo, width));
        f->out.setValue(n, 4, LimpaTexto(u'C', src.text(r, k.nome)));
        if (projativ) {
            // The length is checked on the name as stored after LimpaTexto, so a name that
            // cleaning shortens below 10 characters is logged too. The row is still written.
            if (f->out.text(n, QStringLiteral("PATNOMEPROJETOATIVIDADE")).size() < 10)
                ctx.Log(f->layout.listedName,
                        QStringLiteral("NOME DO PROJETO ATIVIDADE COM MENOS DE 10 CARACTERES"),
                        QStringLiteral("MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA "
                                       "(Projativ n.º ") +
                            f->out.value(n, 3).toString() + u')',
                        r + 1);
            // Only PROJATIV has a column 5. PATIDENTIFICADOR is "01" or "02" as set by readBranch.
            f->out.setValue(
                n, 5,
                Retorna(QStringLiteral("N"), src.text(r, QStringLiteral("PATIDENTIFICADOR")), 2));
        }
        // When rowDone reports false the function returns before writeFile, so rows appended so
        // far are not written by this call.
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(f->layout.listedName, f->layout.root, f->out);
}

// ORGAO.XML and UNIDADEORCAMENTARIA.XML hold the selected entity's rows, or
// with "Consolidada" every entity's rows under the selected entity's code.
QList<qsizetype> rowsOfRemessa(const RunContext& ctx, const RecordSet& src, const QString& field) {
    // With consolidada every row passes. Otherwise a row passes only with a non-null entity equal
    // to CODAUDESP: with CODAUDESP 12, a row of entity 12 is kept, and rows of 7 or null are
    // dropped.
    return src.rowsWhere(field, [&ctx](const Value& v) {
        return ctx.consolidada || (!v.isNull() && v.toInt() == ctx.CODAUDESP);
    });
}

// One row per exercise, entity and poder. The first branch gives each budget ficha's poder under
// the year bound to the placeholder. The second gives the poder in the first two characters of
// CODLO_ANT of commitments with VADEM > 0 on BALCO 3211..., under the commitment's own year. UNION
// drops rows repeated across branches.
RecordSet readBodies(RunContext& ctx) {
    db::Query q(
        ctx.reader(),
        QStringLiteral("SELECT CAST(? AS VARCHAR(4)) AS EXERCICIO, C.CODAUDESP, B.PODER, P.NOME"
                       " FROM DESDIS B JOIN TABPODER P ON P.PODER = B.PODER"
                       " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
                       " UNION"
                       " SELECT CAST(EXTRACT(YEAR FROM A.DATAE) AS VARCHAR(4)), C.CODAUDESP,"
                       " SUBSTRING(A.CODLO_ANT FROM 1 FOR 2), P.NOME"
                       " FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
                       " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
                       " LEFT JOIN TABPODER P ON P.PODER = SUBSTRING(A.CODLO_ANT FROM 1 FOR 2)"
                       " WHERE B.BALCO LIKE '3211%' AND A.VADEM > 0"
                       " ORDER BY 1, 2, 3"));
    // The single parameter is the CAST placeholder of the first branch, so the budget rows carry
    // ctx.ano as their exercise.
    q.open({ctx.ano});
    RecordSet set({{QStringLiteral("EXERCICIO"), {}, FieldType::Text, 4},
                   {QStringLiteral("ORGCODIGOENTIDADE"), {}, FieldType::Integer},
                   {QStringLiteral("ORGCODIGOORGAO"), {}, FieldType::Text},
                   {QStringLiteral("ORGNOMEORGAO"), {}, FieldType::Text}});
    while (q.next()) {
        const qsizetype n = set.appendRow();
        // Copied by position, so the SELECT order must match the four fields declared above.
        for (int c = 0; c < 4; ++c)
            set.setValue(n, c, q.value(c));
    }
    return set;
}

// Like readBodies, but per poder and órgão: the first branch covers budget fichas with EXTRA =
// 'N', and the second covers commitments on BALCO 3211..., whose poder and órgão are characters
// 1-2 and 3-4 of CODLO_ANT. C.NOME is read as the last column only to derive the identifier.
RecordSet readUnits(RunContext& ctx) {
    db::Query q(
        ctx.reader(),
        QStringLiteral("SELECT CAST(? AS VARCHAR(4)) AS EXERCICIO, C.EMPRESA, C.CODAUDESP,"
                       " B.PODER, B.ORGAO, O.NOME, C.CGC, C.NOME AS ENTIDADE"
                       " FROM DESDIS B JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
                       " JOIN TABORGAO O ON O.PODER = B.PODER AND O.ORGAO = B.ORGAO"
                       " WHERE B.EXTRA = 'N'"
                       " UNION"
                       " SELECT CAST(EXTRACT(YEAR FROM A.DATAE) AS VARCHAR(4)), C.EMPRESA,"
                       " C.CODAUDESP, SUBSTRING(A.CODLO_ANT FROM 1 FOR 2),"
                       " SUBSTRING(A.CODLO_ANT FROM 3 FOR 2), O.NOME, C.CGC, C.NOME"
                       " FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
                       " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
                       " LEFT JOIN TABORGAO O ON O.PODER = SUBSTRING(A.CODLO_ANT FROM 1 FOR 2)"
                       " AND O.ORGAO = SUBSTRING(A.CODLO_ANT FROM 3 FOR 2)"
                       " WHERE B.BALCO LIKE '3211%' AND A.VADEM > 0"
                       " ORDER BY 1, 2, 4, 5"));
    q.open({ctx.ano});
    RecordSet set({{QStringLiteral("EXERCICIO"), {}, FieldType::Text, 4},
                   {QStringLiteral("EMPRESA"), {}, FieldType::Integer},
                   {QStringLiteral("UORCODIGOENTIDADE"), {}, FieldType::Integer},
                   {QStringLiteral("UORCODIGOORGAO"), {}, FieldType::Text},
                   {QStringLiteral("UORCODIGOUNIDADEORCAMENTARIA"), {}, FieldType::Text},
                   {QStringLiteral("UORNOMEUNIDADEORCAMENTARIA"), {}, FieldType::Text},
                   {QStringLiteral("UORCNPJ"), {}, FieldType::Text},
                   {QStringLiteral("UORIDENTIFICADOR"), {}, FieldType::Text}});
    while (q.next()) {
        const qsizetype n = set.appendRow();
        // Columns 0 to 6 are copied by position. Column 7 gets identificadorUnidade of the entity
        // name, not the name itself; for example "CÂMARA MUNICIPAL" gives "02".
        for (int c = 0; c < 7; ++c)
            set.setValue(n, c, q.value(c));
        set.setValue(n, 7, identificadorUnidade(q.value(7).toString()));
    }
    return set;
}

// Title, type and level of the audit-court account of a rubric: "3" followed
// by the rubric's first 14 digits. All empty when the chart lacks it.
struct ContaTCE {
    QString titulo, tipo, nivel;
};

// The statement is prepared once on the transaction and reopened for each rubric, so one object
// serves a whole RUBRICADESPESA run.
class RetornaContaTCE {
public:
    explicit RetornaContaTCE(db::Transaction& tr)
        : query_(tr, QStringLiteral("SELECT TITCO, TIPO FROM CONPLA_TCE WHERE BALCO = ?")) {}

    ContaTCE operator()(const QString& rubrica) {
        // For rubric "339039010000000" the key is "3" + "33903901000000", giving
        // "333903901000000". Only the first matching row is read.
        query_.open({u'3' + rubrica.left(14)});
        ContaTCE conta;
        if (query_.next()) {
            conta.titulo = query_.value(0).toString();
            conta.tipo = query_.value(1).toString();
            // The level of the rubric itself, not of the account.
            if (const int nivel = nivelConta(rubrica))
                conta.nivel = QStringLiteral("%1").arg(nivel, 2, 10, QLatin1Char('0'));
        }
        // Closed so that the next call can open the same statement with new parameters.
        query_.close();
        return conta;
    }

private:
    db::Query query_;
};

struct Rubrica {
    QString exercicio;
    QString codigo;
};

// The rubrics of the year: those the commitments up to the reference month use,
// those of the fichas whose category no commitment has used yet, and those of
// the restos in their year of origin.
QList<Rubrica> readRubrics(RunContext& ctx) {
    const db::Params periodo{ctx.ano.toInt(), ctx.mes.toInt()};
    QList<Rubrica> rows;
    QSet<QString> seen;
    const auto add = [&](const QString& exercicio, const Value& codigo) {
        const QString key =
            exercicio + QChar(0x1F) + QString::number(int(codigo.type())) + codigo.toString();
        if (seen.contains(key)) return;
        seen.insert(key);
        rows.append({exercicio, codigo.toString()});
    };

    db::Query usadas(ctx.reader(),
                     QStringLiteral("SELECT DISTINCT B.CATEGORIA || B.GRUPO || B.MODALIDADE ||"
                                    " B.ELEMENTO || B.DESDOBRO"
                                    " FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
                                    " WHERE B.EXTRA = 'N' AND EXTRACT(YEAR FROM A.DATAE) = ?"
                                    " AND EXTRACT(MONTH FROM A.DATAE) <= ?"));
    // Binds year and month as integers against the EXTRACT comparisons.
    usadas.open(periodo);
    while (usadas.next())
        add(ctx.ano, usadas.value(0));

    // Categories already used by a commitment of the same entity, on a budget
    // ficha or a resto, up to the reference month.
    QSet<QString> empenhadas;
    db::Query categorias(ctx.reader(),
                         QStringLiteral("SELECT DISTINCT B.EMPRESA, COALESCE(A.CATEC, A.CATEC_ANT)"
                                        " FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
                                        " WHERE (B.EXTRA = 'N' OR B.BALCO LIKE '3211%')"
                                        " AND EXTRACT(YEAR FROM A.DATAE) = ?"
                                        " AND EXTRACT(MONTH FROM A.DATAE) <= ?"));
    // A null category adds nothing, so a ficha can only be matched through a non-null CATEC.
    categorias.open(periodo);
    while (categorias.next())
        if (!categorias.value(1).isNull())
            empenhadas.insert(categorias.value(0).toString() + QChar(0x1F) +
                              categorias.value(1).toString());
    db::Query fichas(ctx.reader(),
                     QStringLiteral("SELECT B.EMPRESA, B.CATEC, B.CATEGORIA || B.GRUPO ||"
                                    " B.MODALIDADE || B.ELEMENTO || B.DESDOBRO"
                                    " FROM DESDIS B WHERE B.EXTRA = 'N' ORDER BY B.FICHA"));
    // Every budget ficha, in FICHA order, adds its rubric under ctx.ano when its category is null
    // or its entity has not used that category. Fichas of a used category add nothing here.
    fichas.open();
    while (fichas.next())
        if (fichas.value(1).isNull() ||
            !empenhadas.contains(fichas.value(0).toString() + QChar(0x1F) +
                                 fichas.value(1).toString()))
            add(ctx.ano, fichas.value(2));

    // 3.3.90.39.01 -> 33903901
    db::Query restos(ctx.reader(),
                     QStringLiteral("SELECT DISTINCT COALESCE(A.ANO_RESTO, EXTRACT(YEAR FROM"
                                    " A.DATAE)), A.CATEC_ANT FROM DESPES A"
                                    " JOIN DESDIS B ON B.FICHA = A.FICHA"
                                    " WHERE B.BALCO LIKE '3211%'"));
    restos.open();
    while (restos.next()) {
        const Value catec = restos.value(1);
        const QString c = catec.toString();
        // The positions assume the dotted layout shown above: characters 0, 2, 4-5, 7-8 and 10-11.
        // A null CATEC_ANT becomes a null Value, so its key differs from any text code.
        add(restos.value(0).toString(),
            catec.isNull()
                ? Value()
                : Value(c.mid(0, 1) + c.mid(2, 1) + c.mid(4, 2) + c.mid(7, 2) + c.mid(10, 2)));
    }

    // The sort is stable, so rows equal in exercise and code text keep the order in which add kept
    // them.
    std::stable_sort(rows.begin(), rows.end(), [](const Rubrica& a, const Rubrica& b) {
        if (const int c = a.exercicio.compare(b.exercicio)) return c < 0;
        return a.codigo < b.codigo;
    });
    return rows;
}

// Linked-resource quadruples in use: commitments (a resto's own source of funds
// first), budget revenue fichas and bank accounts.
QList<QStringList> readResources(RunContext& ctx) {
    // COALESCE prefers the commitment's own fields over its ficha's. The budget revenue fichas and
    // bank accounts are added with UNION, which removes only rows equal in all four full values.
    db::Query q(
        ctx.reader(),
        QStringLiteral("SELECT COALESCE(A.FRI, B.FONINDUSO), COALESCE(A.FRG, B.FONGRUPO),"
                       " COALESCE(A.FRC, B.FONCODIGO), COALESCE(A.FONRO, B.FONRO)"
                       " FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
                       " WHERE B.EXTRA = 'N' OR B.BALCO LIKE '3211%'"
                       " UNION"
                       " SELECT R.FONINDUSO, R.FONGRUPO, R.FONCODIGO, R.FONRO"
                       " FROM RECDIS R WHERE R.EXTRA = 'N'"
                       " UNION"
                       " SELECT D.FONINDUSO, D.FONGRUPO, D.FONCODIGO, D.FONRO FROM DESCON D"));
    q.open();
    QList<QStringList> rows;
    QSet<QString> seen;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << (q.value(c).isNull() ? QString() : q.value(c).toString().left(2));
        const QString key = row.join(QChar(0x1F));
        // A second dedup on the cut values, with 0x1F between the parts.
        if (seen.contains(key)) continue;
        seen.insert(key);
        rows.append(row);
    }
    // QStringList compares part by part, so the file is ordered by the first part, then the
    // second, and so on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString twoDigits(const QString& code) {
    const QString key = codeKey(code);
    bool ok = false;
    const int v = key.toInt(&ok);
    // When codeKey(code) parses as an integer it is zero-padded to two digits: a key of "7" gives
    // "07" and "12" stays "12". Any other key returns the trimmed code as it came.
    return ok ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : code.trimmed();
}

} // namespace

QString identificadorUnidade(const QString& nomeEntidade) {
    // QString::toUpper is Unicode-aware, so "câmara" matches "CÂMARA". The accented words are
    // decoded as UTF-8 from the literals.
    const QString nome = nomeEntidade.toUpper();
    const auto has = [&nome](const char* word) { return nome.contains(QString::fromUtf8(word)); };
    // The first match in this order wins. "SECRETARIA DE EDUCAÇÃO" gives "03", "FUNDO MUNICIPAL DE
    // EDUCAÇÃO" gives "04" because it lacks SECRETARIA, and "FUNDAÇÃO" does not contain "FUNDO",
    // so it reaches "08".
    if (has("PREFEITURA")) return QStringLiteral("01");
    if (has("CÂMARA") || has("CAMARA")) return QStringLiteral("02");
    if (has("SECRETARIA") && (has("EDUCAÇÃO") || has("EDUCACAO"))) return QStringLiteral("03");
    if (has("FUNDO")) return QStringLiteral("04");
    if (has("FUNDAÇÃO") || has("FUNDACAO")) return QStringLiteral("08");
    return QStringLiteral("12");
}

void orgao(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "ORGAO.XML");
    if (!f) return;
    const RecordSet src = readBodies(ctx);
    // A fresh read on each call; unlike the classification registries, this set is not cached in
    // ctx.
    const QList<qsizetype> rows = rowsOfRemessa(ctx, src, QStringLiteral("ORGCODIGOENTIDADE"));
    const QDate movimento = mesAnoMovimento(ctx);
    ctx.beginRows(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype r = rows[i];
        const qsizetype n = f->out.appendRow();
        // The log line number is the position among the kept rows, not among the rows read.
        entityTag(ctx, *f, n, src.value(r, 1), i + 1);
        f->out.setValue(n, 1, movimento);
        f->out.setValue(n, 2, src.value(r, 0));
        f->out.setValue(n, 3, LimpaTexto(u'I', src.value(r, 2).toString()));
        f->out.setValue(n, 4, LimpaTexto(u'C', src.value(r, 3).toString()));
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(f->layout.listedName, f->layout.root, f->out);
}

void UnidOrc(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "UNIDADEORCAMENTARIA.XML");
    if (!f) return;
    const RecordSet src = readUnits(ctx);
    const QList<qsizetype> rows = rowsOfRemessa(ctx, src, QStringLiteral("UORCODIGOENTIDADE"));
    const QDate movimento = mesAnoMovimento(ctx);
    const QString& arq = f->layout.listedName;
    ctx.beginRows(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype r = rows[i];
        const qint64 linha = i + 1;
        const qsizetype n = f->out.appendRow();
        entityTag(ctx, *f, n, src.value(r, 2), linha);
        f->out.setValue(n, 1, movimento);
        f->out.setValue(n, 2, src.value(r, 0));
        f->out.setValue(n, 3, LimpaTexto(u'I', src.value(r, 3).toString()));
        f->out.setValue(n, 4, LimpaTexto(u'I', src.value(r, 4).toString()));
        f->out.setValue(n, 5, LimpaTexto(u'C', src.value(r, 5).toString()));
        const QString identificador = src.value(r, 7).toString();
        // A non-blank identifier is reformatted through toInt to two digits, so "1" is written as
        // "01".
        if (!identificador.trimmed().isEmpty())
            f->out.setValue(
                n, 6, QStringLiteral("%1").arg(identificador.toInt(), 2, 10, QLatin1Char('0')));
        else
            ctx.Log(arq, QStringLiteral("CAMPO IDENTIFICADOR NÃO PODE SER VAZIO"),
                    QStringLiteral("MÓDULO TCE/RO - PARÂMETROS DAS UNIDADES ORÇAMENTARIAS "),
                    linha);
        const QString cnpj = src.value(r, 6).toString();
        // A blank CNPJ leaves column 7 unset and is logged against the entity parameters.
        if (!cnpj.trimmed().isEmpty())
            f->out.setValue(n, 7, LimpaTexto(u'I', cnpj));
        else
            ctx.Log(arq, QStringLiteral("CAMPO cnpj NÃO PODE SER VAZIO"), kParametrosEntidade,
                    linha);
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(f->layout.listedName, f->layout.root, f->out);
}

void funcao(RunContext& ctx) {
    // The four classification files differ only in registry, file name and code width. The
    // registry also decides whether the PROJATIV checks and column apply.
    classificationFile(ctx, Registry::Funcao, "FUNCAO.XML", 2);
}

void SubFuncao(RunContext& ctx) {
    classificationFile(ctx, Registry::SubFuncao, "SUBFUNCAO.XML", 3);
}

void Programa(RunContext& ctx) {
    classificationFile(ctx, Registry::Programa, "PROGRAMA.XML", 4);
}

void Projativ(RunContext& ctx) {
    classificationFile(ctx, Registry::Projativ, "PROJETOATIVIDADEOPERACAOESPECIAL.XML", 4);
}

void RubricaDespesa(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "RUBRICADESPESA.XML");
    if (!f) return;
    // Every row carries the selected entity's code, whatever entity used the rubric.
    const QString entidade = codigoEntidade(ctx);
    const QList<Rubrica> rows = readRubrics(ctx);
    // Built before the loop so the account lookup statement is prepared once for all rubrics.
    RetornaContaTCE contaTCE(ctx.reader());
    const QDate movimento = mesAnoMovimento(ctx);
    const QString& arq = f->layout.listedName;
    const QString razao = QStringLiteral("DIARIO RAZÃO ");
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const qint64 linha = r + 1;
        const qsizetype n = f->out.appendRow();
        f->out.setValue(n, 0, entidade);
        f->out.setValue(n, 1, movimento);
        f->out.setValue(n, 2, rows[r].exercicio);
        // The cleaned code is completed to 15 characters. This is the form the account lookup cuts
        // to 14 and prefixes with "3".
        const QString rubrica = CompletaZeros(LimpaTexto(u'I', rows[r].codigo), 15);
        f->out.setValue(n, 3, rubrica);
        // The lookup uses the code as stored in column 3.
        const ContaTCE conta = contaTCE(f->out.value(n, 3).toString());

        f->out.setValue(n, 4, LimpaTexto(u'C', conta.titulo));
        const QString especificacao = f->out.value(n, 4).toString();
        // A blank title is logged against the ledger. A title of one or two characters is logged
        // with the rubric number. Either way the row stays.
        if (especificacao.trimmed().isEmpty())
            ctx.Log(arq, QStringLiteral("CAMPO ESPECIFICAÇÃO DA DESPESA NÃO PODE SER VAZIO"), razao,
                    linha);
        else if (especificacao.size() < 3)
            ctx.Log(arq,
                    QStringLiteral("CAMPO ESPECIFICAÇÃO DA DESPESA NAO PODE TER VALOR MENOR QUE 03 "
                                   "(TRÊS) CARACTERES"),
                    QStringLiteral("RUBRICA N.º ") + rubrica, linha);
        f->out.setValue(n, 5, LimpaTexto(u'C', conta.tipo));
        // Type and level are empty together when the account is missing from CONPLA_TCE. The level
        // alone is empty when nivelConta gives 0.
        if (f->out.value(n, 5).toString().trimmed().isEmpty())
            ctx.Log(arq, QStringLiteral("CAMPO TIPO DO NIVEL DA RECEITA NÃO PODE SER VAZIO"), razao,
                    linha);
        f->out.setValue(n, 6, LimpaTexto(u'C', conta.nivel));
        if (f->out.value(n, 6).toString().trimmed().isEmpty())
            ctx.Log(arq, QStringLiteral("CAMPO NÚMERO DO NIVEL DA RECEITA NÃO PODE SER VAZIO"),
                    razao, linha);
        if (!ctx.rowDone()) return;
    }
    // The checks after the run read the rubrics from here.
    saveAuxiliary(ctx, f->out, QStringLiteral("rubdes.xml"));
    // Reached only when every row was done, so the auxiliary copy and the file always hold the
    // same rows.
    ctx.writeFile(f->layout.listedName, f->layout.root, f->out);
}

void Recurso(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "RECURSOVINCULADO.XML");
    if (!f) return;
    const QString entidade = codigoEntidade(ctx);
    // Already deduplicated and sorted by readResources.
    const QList<QStringList> rows = readResources(ctx);
    const QDate movimento = mesAnoMovimento(ctx);
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& fon = rows[r];
        const qsizetype n = f->out.appendRow();
        f->out.setValue(n, 0, entidade);
        f->out.setValue(n, 1, movimento);
        // All four parts must be non-blank. Parts "1", "2", "3", "4" give "12" + twoDigits("3") +
        // twoDigits("4"), that is "120304" when those keys parse as 3 and 4. A blank part leaves
        // column 2 unset and logs the row.
        if (std::none_of(fon.begin(), fon.end(),
                         [](const QString& part) { return part.trimmed().isEmpty(); }))
            f->out.setValue(n, 2, fon[0] + fon[1] + twoDigits(fon[2]) + twoDigits(fon[3]));
        else
            ctx.Log(f->layout.listedName,
                    QStringLiteral("EXISTE(M) CAMPO(S) DO CODIGO DO RECURSO VINCULADO VAZIO"),
                    QStringLiteral("MÓDULO CONTAS - Verifique os campos FONINDUSO, FONGRUPO, "
                                   "FONCODIGO E FONRO DAS FICHAS DE RECEITA, EMPENHOS DE RESTOS A "
                                   "PAGAR E CADASTRO DE CONTA CORRENTE "),
                    r + 1);
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(f->layout.listedName, f->layout.root, f->out);
}

} // namespace sigap
