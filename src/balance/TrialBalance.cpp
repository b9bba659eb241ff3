#include "balance/TrialBalance.h"

#include "balance/ChartRollup.h"
#include "data/DataModule.h"
#include "data/Firebird.h"

#include <QDate>
#include <algorithm>
#include <optional>
#include <vector>

namespace sigap::balance {
namespace {

using Totals = ChartRollup::Totals;

// Which postings make the opening balance and which the movement of a period.
struct Period {
    QDate openingBefore; // opening: postings dated before this day
    QDate from, to;      // movement: postings dated from .. to
    QString openingEntries;
    QString movementEntries;
};

const QString kOrdinary = QStringLiteral("IE < 32");

// The date of the finalisation posting closes the exercise. The earliest one,
// so that several finalisation postings give the same period every time.
std::optional<QDate> closingDate(db::Transaction& tr) {
    const db::Value d =
        db::scalar(tr, QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE = 34"));
    if (d.isNull()) return std::nullopt;
    return d.toDate();
}

Period ordinaryPeriod(int month, int year) {
    Period p;
    p.openingEntries = p.movementEntries = kOrdinary;
    if (month == kMesAbertura) {
        p.openingBefore = p.from = p.to = QDate(year, 1, 1);
        return p;
    }
    const QDate first(year, month, 1);
    // January's opening postings are dated 1 January: they open the month.
    p.openingBefore = p.from = month == 1 ? first.addDays(1) : first;
    p.to = QDate(year, month, first.daysInMonth());
    return p;
}

Period closingPeriod(int month, QDate closing) {
    Period p;
    p.openingBefore = closing.addDays(1);
    p.from = p.to = closing;
    if (month == kMesEncerramento) {
        p.openingEntries = kOrdinary;
        p.movementEntries = QStringLiteral("IE >= 32 AND IE <= 33");
    } else {
        p.openingEntries = QStringLiteral("IE <= 33");
        p.movementEntries = QStringLiteral("IE = 34");
    }
    return p;
}

Error overflow(const QString& what, const QString& balco) {
    return Error(QStringLiteral("Estouro numérico no balancete: %1 passa do maior valor que o "
                                "balancete guarda.\rVerifique os valores lançados na conta %2 no "
                                "diário (CONDIA_TCE).")
                     .arg(what, balco));
}

// One grouped scan of the journal: totals per posted account and entity,
// rolled up through the chart. `dates` holds "?" for the dates given.
Totals scan(db::Transaction& tr, const ChartRollup& chart, BalanceType type, const QString& entity,
            const QString& dates, const QString& entries, const db::Params& dateParams) {
    const bool consolidated = type == BalanceType::Consolidado;
    QString where;
    db::Params params;
    if (type == BalanceType::Isolado) {
        where = QStringLiteral("UG = ? AND ");
        params << entity;
    } else if (type == BalanceType::Conjunto) {
        // Entity 0 is the consolidated set: never a joint balance's row.
        where = QStringLiteral("UG <> 0 AND ");
    }
    params << dateParams;
    const QString sql =
        QStringLiteral("SELECT BALCO, %1 SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE WHERE %2%3 AND %4 "
                       "GROUP BY BALCO%5")
            .arg(consolidated ? QString() : QStringLiteral("UG,"), where, dates, entries,
                 consolidated ? QString() : QStringLiteral(", UG"));

    Totals totals;
    db::Query q(tr, sql);
    q.open(params);
    const int sumAt = consolidated ? 1 : 2;
    while (q.next()) {
        const QString balco = q.value(0).toString();
        const qint64 ug = consolidated ? 0 : q.value(1).toInt();
        Sums sums;
        try {
            sums = {q.value(sumAt).toAmountOrZero(), q.value(sumAt + 1).toAmountOrZero()};
        } catch (const Error&) {
            throw overflow(QStringLiteral("a soma dos lançamentos da conta %1 (entidade %2)")
                               .arg(balco.trimmed(), QString::number(ug)),
                           balco.trimmed());
        }
        chart.add(totals, balco, ug, sums);
    }
    return totals;
}

struct Row {
    qint64 ug;
    QString balco;
    Amount saldoInicial, debit, credi, saldoFinal;
};

std::vector<Row> balanceRows(const ChartRollup& chart, const Totals& opening,
                             const Totals& movement) {
    std::vector<Row> rows;
    rows.reserve(size_t(opening.size() + movement.size()));
    const auto push = [&](quint64 key, Amount saldo, Sums m) {
        const qint64 ug = ChartRollup::ugOf(key);
        const QString& balco = chart.code(ChartRollup::codeOf(key));
        try {
            rows.push_back({ug, balco, saldo, m.debit, m.credit, saldo + m.debit - m.credit});
        } catch (const Error&) {
            throw overflow(QStringLiteral("o saldo final da conta %1 (entidade %2)")
                               .arg(balco, QString::number(ug)),
                           balco);
        }
    };
    for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
        Amount saldo;
        try {
            saldo = it->debit - it->credit;
        } catch (const Error&) {
            const QString& balco = chart.code(ChartRollup::codeOf(it.key()));
            throw overflow(QStringLiteral("o saldo inicial da conta %1 (entidade %2)")
                               .arg(balco, QString::number(ChartRollup::ugOf(it.key()))),
                           balco);
        }
        push(it.key(), saldo, movement.value(it.key()));
    }
    for (auto it = movement.cbegin(); it != movement.cend(); ++it)
        if (!opening.contains(it.key())) push(it.key(), Amount(), *it);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.ug != b.ug ? a.ug < b.ug : a.balco < b.balco;
    });
    return rows;
}

