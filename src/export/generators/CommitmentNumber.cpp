/*
 * Composes the commitment numbers the expense files key on, and names movements whose number is
 * missing. empNumero pads the year and host number around the entity part from
 * VERIFICA_NEMPG_PROPRIO. That part depends on the CADCLI option, read once per object, and on
 * each entity's TABEMPRESA row, cached per entity text. The remaining helpers log a missing
 * number, write a composed number plus its sequence, and build the movement's description.
 */
#include "export/generators/CommitmentNumber.h"

#include "export/files/Formatting.h"

namespace sigap {

CommitmentNumber::CommitmentNumber(db::Transaction& transaction) : transaction_(transaction) {}

QString CommitmentNumber::VERIFICA_NEMPG_PROPRIO(const QString& vENTIDADE) {
    // The option is read on the first call only; later calls reuse the cached answer.
    if (!concatena_) {
        const db::Value v =
            db::scalar(transaction_, QStringLiteral("SELECT CONCEMP_NEMPGSIGAP FROM CADCLI"));
        concatena_ = v.toString().trimmed() == u"S";
    }
    if (!*concatena_) return {};
    // One look-up per entity, not one per commitment.
    if (const auto it = entityParts_.constFind(vENTIDADE); it != entityParts_.constEnd())
        return *it;
    QString part;
    db::Query q(transaction_,
                QStringLiteral("SELECT NEMP, TIPO FROM TABEMPRESA WHERE EMPRESA = ?"));
    bool ok = false;
    // A key that is not an integer skips the query, so its part stays empty and is cached that
    // way.
    const qint64 key = vENTIDADE.trimmed().toLongLong(&ok);
    if (ok) {
        q.open({key});
        // No matching row also leaves the part empty; a match returns the entity text exactly as
        // passed, untrimmed.
        if (q.next() &&
            (q.value(0).toString().trimmed() == u"T" || q.value(1).toString().trimmed() == u"1"))
            part = vENTIDADE;
    }
    entityParts_.insert(vENTIDADE, part);
    return part;
}

QString CommitmentNumber::empNumero(qint64 anoResto, const QString& empresa,
                                    const db::Value& nempg) {
    if (nempg.toString().trimmed().isEmpty()) return {};
    // Worked example: anoResto 2011, part "2", nempg "7" gives "2011" + "2" + "000007". A number
    // longer than six digits keeps all its digits, since arg only pads.
    const qint64 numero = LimpaTexto(u'I', nempg.toString()).toLongLong();
    return QStringLiteral("%1").arg(anoResto, 4, 10, QLatin1Char('0')) +
           VERIFICA_NEMPG_PROPRIO(empresa) +
           QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

void semNumeroDeEmpenho(RunContext& ctx, const QString& arq, const QString& movimento,
                        qint64 linha) {
    ctx.Log(arq, QStringLiteral("NÚMERO DO EMPENHO NÃO PODE SER VAZIO"),
            QStringLiteral("MÓDULO CONTAS - MENU DESPESAS - EMPENHO (") + movimento + u')', linha);
}

void setNumero(RecordSet& out, qsizetype o, int field, const QString& empenho,
               const QString& sequence) {
    if (!empenho.isEmpty()) out.setValue(o, field, empenho + sequence);
}

QString movimentoDoEmpenho(const char* what, const db::Value& data, const QString& empresa) {
    // A movement without date as well is named without one.
    const QString dia = data.isNull() ? QString()
                                      : QStringLiteral(" DE ") +
                                            data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return QString::fromUtf8(what) + dia + QStringLiteral(" da Entidade nº ") + empresa;
}

} // namespace sigap
