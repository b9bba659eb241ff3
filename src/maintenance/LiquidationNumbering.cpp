/*
 * Finds restos a pagar whose liquidations repeat a number within one commitment, proposes
 * consecutive numbers and writes them. calcula() reads the duplicated combinations, folds them
 * into Grupo entries (one per commitment) and loads each group's VIEWLIQ movements in a fixed
 * order. propoe() fills novoNumero from that order. confirma() validates the proposal, asks the
 * backup questions, then rewrites every group in a single transaction. Annulments follow their
 * liquidation's new number, and a row changed by someone else, or a number still repeated, rolls
 * everything back.
 */
#include "maintenance/LiquidationNumbering.h"

#include "data/DataModule.h"
#include "data/Error.h"

#include <QHash>
#include <QSet>

namespace sigap::params::liquidacao {

// Groups by the six selected columns, NUMSUB included, and counts the VIEWLIQ rows. HAVING keeps
// only the combinations seen more than once, that is, numbers repeated within a commitment,
// ordered by year and then commitment number.
const char* const kEmpenhosDuplicados =
    "SELECT A.NEMPG, EXTRACT(YEAR FROM A.DATAE) AS ANO_RESTO, A.CODIF, A.DATAE, B.EMPRESA, "
    "C.NUMSUB, COUNT(*) AS QUANTOS FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER "
    "JOIN VIEWLIQ C ON C.PKEMP = A.PKEMP WHERE B.BALCO LIKE '3211%' GROUP BY 1,2,3,4,5,6 HAVING "
    "COUNT(*) > 1 ORDER BY 2,1";

namespace {

// The movements of one commitment group. Only restos fichas: the numbers of
// the year's own commitments are not the check's business.
const QString kDoGrupo = QStringLiteral(
    " FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = "
    "B.FICHA WHERE B.NEMPG = ? AND EXTRACT(YEAR FROM B.DATAE) IS NOT DISTINCT FROM ? AND B.CODIF "
    "IS NOT DISTINCT "
    "FROM ? AND B.DATAE IS NOT DISTINCT FROM ? AND C.EMPRESA = ? AND C.BALCO LIKE '3211%'");

// The order follows the five placeholders of kDoGrupo. An anoResto of 0 becomes a null Value, so
// the IS NOT DISTINCT FROM test on the year matches undated commitments.
db::Params grupoParams(const Grupo& g) {
    return {g.nempg, g.anoResto ? Value(g.anoResto) : Value(), g.codif, g.datae, g.empresa};
}

// Two duplicate rows belong to one group when all five commitment fields match. NUMSUB is not
// compared, so every repeated number of one commitment shares a group.
bool mesmoGrupo(const Grupo& a, const Grupo& b) {
    return a.nempg == b.nempg && a.anoResto == b.anoResto && a.codif == b.codif &&
           a.datae == b.datae && a.empresa == b.empresa;
}

QString nomeDoGrupo(const Grupo& g) {
    // For example, nempg 15, anoResto 0 and empresa 2 give "15/0 - Entidade: 2".
    return QStringLiteral("%1/%2 - Entidade: %3").arg(g.nempg).arg(g.anoResto).arg(g.empresa);
}

void leMovimentos(db::Transaction& tr, int grupo, const Grupo& g, QList<Liquidacao>& out) {
    db::Query q(tr, QStringLiteral("SELECT A.RDB$DB_KEY, A.PKEMP, A.NUMSUB, A.NUMSUBA, A.DATAE, "
                                   "A.DTLIQ, A.VADEM") +
                        kDoGrupo +
                        QStringLiteral(" ORDER BY A.DATAE, A.NUMSUB, A.PKEMP, A.RDB$DB_KEY"));
    // Columns are read by position, in the order of the select above. A null date becomes an
    // invalid QDate and a null amount becomes zero.
    q.open(grupoParams(g));
    while (q.next()) {
        Liquidacao l;
        l.grupo = grupo;
        l.chave = q.value(0).toBinary();
        l.pkemp = q.value(1).toInt();
        l.numsub = q.value(2);
        l.numsuba = q.value(3);
        l.datae = q.value(4).toDateOrNull();
        l.dtliq = q.value(5).toDateOrNull();
        l.vadem = q.value(6).toAmountOrZero();
        out.append(l);
    }
}

// The liquidation an annulment refers to by its old number: among the
// group's liquidations of that commitment and number, the last one dated on
// or before the annulment, or else the last one. -1 when there is none.
int anulada(const Lista& lista, const QList<int>& grupo, const Liquidacao& anulacao) {
    // `alvo` ends at the last candidate and `antes` at the last candidate dated no later than the
    // annulment; an invalid date on either side counts as "before".
    int alvo = -1, antes = -1;
    for (int i : grupo) {
        const Liquidacao& l = lista.liquidacoes[i];
        // Only positive movements of the same PKEMP whose old number equals the annulment's
        // NUMSUBA can be the annulled liquidation.
        if (l.vadem <= Amount() || l.pkemp != anulacao.pkemp || l.numsub != anulacao.numsuba)
            continue;
        alvo = i;
        if (!l.datae.isValid() || !anulacao.datae.isValid() || l.datae <= anulacao.datae) antes = i;
    }
    return antes >= 0 ? antes : alvo;
}

// The new numbers must tell every movement of a commitment apart.
QString problemaDaProposta(const Lista& lista) {
    // Returns the first problem found, scanning groups and their movements in list order; an empty
    // string means the proposal can be applied.
    for (int g = 0; g < lista.grupos.size(); ++g) {
        QSet<qint64> vistos;
        for (int i : lista.liquidacoesDoGrupo(g)) {
            const qint64 n = lista.liquidacoes[i].novoNumero;
            // A number below 1 includes the 0 that novoNumero holds before propoe() has run.
            if (n < 1)
                return QStringLiteral("Informe o novo número de todas as liquidações do empenho ") +
                       nomeDoGrupo(lista.grupos[g]) + u'.';
            if (vistos.contains(n))
                return QStringLiteral("O novo número %1 se repete nas liquidações do empenho ")
                           .arg(n) +
                       nomeDoGrupo(lista.grupos[g]) +
                       QStringLiteral(". Corrija antes de confirmar.");
            vistos.insert(n);
        }
    }
    return {};
}

// All lookups use the old numbers kept in `lista`, so an annulment finds its liquidation even
// after that liquidation's row has been renumbered in this transaction.
void corrigeGrupo(db::Transaction& tr, const Lista& lista, int g) {
    const QList<int> linhas = lista.liquidacoesDoGrupo(g);
    // Each row is found by its key (the view's rows have only the database's
    // own, which must be qualified) and by the values it was shown with: a
    // row changed or removed meanwhile refuses the whole correction.
    db::Query update(
        tr, QStringLiteral("UPDATE VIEWLIQ V SET V.NUMSUB = ?, V.NUMSUBA = ? WHERE "
                           "V.RDB$DB_KEY = ? AND V.PKEMP = ? AND V.NUMSUB IS NOT DISTINCT FROM ? "
                           "AND V.NUMSUBA IS NOT DISTINCT FROM ? AND V.DATAE IS NOT DISTINCT "
                           "FROM ? AND V.VADEM IS NOT DISTINCT FROM ?"));
    // Walks the group's movements from last to first.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it) {
        const Liquidacao& l = lista.liquidacoes[*it];
        Value numsuba = l.numsuba;
        // A negative amount marks an annulment. Its NUMSUBA is repointed to the new number of the
        // liquidation it annuls; without a match it keeps its old value.
        if (l.vadem < Amount() && !l.numsuba.isNull()) {
            const int alvo = anulada(lista, linhas, l);
            if (alvo >= 0) numsuba = lista.liquidacoes[alvo].novoNumero;
        }
        const Value numsub = l.novoNumero;
        // A row whose numbers would not change is not updated, so it cannot trip the count check
        // below.
        if (numsub == l.numsub && numsuba == l.numsuba) continue;
        const qint64 n = update.execute({numsub, numsuba, Value::binary(l.chave), l.pkemp, l.numsub,
                                         l.numsuba, l.datae, l.vadem});
        // A count other than one means the row's key or shown values no longer match. The thrown
        // Error reaches confirma(), which lets the transaction roll back.
        if (n != 1)
            throw Error(QStringLiteral("A liquidação %1 do empenho %2 foi alterada ou excluída "
                                       "por outro usuário.")
                            .arg(l.numsub.toString(), nomeDoGrupo(lista.grupos[g])));
    }
    // Rows the list did not show (added meanwhile) would still repeat a number.
    db::Query repetidos(tr, QStringLiteral("SELECT A.NUMSUB") + kDoGrupo +
                                QStringLiteral(" GROUP BY A.NUMSUB HAVING COUNT(*) > 1"));
    // Runs after every update in the group, inside the same transaction, so it sees the new
    // numbers together with any rows the list never held.
    repetidos.open(grupoParams(lista.grupos[g]));
    if (repetidos.next())
        throw Error(QStringLiteral("O empenho %1 ainda tem liquidações com o número %2.")
                        .arg(nomeDoGrupo(lista.grupos[g]), repetidos.value(0).toString()));
}

} // namespace