// Rows written between two looks at the stop flag.
constexpr qsizetype kStopCheckEveryRows = 256;

BalanceResult refuse(UserPort& port, BalanceResult::Outcome outcome, const QString& title,
                     const QString& text) {
    port.message(title, text, UserPort::Icon::Warning);
    BalanceResult r;
    r.outcome = outcome;
    r.title = title;
    r.message = text;
    return r;
}

} // namespace

int exerciseYear(db::Transaction& tr) {
    const QString mexer = db::scalar(tr, QStringLiteral("SELECT MEXER FROM CADCLI")).toString();
    bool ok = false;
    const int year = mexer.trimmed().toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        throw Error(QStringLiteral("Exercício inválido em CADCLI.MEXER: \"%1\"").arg(mexer));
    return year;
}

QString operacaoCancelada(const QString& databaseMessage) {
    return QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + databaseMessage +
           QStringLiteral("\r\rOperação Cancelada !!!");
}

BalanceResult calculaBalancete(db::Transaction& tr, UserPort& port, int month, BalanceType type,
                               const QString& entity) {
    if (month < kMesAbertura || month > kMesFinalizacao)
        throw Error(QStringLiteral("Período do balancete inválido: %1").arg(month));
    if (int(type) < 0 || int(type) > 2)
        throw Error(QStringLiteral("Tipo de balancete inválido: %1").arg(int(type)));
    using Outcome = BalanceResult::Outcome;
    const QString attention = QStringLiteral("Atenção");

    // Everything is computed before the stored rows are touched.
    const qint64 unprepared =
        db::scalar(tr, QStringLiteral("SELECT COUNT(BALCO) QUANTOS FROM CONPLA_TCE "
                                      "WHERE N1 IS NULL"))
            .toInt();
    if (unprepared >= 1)
        return refuse(port, Outcome::ChartNotPrepared, kPlanoDesatualizadoTitle,
                      kPlanoDesatualizado);

    Period period;
    if (month <= 12) {
        period = ordinaryPeriod(month, exerciseYear(tr));
    } else {
        const std::optional<QDate> closing = closingDate(tr);
        if (!closing) {
            if (month == kMesEncerramento)
                return refuse(port, Outcome::NoClosing, attention, kSemEncerramento);
            return refuse(port, Outcome::NoFinalisation, attention, kSemFinalizacao);
        }
        period = closingPeriod(month, *closing);
    }
    port.progress(0, 3);

    // Once rows are touched, a way out other than success undoes them in the
    // transaction, which may be the caller's and go on being used.
    bool touched = false;
    const auto undo = [&] {
        if (touched)
            db::Query(tr, QStringLiteral("ROLLBACK TO SAVEPOINT CALCULA_BALANCETE")).execute();
    };
    const auto stopped = [&] {
        undo();
        return refuse(port, Outcome::Stopped, attention, kCalculoInterrompido);
    };
    const ChartRollup chart(tr);
    if (port.stopRequested()) return stopped();
    const Totals opening = scan(tr, chart, type, entity, QStringLiteral("DATAE < ?"),
                                period.openingEntries, {period.openingBefore});
    port.progress(1, 3);
    if (port.stopRequested()) return stopped();
    const Totals movement = scan(tr, chart, type, entity, QStringLiteral("DATAE BETWEEN ? AND ?"),
                                 period.movementEntries, {period.from, period.to});
    port.progress(2, 3);
    if (port.stopRequested()) return stopped();
    const std::vector<Row> rows = balanceRows(chart, opening, movement);

    // Replace the period's rows of this scope; rows of period -1, of other
    // periods and (isolated type) of other entities stay.
    db::Params scope{month};
    QString deleteSql = QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND ");
    switch (type) {
    case BalanceType::Isolado:
        deleteSql += QStringLiteral("UG = ?");
        scope << entity;
        break;
    case BalanceType::Conjunto:
        deleteSql += QStringLiteral("UG <> 0");
        break;
    case BalanceType::Consolidado:
        deleteSql += QStringLiteral("UG = 0");
        break;
    }
    db::Query(tr, QStringLiteral("SAVEPOINT CALCULA_BALANCETE")).execute();
    touched = true;
    db::Query(tr, deleteSql).execute(scope);

    db::Query insert(tr,
                     QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, "
                                    "DEBIT, CREDI, SALDO_FINAL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    qsizetype written = 0;
    for (const Row& r : rows) {
        if (++written % kStopCheckEveryRows == 0 && port.stopRequested()) return stopped();
        try {
            insert.execute({month, r.ug, r.balco, r.saldoInicial, r.debit, r.credi, r.saldoFinal});
        } catch (const db::DbError& e) {
            undo();
            return refuse(port, Outcome::WriteRefused, attention, operacaoCancelada(e.message()));
        }
    }
    if (port.stopRequested()) return stopped();

    BalanceResult result;
    result.rows = qint64(rows.size());
    return result;
}

BalanceResult calculaBalancete(TDM& dm, UserPort& port, int month, BalanceType type,
                               const QString& entity) {
    // Rolled back on every way out but the final commit.
    db::Transaction tr = dm.startTransaction();
    BalanceResult result = calculaBalancete(tr, port, month, type, entity);
    if (!result.stored()) return result;
    tr.commit();
    port.progress(3, 3);
    return result;
}

} // namespace sigap::balance
