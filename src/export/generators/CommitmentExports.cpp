#include "export/generators/CommitmentExports.h"

#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/CommitmentNumber.h"
#include "export/generators/GeneratorSupport.h"
#include "export/generators/RegistrySources.h"

#include <QHash>

#include <algorithm>

namespace sigap {
namespace {

// The columns both branches of the source give, in this order.
enum Column {
    PKEMP,
    TPEM,
    TIPO,      // the type that decides empTipo: TPEM, or TPEM_RESTO for a resto
    EMPNUMERO, // an annulment carries the number of the commitment it annuls
    NEMPG,     // the movement's own number
    DATAE,
    VADEM,
    NUMLICMOD,
    LICIT,
    NUMCONV,
    PROC,
    PRODU,
    EMPRESA,
    CODAUDESP,
    INSMF,
    ORGAO,
    UNIDADE,
    FUNCAO,
    SUBFUNCAO,
    PROGRAMA,
    PROJATIV,
    RUBRICA,
    ANO_RESTO,
    FONINDUSO,
    FONGRUPO,
    FONCODIGO,
    FONRO,
    SEPARA1, // further columns that keep movements apart
    SEPARA2,
};

// Current exercise: budget fichas, year ANO up to MES, without reinforcements,
// "RD" movements and what refers to them.
const char* const kCorrente =
    "SELECT A.PKEMP, A.TPEM, A.TPEM,"
    " CASE WHEN A.TPEM IN ('AN', 'DA') AND E.PKEMP IS NOT NULL THEN E.NEMPG ELSE A.NEMPG END,"
    " A.NEMPG, A.DATAE, A.VADEM, A.NUMLICMOD, A.LICIT, V.NUMCONV, A.PROC, A.PRODU,"
    " B.EMPRESA, COALESCE(C.CODAUDESP, 0), D.INSMF,"
    " B.PODER, B.ORGAO, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, A.CATEC,"
    " EXTRACT(YEAR FROM A.DATAE), B.FONINDUSO, B.FONGRUPO, B.FONCODIGO, B.FONRO,"
    " A.VINGRUPO, A.VINCODIGO"
    " FROM DESPES A"
    " JOIN DESDIS B ON B.FICHA = A.FICHA"
    " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
    " LEFT JOIN DESFOR D ON D.CODIF = A.CODIF"
    " LEFT JOIN DESPES E ON E.PKEMP = A.PKEMPA"
    " LEFT JOIN CADCONV V ON V.CONVENIO = A.CONVENIO"
    " WHERE B.EXTRA = 'N' AND COALESCE(C.CODAUDESP, 0) = ?"
    " AND EXTRACT(YEAR FROM A.DATAE) = ? AND EXTRACT(MONTH FROM A.DATAE) <= ?"
    " AND (A.REFORCO IS NULL OR A.REFORCO = 'N')"
    " AND A.TPEM IS DISTINCT FROM 'RD' AND E.TPEM IS DISTINCT FROM 'RD'"
    " ORDER BY A.PKEMP";

// Restos a pagar: fichas 3211, movements of earlier years and of year ANO up to
// MES, classified by their prior-year columns.
const char* const kRestos =
    "SELECT A.PKEMP, A.TPEM, A.TPEM_RESTO,"
    " CASE WHEN A.TPEM IN ('AN', 'DA') AND E.PKEMP IS NOT NULL THEN E.NEMPG ELSE A.NEMPG END,"
    " A.NEMPG, A.DATAE, A.VADEM, A.NUMLICMOD, A.LICIT, V.NUMCONV, A.PROC, A.PRODU,"
    " B.EMPRESA, COALESCE(C.CODAUDESP, 0), D.INSMF,"
    " SUBSTRING(A.CODLO_ANT FROM 1 FOR 2), SUBSTRING(A.CODLO_ANT FROM 3 FOR 2),"
    " SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2), SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3),"
    " SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4), SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4), A.CATEC_ANT,"
    " COALESCE(A.ANO_RESTO, EXTRACT(YEAR FROM A.DATAE)), A.FRI, A.FRG, A.FRC, A.FONRO,"
    " A.MODALIDADE, CAST(NULL AS VARCHAR(3))"
    " FROM DESPES A"
    " JOIN DESDIS B ON B.FICHA = A.FICHA"
    " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
    " LEFT JOIN DESFOR D ON D.CODIF = A.CODIF"
    " LEFT JOIN DESPES E ON E.PKEMP = A.PKEMPA"
    " LEFT JOIN CADCONV V ON V.CONVENIO = A.CONVENIO"
    " WHERE B.EXTRA = 'S' AND B.BALCO LIKE '3211%' AND COALESCE(C.CODAUDESP, 0) = ?"
    " AND (EXTRACT(YEAR FROM A.DATAE) < ? OR (EXTRACT(YEAR FROM A.DATAE) = ?"
    " AND EXTRACT(MONTH FROM A.DATAE) <= ?))"
    " ORDER BY A.PKEMP";

// One row of the source: the movements that agree on everything exported but
// the value, summed.
struct Empenho {
    QList<Value> columns; // by Column; PRODU holds the history
    QString sinal;        // "+" or "-"
    QString tipo;         // empTipo
    QString modalidade;   // empModalLicitacao
    Amount valor;
    bool temValor = false; // a sum of nothing but nulls stays empty
};

// Appends a value to a grouping key; the type keeps a null apart from "".
void addKey(QString& key, const Value& v) {
    key += QChar(u'A' + int(v.type()));
    if (const QString* text = v.textIf())
        key += *text;
    else if (v.type() == Value::Type::Timestamp)
        key += QString::number(v.toDateTime().toMSecsSinceEpoch());
    else if (!v.isNull())
        key += v.toString();
    key += QChar(0x1F);
}

// The ficha's codes "as integers"; a resto's missing prior-year code counts as 0.
Value classification(const Value& v, bool resto) {
    const QString key = codeKey(v.toString());
    if (key.isEmpty()) return resto ? Value(QStringLiteral("0")) : Value();
    return key;
}

QString tipoEmpenho(const QString& tpem) {
    if (tpem == u"GL") return QStringLiteral("01");
    if (tpem == u"ES") return QStringLiteral("02");
    return QStringLiteral("03");
}

QList<Empenho> readCommitments(RunContext& ctx) {
    const int ano = ctx.ano.toInt();
    const int mes = ctx.mes.toInt();
    // Movements are summed as they are read, so that one row per group is
    // held rather than every movement: apart by the key of their history
    // first, as the history is known only once every movement is read; then
    // the parts whose history turns out the same are joined.
    struct Part {
        Empenho e;
        QString keyButHistory;
        QString historyKey;
    };
    QList<Part> parts;
    QHash<QString, qsizetype> partOf;
    // The history is the one of the first movement (lowest key) with the same
    // number, type, date, entity and taxpayer number.
    QHash<QString, std::pair<qint64, QString>> historicos;
    for (const bool resto : {false, true}) {
        db::Query q(ctx.reader(), QString::fromLatin1(resto ? kRestos : kCorrente));
        q.open(resto ? db::Params{ctx.CODAUDESP, ano, ano, mes}
                     : db::Params{ctx.CODAUDESP, ano, mes});
        while (q.next()) {
            QList<Value> columns = q.row();
            for (const Column c : {ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV})
                columns[c] = classification(columns[c], resto);
            for (const Column c : {TPEM, TIPO})
                columns[c] = columnText(columns[c]);
            QString historyKey;
            for (const Column c : {NEMPG, TPEM, DATAE, EMPRESA, INSMF})
                addKey(historyKey, columns[c]);
            const qint64 pk = columns[PKEMP].toInt();
            const auto h = historicos.constFind(historyKey);
            if (h == historicos.constEnd() || pk < h->first)
                historicos.insert(historyKey, {pk, columns[PRODU].toString().left(255)});

            const QString tpem = columns[TPEM].toString();
            const QString sinal =
                tpem == u"AN" || tpem == u"DA" ? QStringLiteral("-") : QStringLiteral("+");
            const QString tipo = tipoEmpenho(columns[TIPO].toString());
            const QString modalidade = modalidadeLicitacao(columns[LICIT].toString());
            QString key = resto ? QStringLiteral("R") : QStringLiteral("C");
            key += sinal + tipo + modalidade + QChar(0x1F);
            for (int c = EMPNUMERO; c <= SEPARA2; ++c)
                if (c != NEMPG && c != VADEM && c != LICIT && c != PRODU) addKey(key, columns[c]);
            const qsizetype keyButHistory = key.size();
            key += historyKey;

            const Value valor = columns[VADEM];
            auto it = partOf.constFind(key);
            if (it == partOf.constEnd()) {
                Part p;
                p.e.sinal = sinal;
                p.e.tipo = tipo;
                p.e.modalidade = modalidade;
                // What only the keys needed goes; the history is set once known.
                for (const Column c : {TPEM, TIPO, NEMPG, LICIT, PRODU, SEPARA1, SEPARA2})
                    columns[c] = Value();
                p.e.columns = std::move(columns);
                p.keyButHistory = key.left(keyButHistory);
                p.historyKey = std::move(historyKey);
                it = partOf.insert(key, parts.size());
                parts.append(std::move(p));
            }
            Empenho& g = parts[*it].e;
            if (!valor.isNull()) {
                g.valor += valor.toAmount();
                g.temValor = true;
            }
        }
    }
    partOf = {};

    // Parts in the order of their first movement, so a group keeps the row
    // of its first movement and its place.
    QList<Empenho> rows;
    QHash<QString, qsizetype> groups;
    for (Part& p : parts) {
        const QString historico = historicos.value(p.historyKey).second;
        QString key = p.keyButHistory;
        addKey(key, historico);
        const auto it = groups.constFind(key);
        if (it == groups.constEnd()) {
            p.e.columns[PRODU] = historico;
            groups.insert(key, rows.size());
            rows.append(std::move(p.e));
            continue;
        }
        Empenho& g = rows[*it];
        g.valor += p.e.valor;
        g.temValor = g.temValor || p.e.temValor;
        p.e = {};
    }

    // By project/activity, then by number from the highest.
    std::stable_sort(rows.begin(), rows.end(), [](const Empenho& a, const Empenho& b) {
        if (const int c =
                compareCodes(a.columns[PROJATIV].toString(), b.columns[PROJATIV].toString()))
            return c < 0;
        return compareValues(a.columns[EMPNUMERO], b.columns[EMPNUMERO]) > 0;
    });
    return rows;
}

// A registry every commitment's code must be in, for the commitment's year.
struct RegistryCheck {
    const RecordSet* set;
    QStringList key; // exercise, code
    int field;       // the written code in cdsEmpenhoXML
    QString missing;
    bool projativ;
};

QList<RegistryCheck> registryChecks(RunContext& ctx) {
    const struct {
        Registry registry;
        int field;
        const char* missing;
    } checks[] = {
        {Registry::Funcao, 4, "FUNÇÃO NÃO ENCONTRADA ("},
        {Registry::SubFuncao, 5, "SUBFUNÇÃO NÃO ENCONTRADA ("},
        {Registry::Projativ, 7, "PROJATIV NÃO ENCONTRADO ("},
        {Registry::Programa, 6, "PROGRAMA NÃO ENCONTRADO ("},
    };
    QList<RegistryCheck> out;
    for (const auto& c : checks) {
        const ClassificationFields f = classificationFields(c.registry);
        out.append({&registrySource(ctx, c.registry),
                    {f.exercicio, f.codigo},
                    c.field,
                    QString::fromUtf8(c.missing),
                    c.registry == Registry::Projativ});
    }
    return out;
}

} // namespace

void EMPENHOS(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "EMPENHO.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    QList<Empenho> rows = readCommitments(ctx);
    auto numeros = std::make_shared<QSet<QString>>();
    for (const Empenho& e : rows)
        numeros->insert(e.columns[EMPNUMERO].toString());
    ctx.empenhos = std::move(numeros);
    const RecordSet& credores = registrySource(ctx, Registry::Credor);
    const QStringList porCnpjCpf{QStringLiteral("CRECNPJCPF")};
    const QList<RegistryCheck> checks = registryChecks(ctx);
    CommitmentNumber numero(ctx.reader());
    const QString mesAno = mesAnoTexto(ctx);
    const QString N = QStringLiteral("N");

    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Empenho& e = rows[r];
        const QList<Value>& s = e.columns;
        const qint64 linha = r + 1;
        const QString n = s[EMPNUMERO].toString();
        const QString ent = s[EMPRESA].toString();
        const auto log = [&](const char* descricao, const QString& resolver) {
            ctx.Log(arq, QString::fromUtf8(descricao), resolver, linha);
        };
        const QString parametros =
            QStringLiteral("MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE (EMPENHO Nº ") + n + u')';
        const QString fonte =
            QStringLiteral("EMPENHO Nº ") + n + QStringLiteral(" da Entidade ") + ent;
        const QString despesas =
            QStringLiteral("MÓDULO CONTAS - MENU DESPESAS - EMPENHO (EMPENHO Nº ") + n +
            QStringLiteral(" da Entidade nº ") + ent + u')';

        const qsizetype o = out.appendRow();
        if (filled(s[CODAUDESP]))
            out.setValue(o, 0, Retorna(N, s[CODAUDESP].toString(), 4));
        else
            log("CAMPO CÓDIGO DA ENTIDADE NÃO PODE SER VAZIO", parametros);
        out.setValue(o, 1, mesAno);
        out.setValue(o, 2, Retorna(N, s[ORGAO].toString(), 2));
        out.setValue(o, 3, Retorna(N, s[UNIDADE].toString(), 2));
        const struct {
            Column column;
            int width;
            const char* vazio;
        } codes[] = {
            {FUNCAO, 2, "CAMPO CÓDIGO DA FUNÇÃO NÃO PODE SER VAZIO"},
            {SUBFUNCAO, 3, "CAMPO CÓDIGO DA SUBFUNÇÃO NÃO PODE SER VAZIO"},
            {PROGRAMA, 4, "CAMPO CÓDIGO DO PROGRAMA NÃO PODE SER VAZIO"},
            {PROJATIV, 4, "CAMPO CÓDIGO DO PROJETO ATIVIDADE NÃO PODE SER VAZIO"},
        };
        for (int i = 0; i < 4; ++i) {
            if (filled(s[codes[i].column]))
                out.setValue(o, 4 + i, Retorna(N, s[codes[i].column].toString(), codes[i].width));
            else
                log(codes[i].vazio, parametros);
        }
        if (filled(s[RUBRICA]))
            out.setValue(o, 8, CompletaZeros(LimpaTexto(u'I', s[RUBRICA].toString()), 15));
        else
            log("CAMPO RUBRICA DA DESPESA NÃO PODE SER VAZIO", parametros);

        const struct {
            Column column;
            const char* vazio;
        } fontes[] = {
            {FONINDUSO, "CAMPO F.R. INDUSO DO EMPENHO NÃO PODE SER VAZIO"},
            {FONGRUPO, "CAMPO F.R. GRUPO DO EMPENHO NÃO PODE SER VAZIO"},
            {FONCODIGO, "CAMPO F.R. CODIGO DO EMPENHO NÃO PODE SER VAZIO"},
            {FONRO, "CAMPO F.R. DETALH. RO DO EMPENHO NÃO PODE SER VAZIO"},
        };
        bool fonteCompleta = true;
        for (const auto& f : fontes) {
            if (filled(s[f.column])) continue;
            fonteCompleta = false;
            log(f.vazio, fonte);
        }
        if (fonteCompleta)
            out.setValue(
                o, 9,
                Retorna(N, s[FONINDUSO].toString(), 1) + Retorna(N, s[FONGRUPO].toString(), 1) +
                    Retorna(N, s[FONCODIGO].toString(), 2) + Retorna(N, s[FONRO].toString(), 2));
        out.setValue(o, 10, QString()); // empContrapartida goes empty

        const QString empNumero = numero.empNumero(s[ANO_RESTO].toInt(), ent, s[EMPNUMERO]);
        if (empNumero.isEmpty())
            semNumeroDeEmpenho(ctx, arq, movimentoDoEmpenho("EMPENHO", s[DATAE], ent), linha);
        else
            out.setValue(o, 11, empNumero);
        out.setValue(o, 12, s[DATAE]);
        // The sign travels in empSinalValor, and comes from the movement's
        // type: a negative sum that is not an annulment goes as its absolute
        // value with "+", which the user must hear of.
        if (!e.temValor) {
            log("VALOR DO EMPENHO NÃO PODE SER VAZIO", despesas);
        } else {
            out.setValue(o, 13, e.valor.toString(2, u'.').remove(u'-'));
            if (e.valor < Amount() && e.sinal == u"+")
                ctx.Log(arq,
                        QStringLiteral("VALOR NEGATIVO (%1) EM MOVIMENTO QUE NÃO É ANULAÇÃO, "
                                       "ENVIADO COMO %2 COM SINAL +")
                            .arg(e.valor.toString(2, u'.'), out.value(o, 13).toString()),
                        despesas, linha);
        }
        out.setValue(o, 14, LimpaTexto(u'C', e.sinal));

        if (filled(s[INSMF]))
            out.setValue(o, 15, LimpaTexto(u'I', s[INSMF].toString()));
        else
            log("CPF DO FORNECEDOR DO EMPENHO NÃO PODE SER VAZIO",
                QStringLiteral("EMPENHO Nº ") + n);
        if (s[INSMF].isNull() || credores.find(porCnpjCpf, {s[INSMF]}) < 0)
            log("CPF/CNPJ NÃO ENCONTRADO NA TABELA DE FORNECEDORES",
                QStringLiteral("EMPENHO Nº ") + n + QStringLiteral(" da Entidade nº ") + ent);

        if (filled(s[PRODU]))
            out.setValue(o, 16, LimpaTexto(u'C', s[PRODU].toString()));
        else
            log("HISTÓRICO DO EMPENHO NÃO PODE SER VAZIO", despesas);
        if (out.value(o, 16).toString().trimmed().size() < 10)
            log("HISTÓRICO DO EMPENHO COM MENOS DE 10 CARACTERES", despesas);
        if (!filled(s[PROC])) log("PROCESSO DE DESPESA NÃO PODE SER VAZIO", despesas);
        out.setValue(o, 17, s[PROC]);

        out.setValue(o, 18, LimpaTexto(u'C', s[NUMLICMOD].toString()));
        out.setValue(o, 19, CompletaZeros(LimpaTexto(u'I', e.modalidade), 2));
        out.setValue(o, 20, s[NUMCONV]);
        out.setValue(o, 21, CompletaZeros(LimpaTexto(u'I', e.tipo), 2));

        // Every code must be registered for the commitment's year.
        const QString exercicio = s[ANO_RESTO].toString();
        for (const RegistryCheck& c : checks) {
            const QString escrito = out.value(o, c.field).toString();
            if (c.set->find(c.key, {exercicio, codeKey(escrito)}) >= 0) continue;
            // The project/activity is named as the ficha has it, not as written.
            const QString codigo = c.projativ ? s[PROJATIV].toString() : escrito;
            ctx.Log(arq, c.missing + codigo + u'/' + exercicio + u')', QString(), linha);
        }
        rows[r] = {}; // written: its room goes to the file's rows
        if (!ctx.rowDone()) return;
    }
    // The checks after the run compare the rubrics from here.
    saveAuxiliary(ctx, out, QStringLiteral("empro.xml"));
    ctx.writeFile(arq, f->layout.root, out);
}

QString modalidadeLicitacao(const QString& licit) {
    // Accents folded the way free text is cleaned: PREGÃO and PREGAO alike.
    const QString t = LimpaTexto(u'C', licit.toUpper());
    const auto has = [&t](const char* words) { return t.contains(QLatin1String(words)); };
    const bool registro = has("REGISTRO DE PRE");
    if (has("DISPENSA")) return QStringLiteral("01");
    if (has("INEXIGIB")) return QStringLiteral("02");
    if (has("CONVITE")) return QStringLiteral("03");
    if (has("TOMADA DE PRE")) return QStringLiteral("04");
    if (has("CONCORRENCIA")) return QStringLiteral("05");
    if (has("PREGAO PRESENCIAL") && registro) return QStringLiteral("09");
    if (has("PREGAO ELETRONICO") && registro) return QStringLiteral("10");
    if (registro) return QStringLiteral("06");
    if (has("PREGAO PRESENCIAL")) return QStringLiteral("07");
    if (has("PREGAO ELETRONICO")) return QStringLiteral("08");
    return QStringLiteral("99");
}

} // namespace sigap