// Indexes come out in `liquidacoes` order, which within a group is the ORDER BY of leMovimentos(),
// since each group's rows were appended together.
QList<int> Lista::liquidacoesDoGrupo(int grupo) const {
    QList<int> out;
    for (int i = 0; i < liquidacoes.size(); ++i)
        if (liquidacoes[i].grupo == grupo) out << i;
    return out;
}

// Several Empenho rows (one per repeated number) share a group, so they return the same movements.
QList<int> Lista::liquidacoesDe(int empenho) const {
    return liquidacoesDoGrupo(empenhos[empenho].grupo);
}

Lista calcula(TDM& dm) {
    Lista lista;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QString::fromLatin1(kEmpenhosDuplicados));
    q.open();
    while (q.next()) {
        Grupo g;
        g.nempg = q.value(0).toInt();
        // A null year, from a commitment without DATAE, is stored as 0 and turned back into null
        // by grupoParams().
        g.anoResto = q.value(1).isNull() ? 0 : int(q.value(1).toInt());
        g.codif = q.value(2);
        g.datae = q.value(3).toDateTimeOrNull();
        g.empresa = q.value(4).toInt();
        int grupo = -1;
        // A linear search over the groups found so far. A new commitment is appended, and its
        // index becomes the Empenho's group.
        for (int i = 0; i < lista.grupos.size() && grupo < 0; ++i)
            if (mesmoGrupo(lista.grupos[i], g)) grupo = i;
        if (grupo < 0) {
            grupo = int(lista.grupos.size());
            lista.grupos.append(g);
        }
        lista.empenhos.append({grupo, q.value(5), q.value(6).toInt()});
    }
    // The duplicate query is closed before the per-group queries run on the same read-only
    // transaction.
    q.close();
    for (int g = 0; g < lista.grupos.size(); ++g)
        leMovimentos(tr, g, lista.grupos[g], lista.liquidacoes);
    tr.commit();
    return lista;
}

