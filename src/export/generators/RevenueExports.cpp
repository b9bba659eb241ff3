/*
 * Builds four revenue export files from the budget database: the monthly revenue by account
 * (RECEITA.XML), the revenue trial balance (BALANCETERECEITA.XML), the credit decrees
 * (DECRETO.XML) and the extra-budget movements (RECEITADESPESAEXTRAORCAMENTARIA.XML). Each
 * generator first asks startFile for the file's layout and output set, and returns at once when
 * there is none. It then reads its source rows through ctx.reader() and fills one output row per
 * source row between ctx.beginRows and ctx.rowDone. If rowDone returns false, the generator stops
 * before the file is written; otherwise writeFile writes the set. In a Normal (not consolidated)
 * remittance, the queries or the row filters keep only the selected entity's rows.
 */
#include "export/generators/RevenueExports.h"

#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/GeneratorSupport.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <ranges>

namespace sigap {
namespace {

const QString N = QStringLiteral("N");
const QString kEntidadeVazia = QStringLiteral("CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO");
const QString kParametrosEntidade = QStringLiteral("MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE");

// Turns a null or non-numeric value into zero, rounds it, then formats it for the file.
QString valor(const Value& v) {
    return FormataValor(ArredondaValor(v.toAmountOrZero()));
}

// How a VARCHAR compares in SQL: trailing blanks do not count, null equals
// nothing.
bool sqlEqual(const Value& a, const Value& b) {
    // A null value on either side makes the comparison false, even when both sides are null.
    if (a.isNull() || b.isNull()) return false;
    return columnText(a) == columnText(b);
}

// The entity column of the level queries and the condition that keeps the
// selected entity's rows apart in the Normal remittance.
QString entityColumn(const RunContext& ctx) {
    // Consolidated remittances report every row under the literal entity 0, so the union members
    // group by account only.
    return ctx.consolidada ? QStringLiteral("0") : QStringLiteral("B.CODAUDESP");
}

// One member of the level union: the revenue fichas (A) of the entities (B)
// under their ancestor F at level k of the chart. A "4" revenue is placed one
// level lower (its first level is the "4" itself, which SIGAP leaves out).
QString levelFrom(const RunContext& ctx, int k) {
    // QString::arg fills %1 with k+1, then %2 with k, then %3 with the extra condition. For k = 1,
    // a "4" revenue joins F on C.N2 and needs F.N1 <> F.N2, while a "9" account joins F on C.N1
    // with no extra test.
    QString sql =
        QStringLiteral(" FROM RECDIS A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA"
                       " JOIN CONPLA_TCE C ON C.BALCO = A.BALCO_TCE"
                       " JOIN CONPLA_TCE F ON F.BALCO = CASE WHEN A.BALCO_TCE LIKE '4%'"
                       " THEN C.N%1 ELSE C.N%2 END"
                       " WHERE ((A.BALCO_TCE LIKE '4%' AND F.N%2 <> F.N%1)"
                       " OR (A.BALCO_TCE LIKE '9%'%3))")
            .arg(k + 1)
            .arg(k)
            .arg(k == 1 ? QString() : QStringLiteral(" AND F.N%1 <> F.N%2").arg(k - 1).arg(k));
    // Adds one placeholder per union member; levelParams must supply exactly one value for each.
    if (!ctx.consolidada) sql += QStringLiteral(" AND COALESCE(B.CODAUDESP, 0) = ?");
    return sql;
}

// Yields eight copies of the entity code, one for each of the eight union members built with
// levelFrom, and no values at all when consolidated.
db::Params levelParams(const RunContext& ctx) {
    db::Params p;
    if (!ctx.consolidada)
        for (int k = 1; k <= 8; ++k)
            p << ctx.CODAUDESP;
    return p;
}

// Accounts starting with 9 get peculiar characteristic 105; all others get 000.
QString caracteristica(const QString& balco) {
    return balco.startsWith(u'9') ? QStringLiteral("105") : QStringLiteral("000");
}

// The code is cleaned, completed to three zeros and made an integer, so "105" becomes 105 and
// "000" becomes 0.
Value caracteristicaPeculiar(const QString& source) {
    return CompletaZeros(LimpaTexto(u'I', source), 3).toInt();
}

// The entity code of a Normal remittance: the one of the first source row.
QString codigoDoPrimeiro(const Value& first) {
    // The raw entity value of the first row goes through Retorna with the "N" mode and width 4.
    return Retorna(N, first.toString(), 4);
}

// One account of the revenue chart at one level, as produced by the level union in
// readReceitaContas.
struct ReceitaConta {
    Value entidade;
    QString balco, titco;
    int nivel = 0;
};

// Builds one SELECT per level 1 to 8 and joins them with UNION, so an account that appears twice
// at the same level is listed once. The result is ordered by account, then level, then entity.
QList<ReceitaConta> readReceitaContas(RunContext& ctx) {
    QStringList members;
    for (int k = 1; k <= 8; ++k) {
        QString group = QStringLiteral(" GROUP BY ");
        if (!ctx.consolidada) group += QStringLiteral("B.CODAUDESP, ");
        group += QStringLiteral("F.BALCO, F.TITCO, F.TIPO");
        members << QStringLiteral("SELECT %1 AS RECCODIGOENTIDADE, F.BALCO, F.TITCO, %2 AS NIVEL")
                           .arg(entityColumn(ctx))
                           .arg(k) +
                       levelFrom(ctx, k) + group;
    }
    // ORDER BY 2, 4, 1 sorts by F.BALCO, NIVEL, entity.
    db::Query q(ctx.reader(),
                members.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 2, 4, 1"));
    q.open(levelParams(ctx));
    QList<ReceitaConta> rows;
    // The account goes through columnText so that trailing blanks are dropped before it is later
    // used as a code.
    while (q.next())
        rows.append(
            {q.value(0), columnText(q.value(1)), q.value(2).toString(), int(q.value(3).toInt())});
    return rows;
}

// The host revenue code of a forecast row without its separators.
QString codigoPrevisao(const QString& codre) {
    // Skips the characters at positions 4, 7 and 10. For example, "1112.01.01.1100" becomes
    // "111201011100".
    return codre.mid(0, 4) + codre.mid(5, 2) + codre.mid(8, 2) + codre.mid(11, 2) +
           codre.mid(13, 2);
}

// What the bimester targets of RECEITA.XML add up: the forecast changes by
// the first character of their account and month, and the monthly forecast.
struct Metas {
    // Both arrays are indexed by month 1 to 12; index 0 is never filled.
    QHash<QChar, std::array<Amount, 13>> alteracoes;
    QList<std::pair<QString, std::array<Amount, 13>>> previsao;

    // Bimester b covers months 2b+1 and 2b+2, so b = 2 adds months 5 and 6. Each bimester adds the
    // changes of every account starting with primeiro, plus the forecast of every code starting
    // with prefixo. An empty prefixo matches every forecast row.
    std::array<Amount, 6> bimestres(QChar primeiro, const QString& prefixo) const {
        std::array<Amount, 6> out{};
        const auto alt = alteracoes.constFind(primeiro);
        for (int b = 0; b < 6; ++b) {
            for (int m = 2 * b + 1; m <= 2 * b + 2; ++m) {
                if (alt != alteracoes.constEnd()) out[size_t(b)] += (*alt)[size_t(m)];
                for (const auto& [codigo, meses] : previsao)
                    if (codigo.startsWith(prefixo)) out[size_t(b)] += meses[size_t(m)];
            }
        }
        return out;
    }
};

// Reads the whole RECALP and PREREC tables with no year or entity filter, so the sums cover all of
// their rows.
Metas readMetas(RunContext& ctx) {
    Metas metas;
    db::Query alt(ctx.reader(), QStringLiteral("SELECT SUBSTRING(Q.BALCO_TCE FROM 1 FOR 1),"
                                               " EXTRACT(MONTH FROM P.DTLAN), SUM(P.VALOR)"
                                               " FROM RECALP P JOIN RECDIS Q ON Q.FICHA = P.FICHA"
                                               " WHERE P.DTLAN IS NOT NULL"
                                               " GROUP BY SUBSTRING(Q.BALCO_TCE FROM 1 FOR 1),"
                                               " EXTRACT(MONTH FROM P.DTLAN)"));
    alt.open();
    while (alt.next()) {
        const QString first = alt.value(0).toString();
        // Skips changes whose ficha has a null or empty account, because they have no first
        // character to key on.
        if (first.isEmpty()) continue;
        // Indexes the month array by the month extracted from DTLAN, which is 1 to 12 since null
        // dates are excluded.
        metas.alteracoes[first[0]][size_t(alt.value(1).toInt())] += alt.value(2).toAmountOrZero();
    }
    db::Query prev(ctx.reader(),
                   QStringLiteral("SELECT CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO,"
                                  " VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO,"
                                  " VDEZEMBRO FROM PREREC"));
    prev.open();
    while (prev.next()) {
        std::array<Amount, 13> meses{};
        for (int m = 1; m <= 12; ++m)
            meses[size_t(m)] = prev.value(m).toAmountOrZero();
        // The forecast code is stored without separators so that bimestres can match it against
        // the SIGAP code prefix.
        metas.previsao.append({codigoPrevisao(prev.value(0).toString()), meses});
    }
    return metas;
}

// Characters of the SIGAP code that make an account's prefix, by level.
int prefixLength(int nivel) {
    // Level 1 gives 1 character, level 5 gives 6 and level 8 gives 12. Any level outside 1 to 8
    // gives 0, which is an empty prefix.
    static const int lengths[] = {0, 1, 2, 3, 4, 6, 8, 10, 12};
    return nivel >= 1 && nivel <= 8 ? lengths[nivel] : 0;
}

// The revenue collected up to the reference date in the exercise, by the
// account of its ficha and month (of the selected entity in a Normal
// remittance): what RECEITA.XML sums per account, read once for all of them.
struct Arrecadacao {
    QString balco; // as stored: the account patterns match its beginning
    int mes;
    std::optional<Amount> valor; // none: the month's entries have no value
};

QList<Arrecadacao> readArrecadacao(RunContext& ctx, QDate fim) {
    // Summed per ficha and month first: the fichas are joined once each, not
    // once per entry.
    QString sql = QStringLiteral(
        "SELECT F.BALCO_TCE, R.MES, SUM(R.VAREC)"
        " FROM (SELECT FICHA, EXTRACT(MONTH FROM DTLAN) AS MES, SUM(VAREC) AS VAREC FROM RECEIT"
        "  WHERE DTLAN <= ? AND EXTRACT(YEAR FROM DTLAN) = ? GROUP BY 1, 2) R"
        " JOIN RECDIS F ON F.FICHA = R.FICHA"
        " JOIN TABEMPRESA T ON T.EMPRESA = F.EMPRESA"
        " WHERE F.BALCO_TCE IS NOT NULL");
    // The placeholders are filled in order: the reference date, the exercise year, then the entity
    // code when the remittance is not consolidated.
    db::Params p{fim, ctx.ano.toInt()};
    if (!ctx.consolidada) {
        sql += QStringLiteral(" AND COALESCE(T.CODAUDESP, 0) = ?");
        p << ctx.CODAUDESP;
    }
    sql += QStringLiteral(" GROUP BY F.BALCO_TCE, R.MES");
    QList<Arrecadacao> rows;
    db::Query q(ctx.reader(), sql);
    q.open(p);
    while (q.next()) {
        // The value stays empty when SUM returns null, yet the row is still kept so that Receita
        // sees that the account had entries.
        Arrecadacao a{q.value(0).toString(), int(q.value(1).toInt()), std::nullopt};
        if (!q.value(2).isNull()) a.valor = q.value(2).toAmount();
        rows.append(std::move(a));
    }
    return rows;
}

// An entry of the realised revenue up to the reference date, by the fields
// the trial balance of revenue compares.
struct Arrecadado {
    // The four sources are FONINDUSO, FONGRUPO, FONCODIGO and FONRO, with the first and last cast
    // to text by the query.
    QString balco;
    Value fontes[4];
    qint64 entidade;
    Amount valor;
};

} // namespace

// For "4" accounts, the leading 4 is dropped and a 0 is appended; other accounts keep their first
// 20 characters. Both results are cleaned and completed to 20 characters with zeros.
QString codigoReceitaSigap(const QString& balco) {
    const QString code = balco.startsWith(u'4') ? balco.mid(1) + u'0' : balco.left(20);
    return CompletaZeros(LimpaTexto(u'I', code), 20);
}

// Reads all accounts, targets and collections before writing anything. Each row then scans the
// whole collection list, so the work grows with accounts times collection rows.
void Receita(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "RECEITA.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    const QList<ReceitaConta> contas = readReceitaContas(ctx);
    // In a Normal remittance, the entity of the first account row stands for every row. With no
    // accounts it is empty, but then no rows are written.
    const QString entidade = ctx.consolidada    ? entidadeDaRemessa(ctx)
                             : contas.isEmpty() ? QString()
                                                : codigoDoPrimeiro(contas.first().entidade);
    const Metas metas = readMetas(ctx);
    const QDate fim = mesAnoMovimento(ctx);
    const QList<Arrecadacao> arrecadacao = readArrecadacao(ctx, fim);

    ctx.beginRows(contas.size());
    for (qsizetype r = 0; r < contas.size(); ++r) {
        const ReceitaConta& c = contas[r];
        const QString code = codigoReceitaSigap(c.balco);
        const qsizetype o = out.appendRow();
        // A blank entity leaves column 0 unset and logs an error that carries the 1-based row
        // number.
        if (entidade.trimmed().isEmpty())
            ctx.Log(arq, kEntidadeVazia, kParametrosEntidade, r + 1);
        else
            out.setValue(o, 0, entidade);
        out.setValue(o, 1, fim);
        out.setValue(o, 2, code);
        out.setValue(o, 3, c.titco);
        out.setValue(o, 4, Retorna(N, QString::number(ctx.orgaoReceita), 2));
        out.setValue(o, 5, Retorna(N, QString::number(ctx.unidadeReceita), 2));

        // Combines the level's prefix length with the SIGAP code to rebuild the host LIKE pattern
        // below.
        const int len = prefixLength(c.nivel);
        // Because the SIGAP code of a "4" account had its leading 4 dropped, the 4 is put back for
        // matching. For example, level 3 with code "1120…" gives prefix "112" and pattern "4112".
        const QString prefixo = code.left(len);
        // The accounts whose code starts so (the host's LIKE 'prefix%').
        const QString padrao = code.startsWith(u'9') ? prefixo : QStringLiteral("4") + prefixo;
        std::array<Amount, 13> meses{};
        bool algum = false; // the targets come with the months' rows
        // Every collection row whose host account starts with the pattern counts toward the
        // account. Rows without a value, or with a month outside 1 to 12, still set algum.
        for (const Arrecadacao& a : arrecadacao) {
            if (!a.balco.startsWith(padrao)) continue;
            algum = true;
            if (a.valor && a.mes >= 1 && a.mes <= 12) meses[size_t(a.mes)] += *a.valor;
        }
        for (int m = 1; m <= 12; ++m)
            out.setValue(o, 5 + m, FormataValor(ArredondaValor(meses[size_t(m)])));
        // The first character of the pattern selects the forecast changes; '%' is used only when
        // the pattern is empty.
        const QChar primeiro = padrao.isEmpty() ? QChar(u'%') : padrao[0];
        // An account with no collection rows gets zero targets, even if it has a forecast.
        const std::array<Amount, 6> b =
            algum ? metas.bimestres(primeiro, prefixo) : std::array<Amount, 6>{};
        for (int i = 0; i < 6; ++i)
            out.setValue(o, 18 + i, FormataValor(ArredondaValor(b[size_t(i)])));
        out.setValue(o, 24, caracteristicaPeculiar(caracteristica(c.balco)));
        // Leaving here skips both the sort and writeFile, so no file is written.
        if (!ctx.rowDone()) return;
    }
    // Rows are built in account/level order and then sorted by the output column RECCONTARECEITA
    // before writing.
    out.sortBy({QStringLiteral("RECCONTARECEITA")});
    ctx.writeFile(arq, f->layout.root, out);
}

void BalRec(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "BALANCETERECEITA.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;
    const QDate dia = mesAnoMovimento(ctx);

    // Fichas of the budget whose source of funds is incomplete.
    {
        // These checks only log messages and do not stop the file. They cover budget (EXTRA = 'N')
        // fichas with a null source field, or an empty group or code.
        db::Query q(ctx.reader(),
                    QStringLiteral("SELECT DISTINCT FICHA, EMPRESA, FONINDUSO, FONGRUPO, FONCODIGO,"
                                   " FONRO FROM RECDIS WHERE EXTRA = 'N' AND (FONINDUSO IS NULL"
                                   " OR FONGRUPO IS NULL OR FONGRUPO = '' OR FONCODIGO IS NULL"
                                   " OR FONCODIGO = '' OR FONRO IS NULL) ORDER BY FICHA, EMPRESA"));
        q.open();
        const char* const descricoes[] = {
            "CAMPO F.R. INDUSO ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO",
            "CAMPO F.R. GRUPO ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO",
            "CAMPO F.R. CODIGO ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO",
            "CAMPO F.R. DETALH. RO ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO",
        };
        // Counts query rows, not output rows, so each log line points at the ficha's position in
        // this list.
        qint64 linha = 0;
        while (q.next()) {
            ++linha;
            const QString resolver = QStringLiteral("FICHA Nº ") + q.value(0).toString() +
                                     QStringLiteral(" da Entidade ") + q.value(1).toString();
            for (int i = 0; i < 4; ++i)
                if (!filled(q.value(2 + i)))
                    ctx.Log(arq, QString::fromUtf8(descricoes[i]), resolver, linha);
        }
    }

    // The accounts of every level, with their budget by source of funds.
    const auto parte = [](const char* column, bool integer) {
        // Synthetic accounts (TIPO 'S') get empty source columns, so each of them groups into one
        // row per level whatever the sources of its fichas.
        return QStringLiteral("CASE WHEN F.TIPO <> 'S' THEN %1 ELSE '' END")
            .arg(integer ? QStringLiteral("CAST(A.%1 AS VARCHAR(11))").arg(QLatin1String(column))
                         : QStringLiteral("A.") + QLatin1String(column));
    };
    // The same four expressions are used in both SELECT and GROUP BY, which keeps the grouping
    // consistent with the selected columns.
    const QString partes = parte("FONINDUSO", true) + u',' + parte("FONGRUPO", false) + u',' +
                           parte("FONCODIGO", false) + u',' + parte("FONRO", true);
    QStringList members;
    for (int k = 1; k <= 8; ++k) {
        QString group = QStringLiteral(" GROUP BY ");
        if (!ctx.consolidada) group += QStringLiteral("B.CODAUDESP, ");
        group += QStringLiteral("F.BALCO, F.TITCO, F.TIPO, ") + partes;
        // The two-argument arg fills %1 and %2 together, then %3 gets the level. The columns are
        // entity, account, name, type, four sources, level and budget total (indexes 0 to 9).
        members << QStringLiteral("SELECT %1 AS BRECODIGOENTIDADE, F.BALCO, F.TITCO, F.TIPO, %2,"
                                  " %3 AS NIVEL, SUM(A.TOTOR)")
                           .arg(entityColumn(ctx), partes)
                           .arg(k) +
                       levelFrom(ctx, k) + group;
    }
    // The result is ordered by account, the four sources, then entity.
    const QList<QList<Value>> rows = readRows(
        ctx, members.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 2, 5, 6, 7, 8, 1"),
        levelParams(ctx));

    // Realised revenue up to the reference date.
    QList<Arrecadado> arrecadado;
    {
        // Every entry up to the reference date is included, with no year filter. Fichas without a
        // company are kept by the LEFT JOIN and get entity 0 through COALESCE.
        db::Query e(ctx.reader(),
                    // Summed per ficha first: the fichas are joined once each,
                    // not once per entry.
                    QStringLiteral("SELECT RC.BALCO_TCE, CAST(RC.FONINDUSO AS VARCHAR(11)),"
                                   " RC.FONGRUPO, RC.FONCODIGO, CAST(RC.FONRO AS VARCHAR(11)),"
                                   " COALESCE(T.CODAUDESP, 0), SUM(R.VAREC)"
                                   " FROM (SELECT FICHA, SUM(VAREC) AS VAREC FROM RECEIT"
                                   "  WHERE DTLAN <= ? GROUP BY FICHA) R"
                                   " JOIN RECDIS RC ON RC.FICHA = R.FICHA"
                                   " LEFT JOIN TABEMPRESA T ON T.EMPRESA = RC.EMPRESA"
                                   " GROUP BY RC.BALCO_TCE, RC.FONINDUSO, RC.FONGRUPO,"
                                   " RC.FONCODIGO, RC.FONRO, T.CODAUDESP"));
        e.open({dia});
        while (e.next())
            arrecadado.append({columnText(e.value(0)),
                               {e.value(1), e.value(2), e.value(3), e.value(4)},
                               e.value(5).toInt(),
                               e.value(6).toAmountOrZero()});
    }
    // The forecast changes of the year up to the month, of the entity or all.
    QString alteracoes = QStringLiteral(
        "SELECT SUM(P.VALOR) FROM RECALP P JOIN RECDIS Q ON Q.FICHA = P.FICHA"
        " LEFT JOIN TABEMPRESA T ON T.EMPRESA = Q.EMPRESA"
        " WHERE EXTRACT(MONTH FROM P.DTLAN) <= ? AND EXTRACT(YEAR FROM P.DTLAN) = ?");
    // Placeholders: reference month, year, then the entity code when the remittance is not
    // consolidated.
    db::Params pa{ctx.mes.toInt(), ctx.ano.toInt()};
    if (!ctx.consolidada) {
        alteracoes += QStringLiteral(" AND COALESCE(T.CODAUDESP, 0) = ?");
        pa << ctx.CODAUDESP;
    }
    // A single total for the whole file: the same amount is added to every row's budget in column
    // 12.
    const Amount alterado = db::scalar(ctx.reader(), alteracoes, pa).toAmountOrZero();

    QString entidade = ctx.consolidada ? entidadeDaRemessa(ctx) : QString();
    // Falls back to the first row's entity when the remittance entity is blank or the remittance
    // is not consolidated. Retorna then formats it to width 4.
    if (entidade.trimmed().isEmpty() && !rows.isEmpty()) entidade = rows.first()[0].toString();
    entidade = Retorna(N, entidade, 4);

    // Indexed by level minus one; the level comes from the union, so it is 1 to 8. Revenue lengths
    // are one longer than prefixLength because the host code keeps the leading 4; for example, a
    // level 1 revenue compares 2 characters.
    static const int lengthsRevenue[] = {2, 3, 4, 5, 7, 9, 11, 13};
    static const int lengthsDeduction[] = {1, 2, 3, 4, 5, 7, 9, 11};
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const QString balco = columnText(s[1]);
        const bool sintetica = columnText(s[3]) == u"S";
        const int nivel = int(s[8].toInt());
        const int len = (balco.startsWith(u'9') ? lengthsDeduction : lengthsRevenue)[nivel - 1];
        Amount realizado;
        for (const Arrecadado& a : arrecadado) {
            // Matches collections whose host account shares the first len characters with this
            // row's account, the way a LIKE prefix would.
            if (a.balco.left(len) != balco.left(len)) continue;
            // Collections from fichas without a company have entity 0, so they only match when the
            // selected entity code is 0.
            if (!ctx.consolidada && a.entidade != ctx.CODAUDESP) continue;
            // Analytic rows also need all four sources to be equal. A null source on either side
            // matches nothing, and synthetic rows take every source.
            if (!sintetica && !std::ranges::all_of(std::views::iota(0, 4), [&](int i) {
                    return sqlEqual(a.fontes[i], s[4 + i]);
                }))
                continue;
            realizado += a.valor;
        }
        // The budget sum is in column 9; null becomes zero.
        const Amount orcado = s[9].toAmountOrZero();

        const qsizetype o = out.appendRow();
        out.setValue(o, 0, entidade);
        out.setValue(o, 1, dia);
        out.setValue(o, 2, codigoReceitaSigap(balco));
        out.setValue(o, 3, Retorna(N, QString::number(ctx.orgaoReceita), 2));
        out.setValue(o, 4, Retorna(N, QString::number(ctx.unidadeReceita), 2));
        out.setValue(o, 5, LimpaTexto(u'N', orcado.toString(2)));
        out.setValue(o, 6, LimpaTexto(u'N', realizado.toString(2)));
        // The fund source code is written only when all four source columns are filled; otherwise
        // column 7 stays unset.
        if (std::ranges::all_of(std::views::iota(0, 4), [&](int i) { return filled(s[4 + i]); })) {
            // A numeric value is zero-padded to two digits, so "7" becomes "07" while "123" stays
            // as it is. A non-numeric value is only trimmed.
            const auto doisDigitos = [](const Value& v) {
                bool ok = false;
                const int n = v.toString().trimmed().toInt(&ok);
                return ok ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))
                          : v.toString().trimmed();
            };
            out.setValue(o, 7,
                         s[4].toString().trimmed() + s[5].toString().trimmed() + doisDigitos(s[6]) +
                             doisDigitos(s[7]));
        }
        out.setValue(o, 8, LimpaTexto(u'C', s[2].toString().left(255)));
        out.setValue(o, 9, LimpaTexto(u'C', columnText(s[3])));
        // The level is written as two digits, so level 3 becomes "03".
        out.setValue(o, 10, LimpaTexto(u'I', QStringLiteral("%1").arg(nivel, 2, 10, QChar(u'0'))));
        out.setValue(o, 11, caracteristicaPeculiar(caracteristica(balco)));
        // The updated budget adds the file-wide forecast change total to this row's budget.
        out.setValue(o, 12, LimpaTexto(u'V', (orcado + alterado).toString(2)));
        if (!ctx.rowDone()) return;
    }
    out.sortBy({QStringLiteral("BRECONTARECEITA")});
    ctx.writeFile(arq, f->layout.root, out);
}

