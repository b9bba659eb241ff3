/*
 * Builds four planning and budget export files (Ppa.XML, PpaLdo.XML, LoaDespesa.XML and
 * LoaReceita.XML) by querying the reader database through RunContext, filling one RecordSet row
 * per result in the layout's column order and passing it to ctx.writeFile. Ppa, LoaDespesa and
 * LoaReceita open their file through startFile and return without output when it yields nothing.
 * PpaLoa looks up its layout itself and also reads the planning module's fiscal targets file,
 * spreading each annual target over six bimesters with metasBimestrais. The actions behind Ppa
 * come from montaDadosAcao, which merges the plan's actions, and from April 2011 their amendments,
 * into one accumulator per functional key.
 */
#include "export/generators/PlanningExports.h"

#include "data/DataPacket.h"
#include "data/Error.h"
#include "data/Paths.h"
#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/GeneratorSupport.h"
#include "export/generators/RevenueExports.h"

#include <QDir>
#include <QHash>

namespace sigap {
namespace {

// First argument of every Retorna call here that does not pass "ZeroADireita".
const QString N = QStringLiteral("N");

// Null gives a default Amount. A double goes through six-decimal text, so 0.1 is parsed from
// "0.100000", and text that fails to parse also gives a default Amount. Any other type uses
// Value::toAmount.
Amount amountOf(const Value& v) {
    if (v.isNull()) return {};
    // The planning module writes its figures as floating point.
    if (v.type() == Value::Type::Double)
        return Amount::parse(QString::number(v.toDouble(), 'f', 6)).value_or(Amount());
    return v.toAmount();
}

// Formats the amount with four decimals before it goes through LimpaTexto with mode 'V'.
QString money(Amount a) {
    return LimpaTexto(u'V', a.toString(4));
}

// A null column reaches LimpaTexto as empty text rather than as a formatted zero amount.
QString money(const Value& v) {
    return v.isNull() ? LimpaTexto(u'V', QString()) : money(amountOf(v));
}

// Joins the four parts of the resource code in a fixed order, each through Retorna with widths 1,
// 1, 2 and 2.
QString recursoVinculado(const Value& induso, const Value& grupo, const Value& codigo,
                         const Value& ro) {
    return Retorna(N, induso.toString(), 1) + Retorna(N, grupo.toString(), 1) +
           Retorna(N, codigo.toString(), 2) + Retorna(N, ro.toString(), 2);
}

// The action key: entity, unit (six characters), programme, project/activity.
QString funcional(const Value& entidade, const QString& poder, const QString& orgao,
                  const QString& unidade, const QString& programa, const QString& projativ) {
    // Only the first six characters of power, organ and unit count. For example, entity 123, power
    // "01", organ "02", unit "03004", programme "0005" and action "1001" give
    // "123.010203.0005.1001".
    return entidade.toString() + u'.' + (poder + orgao + unidade).left(6) + u'.' + programa + u'.' +
           projativ;
}

// Accumulator for one functional key. The descriptive fields come from the first row seen for that
// key.
struct Acao {
    Value empresa; // audit-court code of the entity
    QString unidadeOrcamentaria, orgao, programa, projativ, funcional, funcao, subfuncao;
    // Element i holds year i+1 of the plan: fisica sums the META columns and financeira sums the
    // ANO columns.
    std::array<Amount, 4> fisica{}, financeira{};
};

// MontaDadosAcao, mode "A", flag column PPA: the plan's actions in force at
// the end of the previous year, one row per functional key.
QList<Acao> montaDadosAcao(RunContext& ctx) {
    const int ano = ctx.ano.toInt();
    // Cut-off date for every query below: 31 December of the year before the exercise.
    const QDate fimAnterior(ano - 1, 12, 31);
    const QString member = QStringLiteral(
        "SELECT E.CODAUDESP, A.PODER, A.ORGAO, A.UNIDADE, C.PROGRAMA, A.PROJATIV, A.FUNCAO,"
        " A.SUBFUNCAO, A.CODACAO, SUM(A.META1), SUM(A.META2), SUM(A.META3), SUM(A.META4),"
        " SUM(A.ANO1), SUM(A.ANO2), SUM(A.ANO3), SUM(A.ANO4)"
        " FROM PPA_ACOES A JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV"
        " JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG"
        " JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI"
        " JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA"
        " WHERE %1 AND C.PPA = 'S' AND NOT EXISTS (SELECT 1 FROM PPA_ACAOALT X"
        " JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI WHERE X.CODACAO = A.CODACAO"
        " AND X.SITUACAO = 'EX' AND L.DTINIALT <= ?)"
        " GROUP BY E.CODAUDESP, A.PODER, A.ORGAO, A.UNIDADE, C.PROGRAMA, A.PROJATIV, A.FUNCAO,"
        " A.SUBFUNCAO, A.CODACAO");
    // The same member query is used twice. New entries ('NV') are taken whatever their date,
    // inclusions ('IN') only when their law starts by the cut-off date. Both halves drop actions
    // that an 'EX' amendment in force by then excludes.
    db::Query q(ctx.reader(),
                member.arg(QStringLiteral("A.TIPO_LANC = 'NV'")) + QStringLiteral(" UNION ") +
                    member.arg(QStringLiteral("A.TIPO_LANC = 'IN' AND D.DTINIALT <= ?")) +
                    QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6, 9"));
    // The three placeholders are, in order, the first half's exclusion date, then the second
    // half's law date and exclusion date. All three are the same cut-off.
    q.open({fimAnterior, fimAnterior, fimAnterior});

    QList<Acao> acoes;
    // Maps each functional key to its index in acoes, so rows that differ only in CODACAO,
    // function or subfunction add into one entry.
    QHash<QString, qsizetype> porChave;
    while (q.next()) {
        const QList<Value>& s = q.row();
        const QString poder = s[1].toString(), orgao = s[2].toString(), unidade = s[3].toString();
        const QString chave =
            funcional(s[0], poder, orgao, unidade, s[4].toString(), s[5].toString());
        auto it = porChave.constFind(chave);
        // Only the first row for a key creates the entry. Later rows with another function or
        // subfunction keep the first row's values.
        if (it == porChave.constEnd()) {
            const QString unidorc = poder + orgao + unidade;
            Acao a;
            a.empresa = s[0];
            // The first two characters of power+organ+unit become the budget unit field and the
            // next two the organ field.
            a.unidadeOrcamentaria = unidorc.mid(0, 2);
            a.orgao = unidorc.mid(2, 2);
            a.programa = s[4].toString();
            a.projativ = s[5].toString();
            a.funcional = chave;
            a.funcao = codeKey(s[6].toString());
            a.subfuncao = codeKey(s[7].toString());
            // The index is stored before the append, so it equals the position the new entry
            // takes.
            it = porChave.insert(chave, acoes.size());
            acoes.append(a);
        }
        Acao& a = acoes[*it];
        // Columns 9 to 12 are the META sums and 13 to 16 the ANO sums; column 8 (CODACAO) only
        // groups and orders.
        for (int i = 0; i < 4; ++i) {
            a.fisica[size_t(i)] += amountOf(s[9 + i]);
            a.financeira[size_t(i)] += amountOf(s[13 + i]);
        }
    }

    // From April of 2011 on the amendments of the plan count too.
    if (ctx.mes.toInt() > 3 && ano >= 2011) {
        // Amendments in situation 'AL' whose law starts by the cut-off, summed per functional key.
        // They add to the goals already loaded and create no new actions.
        db::Query alt(
            ctx.reader(),
            QStringLiteral(
                "SELECT E.CODAUDESP, A.PODER, A.ORGAO, A.UNIDADE, C.PROGRAMA, A.PROJATIV,"
                " SUM(X.META1), SUM(X.META2), SUM(X.META3), SUM(X.META4),"
                " SUM(X.ANO1), SUM(X.ANO2), SUM(X.ANO3), SUM(X.ANO4)"
                " FROM PPA_ACAOALT X JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI"
                " JOIN PPA_ACOES A ON A.CODACAO = X.CODACAO"
                " JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA"
                " JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG"
                " WHERE X.SITUACAO = 'AL' AND L.DTINIALT <= ?"
                " GROUP BY E.CODAUDESP, A.PODER, A.ORGAO, A.UNIDADE, C.PROGRAMA, A.PROJATIV"));
        alt.open({fimAnterior});
        while (alt.next()) {
            const QList<Value>& s = alt.row();
            const auto it =
                porChave.constFind(funcional(s[0], s[1].toString(), s[2].toString(),
                                             s[3].toString(), s[4].toString(), s[5].toString()));
            // An amendment whose key matched no action is ignored.
            if (it == porChave.constEnd()) continue;
            Acao& a = acoes[*it];
            for (int i = 0; i < 4; ++i) {
                a.fisica[size_t(i)] += amountOf(s[6 + i]);
                a.financeira[size_t(i)] += amountOf(s[10 + i]);
            }
        }
    }
    return acoes;
}

// The first file of the folder with this name in any letter case.
QString fileNoCase(const QString& folder, const QString& name) {
    // Returns empty text when the folder has no matching file or cannot be listed.
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

bool ehPrefeitura(RunContext& ctx) {
    const Value nome =
        db::scalar(ctx.reader(), QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                   {ctx.entidade.toInt()});
    // Any entity whose name contains "PREF" in any letter case counts.
    return nome.toString().toUpper().contains(QLatin1String("PREF"));
}

} // namespace

std::array<Amount, 6> metasBimestrais(Amount anual) {
    std::array<Amount, 6> b{};
    // The remainder goes to the last bimester. If 100.00 / 6 rounds to 16.67, the first five get
    // 16.67 and the sixth gets 100.00 - 83.35 = 16.65, so the six add back to 100.00 exactly.
    const Amount parte = ArredondaValor(anual.divide(Amount::fromInt(6)));
    for (int i = 0; i < 5; ++i)
        b[size_t(i)] = parte;
    b[5] = anual - parte * 5;
    return b;
}

void Ppa(RunContext& ctx) {
    // When startFile yields nothing, nothing is written and the run is left as startFile left it.
    std::optional<FileStart> f = startFile(ctx, "Ppa.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    QList<Acao> acoes = montaDadosAcao(ctx);
    QString entidade;
    // A consolidated run keeps every entity's actions and labels them all with the shipment's
    // entity. Otherwise only actions that daEntidade accepts remain.
    if (ctx.consolidada) {
        entidade = entidadeDaRemessa(ctx);
    } else {
        acoes.removeIf([&ctx](const Acao& a) { return !daEntidade(ctx, a.empresa); });
    }
    // When no entity was found, the first action's audit-court code is used. In a non-consolidated
    // run that is always the case.
    if (entidade.trimmed().isEmpty() && !acoes.isEmpty())
        entidade = Retorna(N, acoes.first().empresa.toString(), 4);

    const QString mesAno = mesAnoTexto(ctx);
    // The plan's exercise is reported as the year before the run's year.
    const QString exercicio = QString::number(ctx.ano.toInt() - 1);
    ctx.beginRows(acoes.size());
    for (qsizetype r = 0; r < acoes.size(); ++r) {
        const Acao& a = acoes[r];
        const qsizetype o = out.appendRow();
        // Every row carries the same entity code. An action without an audit-court code leaves
        // column 0 unset and is logged with its 1-based row number.
        if (filled(a.empresa))
            out.setValue(o, 0, Retorna(N, entidade, 4));
        else
            ctx.Log(arq, QStringLiteral("CAMPO CODIGO DA ENTIDADE (TCE) NÃO PODE SER VAZIO"),
                    QStringLiteral("MÓDULO TCE/RO - PARÂMETROS DA ENTIDADE "), r + 1);
        out.setValue(o, 1, a.orgao);
        out.setValue(o, 2, a.unidadeOrcamentaria);
        out.setValue(o, 3, a.funcao);
        out.setValue(o, 4, a.subfuncao);
        out.setValue(o, 5, a.programa);
        out.setValue(o, 6, a.projativ);
        out.setValue(o, 7, exercicio);
        out.setValue(o, 8, mesAno);
        Amount financeira, fisica;
        // Columns 9–12 hold the four financial years and 13 their total. Columns 14–17 hold the
        // physical goals and 18 their total.
        for (int i = 0; i < 4; ++i) {
            out.setValue(o, 9 + i, money(a.financeira[size_t(i)]));
            out.setValue(o, 14 + i, money(a.fisica[size_t(i)]));
            financeira += a.financeira[size_t(i)];
            fisica += a.fisica[size_t(i)];
        }
        out.setValue(o, 13, money(financeira));
        out.setValue(o, 18, money(fisica));
        // When rowDone reports false, the function returns before writeFile, so no Ppa file is
        // written.
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(arq, f->layout.root, out);
}

void PpaLoa(RunContext& ctx) {
    // Checked here because this generator does not go through startFile.
    if (ctx.stopped()) return;
    const FileLayout& l = layout(QStringLiteral("PpaLdo.XML"));
    const QString& arq = l.listedName;
    const QString metas = fileNoCase(ctx.dm.paths().retornaCaminho(QStringLiteral("D")),
                                     QStringLiteral("LDOMETAS.XML"));
    // A missing targets file stops only a city hall's run, with a message and no file. Other
    // entities carry on with zero targets and a log entry.
    if (metas.isEmpty() && ehPrefeitura(ctx)) {
        ctx.port.message(QStringLiteral("Geração Interrompida!!!"),
                         QStringLiteral("Para gerar o arquivo PPALOA.XML é necessário realizar o "
                                        "preenchimento das metas fiscais no módulo PPA/LDO"),
                         UserPort::Icon::Error);
        return;
    }
    ctx.Error = false;
    ctx.CRIAR_ARQ(arq);
    RecordSet out = l.createRecordSet();

    // The nominal and primary result targets of the year, by bimester. A file
    // that is missing or cannot be read gives zero targets and a log entry.
    std::array<Amount, 6> nominal{}, primario{};
    if (metas.isEmpty()) {
        ctx.Log(arq, QString::fromUtf8(kMetasNaoEncontradas), QString::fromUtf8(kMetasResolver), 0);
    } else {
        try {
            RecordSet alvos = datapacket::load(metas);
            const int esp = alvos.field(QStringLiteral("ESP"));
            const int vcrra = alvos.field(QStringLiteral("VCRRA"));
            // Sorting by ESP makes the lookup below deterministic when several descriptions share
            // a prefix.
            alvos.sortBy({alvos.fields()[esp].name});
            // Returns the VCRRA of the first row, in ESP order, whose description starts with the
            // prefix; with no match it returns a default Amount.
            const auto anual = [&](const char* prefixo) -> Amount {
                for (qsizetype r = 0; r < alvos.rowCount(); ++r)
                    if (alvos.value(r, esp).toString().startsWith(QLatin1String(prefixo)))
                        return amountOf(alvos.value(r, vcrra));
                return {};
            };
            nominal = metasBimestrais(anual("Resultado Nominal"));
            primario = metasBimestrais(anual("Resultado Prim"));
        } catch (const Error&) {
            // Both arrays are cleared, so a failure while reading the primary target also discards
            // a nominal target already computed.
            nominal = primario = {};
            ctx.Log(arq, QString::fromUtf8(kMetasInvalidas), QString::fromUtf8(kMetasResolver), 0);
        }
    }

    const int ano = ctx.ano.toInt();
    // Column 6 is the latest amendment start date within the previous year and is the same on
    // every row. Column 7 is PERCE from the first PARAMORC row.
    const QList<QList<Value>> leis =
        readRows(ctx,
                 QStringLiteral("SELECT P.MODULO, P.LEI, P.DTLEI, P.DTAPROV, P.DTPUBL, P.JUSTIFICA,"
                                " (SELECT MAX(X.DTINIALT) FROM PPA_CADASTRO X"
                                " WHERE X.DTINIALT BETWEEN ? AND ?) AS PLODATAPUBLEIALTERACAO,"
                                " (SELECT FIRST 1 PERCE FROM PARAMORC) AS PLOPERCCREDITOADICIONAL"
                                " FROM PPA_CADASTRO P ORDER BY P.CODLEI"),
                 {QDate(ano - 1, 1, 1), QDate(ano - 1, 12, 31)});
    const auto modulo = [](const QList<Value>& s) { return columnText(s[0]); };
    // The amendment date falls back to the publication date when the previous year had no
    // amendment.
    const auto alteracao = [](const QList<Value>& s) { return s[6].isNull() ? s[4] : s[6]; };

    const QString mesAno = mesAnoTexto(ctx);
    const QString zero = QStringLiteral("0.00");
    // One output row per guidelines law, in CODLEI order, each with the same twelve bimester
    // targets.
    for (const QList<Value>& s : leis) {
        if (modulo(s) != u"LDO") continue;
        const qsizetype o = out.appendRow();
        out.setValue(o, 0, codigoEntidade(ctx));
        out.setValue(o, 1, s[5]);
        out.setValue(o, 2, s[3]);
        out.setValue(o, 4, s[4]);
        out.setValue(o, 5, alteracao(s));
        out.setValue(o, 7, ctx.ano);
        out.setValue(o, 8, mesAno);
        for (int b = 0; b < 6; ++b) {
            out.setValue(o, 9 + b, money(nominal[size_t(b)]));
            out.setValue(o, 15 + b, money(primario[size_t(b)]));
        }
        out.setValue(o, 21, s[1]);
        out.setValue(o, 24, money(s[7]));
        // Columns 25 to 27 are always "0.00". Columns 3, 6 and 23 are filled only by the plan loop
        // below, and column 22 is never set.
        out.setValue(o, 25, zero);
        out.setValue(o, 26, zero);
        out.setValue(o, 27, zero);
    }
    // The plan's law goes on the first row; the last plan law read wins.
    for (const QList<Value>& s : leis) {
        // Plan data is written only onto row 0 and only when a guidelines row exists. Column 5
        // there is replaced by the plan law's amendment date.
        if (modulo(s) != u"PPA" || out.isEmpty()) continue;
        out.setValue(0, 3, s[2]);
        out.setValue(0, 5, alteracao(s));
        out.setValue(0, 6, s[4]);
        out.setValue(0, 23, s[1]);
    }
    ctx.writeFile(arq, l.root, out);
}

void LoaDespesa(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "LoaDespesa.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    static const char* const meses[] = {"VJANEIRO",  "VFEVEREIRO", "VMARCO",    "VABRIL",
                                        "VMAIO",     "VJUNHO",     "VJULHO",    "VAGOSTO",
                                        "VSETEMBRO", "VOUTUBRO",   "VNOVEMBRO", "VDEZEMBRO"};
    // The budget's first year in SIGAP (April 2011) had the schedule alone.
    const bool primeiroAno = ctx.mes == u"04" && ctx.ano == u"2011";
    // After the first year, DISTINCT collapses the duplicate rows that the DESDIS join can
    // produce.
    QString sql = primeiroAno ? QStringLiteral("SELECT ") : QStringLiteral("SELECT DISTINCT ");
    sql += QStringLiteral("B.CODAUDESP AS LDECODIGOENTIDADE, A.FUNCAO, A.ORGAO, A.PROGRAMA,"
                          " A.PROJATIV, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO, A.CATEC,"
                          " A.SUBFUNCAO, A.CODLO, A.ANO");
    // Each month is the scheduled value. After the first year, the DESALD entries of the matched
    // ficha whose launch month has that number are added, with a COALESCE so a month without
    // entries adds zero.
    for (int m = 1; m <= 12; ++m) {
        if (primeiroAno)
            sql += QStringLiteral(", A.%1").arg(QLatin1String(meses[m - 1]));
        else
            sql += QStringLiteral(", (SELECT COALESCE(SUM(X.VALOR), 0) FROM DESALD X"
                                  " WHERE X.FICHA = D.FICHA AND EXTRACT(MONTH FROM X.DTLAN) = %1)"
                                  " + A.%2")
                       .arg(m)
                       .arg(QLatin1String(meses[m - 1]));
    }
    // In the first year the entity comes straight from CRODES_RO; later it comes from the matched
    // DESDIS ficha, so an unmatched row has a null entity.
    if (primeiroAno)
        sql += QStringLiteral(" FROM CRODES_RO A LEFT JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA");
    else
        sql += QStringLiteral(
            " FROM CRODES_RO A LEFT JOIN DESDIS D ON D.PODER = A.PODER AND D.ORGAO = A.ORGAO"
            " AND D.UNIDADE = A.UNIDADE AND D.FUNCAO = A.FUNCAO AND D.SUBFUNCAO = A.SUBFUNCAO"
            " AND D.PROGRAMA = A.PROGRAMA AND D.CATEC = A.CATEC"
            " LEFT JOIN TABEMPRESA B ON B.EMPRESA = D.EMPRESA");
    // Rows with power '99' are excluded. The order is organ, CODLO, function, subfunction,
    // programme, action, category, the four resource parts, then entity.
    sql += QStringLiteral(" WHERE A.PODER <> '99' ORDER BY 3, 12, 2, 11, 4, 5, 10, 6, 7, 8, 9, 1");
    const QList<QList<Value>> rows = readRows(ctx, sql);

    // Every row carries one entity: the shipment's, or else the first row's code, padded to four.
    QString entidade = entidadeDaRemessa(ctx);
    if (entidade.isEmpty() && !rows.isEmpty()) entidade = rows.first()[0].toString();
    entidade = Retorna(N, entidade, 4);
    const QString mesAno = mesAnoTexto(ctx);
    for (const QList<Value>& s : rows) {
        const qsizetype o = out.appendRow();
        out.setValue(o, 0, entidade);
        out.setValue(o, 1, codeKey(s[2].toString()));
        // Only the third and fourth characters of CODLO are exported.
        out.setValue(o, 2, s[11].toString().mid(2, 2));
        out.setValue(o, 3, codeKey(s[1].toString()));
        out.setValue(o, 4, codeKey(s[10].toString()));
        out.setValue(o, 5, codeKey(s[3].toString()));
        // Only the action text "PROJ" gives 1; any other value, null included, gives 2.
        out.setValue(o, 6, s[4].toString() == u"PROJ" ? QStringLiteral("1") : QStringLiteral("2"));
        out.setValue(o, 7, recursoVinculado(s[5], s[6], s[7], s[8]));
        out.setValue(o, 8, Retorna(QStringLiteral("ZeroADireita"), s[9].toString(), 15));
        for (int m = 0; m < 12; ++m)
            out.setValue(o, 9 + m, money(s[13 + m]));
        out.setValue(o, 21, s[12]);
        out.setValue(o, 22, mesAno);
    }
    ctx.writeFile(arq, f->layout.root, out);
}

void LoaReceita(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "LoaReceita.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    // The prefix "V." in the format completes the pair, so the first entry becomes "V.VJANEIRO +
    // V.VFEVEREIRO".
    static const char* const pares[] = {"VJANEIRO + V.VFEVEREIRO", "VMARCO + V.VABRIL",
                                        "VMAIO + V.VJUNHO",        "VJULHO + V.VAGOSTO",
                                        "VSETEMBRO + V.VOUTUBRO",  "VNOVEMBRO + V.VDEZEMBRO"};
    const bool primeiroAno = ctx.mes == u"04" && ctx.ano == u"2011";
    QString sql = QStringLiteral(
        "SELECT R.NIVEL, C.CODAUDESP AS LRECODIGOENTIDADE, A.CODRE, MAX(R.NOMRE) AS NOMRE,"
        " SUM(A.TOTOR) AS LREVALORRECEITAORCADA");
    for (int b = 0; b < 6; ++b) {
        const QString previsao =
            QStringLiteral("(SELECT SUM(V.%1) FROM PREREC V WHERE V.CODRE = A.CODRE)")
                .arg(QLatin1String(pares[b]));
        // Each bimester is the forecast of its two months. After the first year, collections from
        // RECALP in those month numbers are added; for b = 2 that is months 5 and 6.
        if (primeiroAno)
            sql += QStringLiteral(", ") + previsao;
        else
            sql += QStringLiteral(", (SELECT COALESCE(SUM(P.VALOR), 0) FROM RECALP P"
                                  " JOIN RECDIS Q ON Q.FICHA = P.FICHA WHERE Q.CODRE = A.CODRE"
                                  " AND EXTRACT(MONTH FROM P.DTLAN) IN (%1, %2)) + ")
                       .arg(2 * b + 1)
                       .arg(2 * b + 2) +
                   previsao;
    }
    sql += QStringLiteral(", A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO FROM ");
    // The first year reads the original budget, RECORC; later years read RECDIS and keep only rows
    // whose EXTRA is 'N'.
    sql += primeiroAno ? QStringLiteral("RECORC A") : QStringLiteral("RECDIS A");
    sql += QStringLiteral(" JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA"
                          " JOIN RECTAB R ON R.CODRE = A.CODRE");
    if (!primeiroAno) sql += QStringLiteral(" WHERE A.EXTRA = 'N'");
    // Grouping by the year and month of DTREC can give one revenue code several rows with the same
    // code and source.
    sql += QStringLiteral(" GROUP BY R.NIVEL, A.EMPRESA, A.CODRE, C.CODAUDESP,"
                          " EXTRACT(YEAR FROM A.DTREC), EXTRACT(MONTH FROM A.DTREC),"
                          " A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO"
                          " ORDER BY A.CODRE, A.EMPRESA, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO,"
                          " A.FONRO");
    db::Query q(ctx.reader(), sql);
    q.open();
    QList<QList<Value>> rows;
    while (q.next()) {
        const QList<Value>& s = q.row();
        // A consolidated run keeps every entity's revenue; otherwise only rows of entities that
        // daEntidade accepts.
        if (ctx.consolidada || daEntidade(ctx, s[1])) rows.append(s);
    }

    // Without consolidation the first kept row supplies the entity, and an empty result leaves it
    // empty before the padding.
    QString entidade = ctx.consolidada  ? entidadeDaRemessa(ctx)
                       : rows.isEmpty() ? QString()
                                        : rows.first()[1].toString();
    entidade = Retorna(N, entidade, 4);
    const QString mesAno = mesAnoTexto(ctx);
    static const char* const vazios[] = {
        "CAMPO F.R. INDUSO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO",
        "CAMPO F.R. GRUPO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO",
        "CAMPO F.R. CODIGO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO",
        "CAMPO F.R. DETALH. RO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO",
    };
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const QString codre = s[2].toString();
        const qsizetype o = out.appendRow();
        out.setValue(o, 0, entidade);
        out.setValue(o, 4, Retorna(QStringLiteral("ZeroADireita"), codre, 20));
        out.setValue(o, 1, Retorna(N, QString::number(ctx.orgaoReceita), 2));
        bool completa = true;
        for (int i = 0; i < 4; ++i) {
            // Each empty resource part is logged separately with the revenue code, the entity and
            // the 1-based row.
            if (filled(s[11 + i])) continue;
            completa = false;
            ctx.Log(arq, QString::fromUtf8(vazios[i]),
                    QStringLiteral("FICHA COM CÓDIGO DA RECEITA ") + codre +
                        QStringLiteral(" DA ENTIDADE(CÓDIGO TCE) ") + s[1].toString(),
                    r + 1);
        }
        // The resource code is written only when all four parts are present; otherwise column 3
        // stays unset.
        if (completa) out.setValue(o, 3, recursoVinculado(s[11], s[12], s[13], s[14]));
        out.setValue(o, 2, Retorna(N, QString::number(ctx.unidadeReceita), 2));
        out.setValue(o, 5, LimpaTexto(u'C', s[3].toString().trimmed()));
        out.setValue(o, 6, ctx.ano);
        out.setValue(o, 7, mesAno);
        // Columns 8–13 hold the six bimester targets, 14 the revenue level, 15 the constant "A"
        // and 16 the total budgeted.
        for (int b = 0; b < 6; ++b)
            out.setValue(o, 8 + b, money(s[5 + b]));
        out.setValue(o, 14, s[0].toString());
        out.setValue(o, 15, QStringLiteral("A"));
        out.setValue(o, 16, money(s[4]));
    }
    ctx.writeFile(arq, f->layout.root, out);
}

} // namespace sigap