void propoe(Lista& lista) {
    for (int g = 0; g < lista.grupos.size(); ++g) {
        // Example: old numbers 1, 1, 2 in one group become 1, 2, 3; a first movement with a null
        // number starts at 1.
        qint64 anterior = 0;
        bool primeiro = true;
        for (int i : lista.liquidacoesDoGrupo(g)) {
            Liquidacao& l = lista.liquidacoes[i];
            if (primeiro)
                l.novoNumero = l.numsub.isNull() ? 1 : l.numsub.toInt();
            else
                l.novoNumero = anterior + 1;
            anterior = l.novoNumero;
            primeiro = false;
        }
    }
}

Resultado confirma(TDM& dm, const Lista& lista, UserPort& port) {
    const QString atencao = QStringLiteral("Atenção");
    // A proposal that cannot be applied is refused before the backup questions.
    if (const QString problema = problemaDaProposta(lista); !problema.isEmpty()) {
        port.message(atencao, problema, UserPort::Icon::Warning);
        return Resultado::Recusada;
    }
    // Either "No" ends the call with Desistiu, and nothing is shown or written.
    if (!port.ask(atencao, QStringLiteral("Antes de efetuar a Alteração é altamente necessário "
                                          "efetuar o Backup!!!\rDeseja continuar?")) ||
        !port.ask(atencao, QStringLiteral("Já efetuou o Backup?")))
        return Resultado::Desistiu;
    try {
        db::Transaction tr = dm.startTransaction();
        // All groups share one transaction, so one bad group undoes the groups already rewritten.
        for (int g = 0; g < lista.grupos.size(); ++g)
            corrigeGrupo(tr, lista, g);
        tr.commit();
    } catch (const Error& e) {
        // Nothing was committed: the transaction rolled back on leaving the block.
        port.message(QString(), QStringLiteral("Erro ao efetuar a Correção!!!\r\r") + e.message(),
                     UserPort::Icon::Error);
        return Resultado::Falhou;
    }
    port.message(QString(), QStringLiteral("Correção efetuada com sucesso!!!"),
                 UserPort::Icon::Information);
    return Resultado::Corrigida;
}

} // namespace sigap::params::liquidacao