// The two totals are computed over every DESALD row of the decree except IE 8, without the month
// filter of the outer query. The law number and date come from the decree for IE up to 5, and from
// PARAMORC otherwise.
void Decreto(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "DECRETO.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    // One row per decree and distinct kind of credit and origin, each with
    // the decree's totals.
    db::Query q(
        ctx.reader(),
        QStringLiteral(
            "SELECT DISTINCT B.EMPRESA, C.CODAUDESP,"
            " CASE WHEN A.IE <= 5 THEN SUBSTRING(DE.LEI FROM 1 FOR 10)"
            " ELSE SUBSTRING(PA.LEI FROM 1 FOR 10) END AS DECNUMEROLEI,"
            " CASE WHEN A.IE <= 5 THEN DE.DTLEI ELSE PA.DTLEI END AS DECDATALEI,"
            " DE.DECRETO, DE.DTLAN,"
            " (SELECT COALESCE(SUM(X.VALOR), 0) FROM DESALD X WHERE X.DECRETO = DE.DECRETO"
            " AND X.IE <> 8 AND X.VALOR > 0) AS DECVALORCREDITOADICIONAL,"
            " (SELECT COALESCE(SUM(X.VALOR), 0) FROM DESALD X WHERE X.DECRETO = DE.DECRETO"
            " AND X.IE <> 8 AND X.VALOR < 0) AS DECVALORREDUCAODOTACAO,"
            " CASE WHEN B.DOTAC = 0 OR B.ESPECIAL = 'OR' THEN '1'"
            " WHEN B.DOTAC <> 0 AND B.ESPECIAL = 'ES' THEN '2'"
            " WHEN B.DOTAC <> 0 AND B.ESPECIAL = 'EX' THEN '3' ELSE '1' END,"
            " CASE WHEN A.IE IN (3, 5) THEN '1' WHEN A.IE = 2 THEN '2' WHEN A.IE = 4 THEN '3'"
            " WHEN A.IE = 1 OR A.IE > 5 THEN '5' END,"
            " SUBSTRING(DE.HISTORICO FROM 1 FOR 255)"
            " FROM CADDECRETO DE CROSS JOIN PARAMORC PA"
            " JOIN DESALD A ON A.DECRETO = DE.DECRETO"
            " JOIN DESDIS B ON B.FICHA = A.FICHA"
            " JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
            " WHERE EXTRACT(MONTH FROM A.DTLAN) <= ? AND EXTRACT(YEAR FROM A.DTLAN) = ?"
            " ORDER BY 1, 5, 9, 10, 3, 4"));
    // Movements are kept from January up to the reference month of the exercise year.
    q.open({ctx.mes.toInt(), ctx.ano.toInt()});
    QList<QList<Value>> rows;
    while (q.next()) {
        const QList<Value>& s = q.row();
        // Rows of other entities are dropped here rather than in SQL, according to daEntidade.
        if (!daEntidade(ctx, s[1])) continue;
        // Skips decrees whose additional credit and reduction are both zero.
        if (s[6].toAmountOrZero().units() == 0 && s[7].toAmountOrZero().units() == 0) continue;
        rows.append(s);
    }

    const QDate fim = mesAnoMovimento(ctx);
    const QString dotacao =
        QStringLiteral("MÓDULO CONTAS - MENU DESPESA - MANUTENCAO DE DOTACAO - SUPLEMENTACAO ");
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const qint64 linha = r + 1;
        const qsizetype o = out.appendRow();
        entidadeDaLinha(ctx, out, o, arq, s[1], kParametrosEntidade, linha);
        out.setValue(o, 1, fim);
        // A missing law number or date leaves the column unset and logs an error with the 1-based
        // output row.
        if (!filled(s[2]))
            ctx.Log(arq, QStringLiteral("CAMPO NUMERO DA LEI NAO PODE SER VAZIO"), dotacao, linha);
        else
            out.setValue(o, 2, LimpaTexto(u'C', s[2].toString()));
        if (s[3].isNull())
            ctx.Log(arq, QStringLiteral("CAMPO DATA DA LEI NAO PODE SER VAZIO"), dotacao, linha);
        else
            out.setValue(o, 3, s[3]);
        out.setValue(o, 4, LimpaTexto(u'C', s[4].toString()));
        out.setValue(o, 5, s[5]);
        out.setValue(o, 6, valor(s[6]));
        // The reduction total is negative, so the formatted value has its minus sign removed; for
        // example, a sum of -1500 is written without the sign.
        out.setValue(o, 7, valor(s[7]).remove(u'-'));
        out.setValue(o, 8, LimpaTexto(u'I', s[8].toString()));
        out.setValue(o, 9, LimpaTexto(u'I', s[9].toString()));
        out.setValue(o, 10, LimpaTexto(u'C', s[10].toString()));
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(arq, f->layout.root, out);
}

// Before December the file is written with no rows. In December the query covers months up to 12
// of the year, which is the whole exercise.
void Extra(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "RECEITADESPESAEXTRAORCAMENTARIA.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    // The movements go only with the December export; other months' files
    // are empty, without reading the journal.
    const int mes = ctx.mes == u"12" ? 12 : 0;
    // Params are built in placeholder order: month and year of the expense member, whatever inList
    // adds for the expense accounts, then month and year of the revenue member and the revenue
    // account list.
    const int ano = ctx.ano.toInt();
    QList<QList<Value>> rows;
    if (mes == 12) {
        // Only postings on the accounts of the extra-budget fichas count (and,
        // on the expense side, those on 295200000000000): the journal is read
        // through its index on the account, not whole.
        db::Params params{mes, ano};
        QList<Value> despesa = distinctValues(
            ctx,
            "SELECT DISTINCT BALCO_TCE FROM DESDIS WHERE EXTRA = 'S' AND BALCO_TCE IS NOT NULL");
        // The fixed account is added to the expense list because the expense member also accepts
        // postings on it, even when it is not a ficha's account.
        despesa << QStringLiteral("295200000000000");
        // Called before the second month/year pair is appended, so the values it adds fall between
        // the two pairs.
        const QString contasDespesa = inList(QStringLiteral("A.BALCO"), despesa, params);
        params << mes << ano;
        const QString contasReceita =
            inList(QStringLiteral("A.BALCO"),
                   distinctValues(ctx, "SELECT DISTINCT BALCO_TCE FROM RECDIS WHERE EXTRA = 'S'"
                                       " AND BALCO_TCE IS NOT NULL"),
                   params);
        // Values are credits minus debits per company, entity and account, excluding IE 33 and 34.
        // Expense rows are classified '01' when the ficha's own account starts with 3211 or 3212,
        // and '07' otherwise; revenue rows are always '07'.
        db::Query q(
            ctx.reader(),
            QStringLiteral(
                "SELECT C.EMPRESA, D.CODAUDESP AS RDECODIGOENTIDADE, A.BALCO AS RDECODIGOCONTA,"
                " SUM(A.CREDI) - SUM(A.DEBIT) AS RDEVALORMOVIMENTACAO, 'D' AS RDEIDENTIFICADOR,"
                " CASE WHEN SUBSTRING(C.BALCO FROM 1 FOR 4) IN ('3211', '3212') THEN '01'"
                " ELSE '07' END AS RDECLASSIFICACAO"
                " FROM CONDIA_TCE A JOIN DESPES B ON B.PKEMP = A.PKEMP"
                " JOIN DESDIS C ON C.FICHA = B.FICHA JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"
                " JOIN CONPLA_TCE E ON E.BALCO = A.BALCO"
                " WHERE EXTRACT(MONTH FROM A.DATAE) <= ? AND EXTRACT(YEAR FROM A.DATAE) = ?%1"
                " AND A.IE NOT IN (33, 34) AND C.EXTRA = 'S'"
                " AND (C.BALCO_TCE = A.BALCO OR A.BALCO = '295200000000000')"
                " GROUP BY C.EMPRESA, D.CODAUDESP, A.BALCO, C.BALCO"
                " UNION "
                "SELECT C.EMPRESA, D.CODAUDESP, A.BALCO, SUM(A.CREDI) - SUM(A.DEBIT), 'R', '07'"
                " FROM CONDIA_TCE A JOIN RECEIT B ON B.NLANC = A.RECEIT"
                " JOIN RECDIS C ON C.FICHA = B.FICHA JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"
                " WHERE EXTRACT(MONTH FROM A.DATAE) <= ? AND EXTRACT(YEAR FROM A.DATAE) = ?%2"
                " AND A.IE NOT IN (33, 34) AND C.EXTRA = 'S' AND C.BALCO_TCE = A.BALCO"
                " GROUP BY C.EMPRESA, D.CODAUDESP, A.BALCO"
                " ORDER BY 1, 5, 3, 6")
                .arg(contasDespesa, contasReceita));
        q.open(params);
        while (q.next()) {
            const QList<Value>& s = q.row();
            // Entity filtering happens after the query, according to daEntidade, as in Decreto.
            if (daEntidade(ctx, s[1])) rows.append(s);
        }
    }

    const QDate fim = mesAnoMovimento(ctx);
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const qint64 linha = r + 1;
        const qsizetype o = out.appendRow();
        entidadeDaLinha(ctx, out, o, arq, s[1], kParametrosEntidade, linha);
        out.setValue(o, 1, fim);
        if (!filled(s[2])) {
            ctx.Log(arq, QStringLiteral("CAMPO CÓDIGO DA CONTA NÃO PODE SER VAZIO"),
                    QStringLiteral("MÓDULO CONTAS"), linha);
            // A blank account is logged and written as 22 zeros, whereas filled accounts are
            // completed to 20.
            out.setValue(o, 2, QString(22, u'0'));
        } else {
            out.setValue(o, 2, CompletaZeros(LimpaTexto(u'I', s[2].toString()), 20));
        }
        out.setValue(o, 3, Retorna(N, QString::number(ctx.orgaoReceita), 2));
        out.setValue(o, 4, Retorna(N, QString::number(ctx.unidadeReceita), 2));
        // Unlike valor(), this amount is formatted without being rounded first.
        out.setValue(o, 5, FormataValor(s[3].toAmountOrZero()));
        out.setValue(o, 6, s[4]);
        out.setValue(o, 7, s[5]);
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(arq, f->layout.root, out);
}

} // namespace sigap
