#include "balance/TrialBalance.h"

#include "balance/BalanceView.h"
#include "balance/ChartRollup.h"
#include "balance/Entities.h"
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

// What one scan of the journal gives: the opening and movement totals per
// posted account and entity, rolled up through the chart, and (when the scan
// read the whole journal) whether it posts to accounts the chart misses or
// marks synthetic.
struct Scan {
    Totals opening, movement;
    bool missingPosted = false;
    bool syntheticPosted = false;
};

// One grouped scan of the journal for both parts of the period: each sum
// counts only the postings of its part, so a group with no posting in a part
// has a null sum there and adds no row to it, as a scan of that part alone.
// `wholeJournal` reads every date and entity (the entity scope moves into the
// sums) so that the checks of a recalculation need no scan of their own.
Scan scan(db::Transaction& tr, const ChartRollup& chart, BalanceType type, const QString& entity,
          const Period& p, bool wholeJournal) {
    const bool consolidated = type == BalanceType::Consolidado;
    QString scope;
    db::Params scopeParams;
    if (type == BalanceType::Isolado) {
        scope = QStringLiteral("UG = ?");
        scopeParams << entity;
    } else if (type == BalanceType::Conjunto) {
        // Entity 0 is the consolidated set: never a joint balance's row.
        scope = QStringLiteral("UG <> 0");
    }
    const QString inScope =
        wholeJournal && !scope.isEmpty() ? scope + QStringLiteral(" AND ") : QString();
    db::Params params;
    const auto part = [&](const QString& dates, const QString& entries,
                          const db::Params& dateParams, const char* column) {
        params << (inScope.isEmpty() ? db::Params() : scopeParams) << dateParams;
        return QStringLiteral("SUM(CASE WHEN %1%2 AND %3 THEN COALESCE(%4, 0) END)")
            .arg(inScope, dates, entries, QLatin1String(column));
    };
    const QString opening = QStringLiteral("DATAE < ?"),
                  movement = QStringLiteral("DATAE BETWEEN ? AND ?");
    QStringList sums;
    sums << part(opening, p.openingEntries, {p.openingBefore}, "DEBIT")
         << part(opening, p.openingEntries, {p.openingBefore}, "CREDI")
         << part(movement, p.movementEntries, {p.from, p.to}, "DEBIT")
         << part(movement, p.movementEntries, {p.from, p.to}, "CREDI");
    QString where;
    if (!wholeJournal) {
        // Every posting of both parts is dated up to the period's last day.
        where = QStringLiteral(" WHERE ") +
                (scope.isEmpty() ? QString() : scope + QStringLiteral(" AND ")) +
                QStringLiteral("DATAE <= ?");
        params << scopeParams << p.to;
    }
    const QString sql =
        QStringLiteral("SELECT BALCO, %1 %2 FROM CONDIA_TCE%3 GROUP BY BALCO%4")
            .arg(consolidated ? QString() : QStringLiteral("UG,"), sums.join(QStringLiteral(", ")),
                 where, consolidated ? QString() : QStringLiteral(", UG"));

    Scan result;
    db::Query q(tr, sql);
    q.open(params);
    const int sumAt = consolidated ? 1 : 2;
    while (q.next()) {
        const db::Value& account = q.value(0);
        if (wholeJournal) {
            result.missingPosted = result.missingPosted || !chart.has(account);
            result.syntheticPosted = result.syntheticPosted || chart.synthetic(account);
        }
        const QString balco = account.toString();
        const qint64 ug = consolidated ? 0 : q.value(1).toInt();
        for (int part = 0; part < 2; ++part) {
            const db::Value& debit = q.value(sumAt + 2 * part);
            const db::Value& credit = q.value(sumAt + 2 * part + 1);
            if (debit.isNull()) continue; // no posting of this part
            Sums sums;
            try {
                sums = {debit.toAmountOrZero(), credit.toAmountOrZero()};
            } catch (const Error&) {
                throw overflow(QStringLiteral("a soma dos lançamentos da conta %1 (entidade %2)")
                                   .arg(balco.trimmed(), QString::number(ug)),
                               balco.trimmed());
            }
            chart.add(part == 0 ? result.opening : result.movement, balco, ug, sums);
        }
    }
    return result;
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

// Asks for the lines of the postings on accounts missing from the chart; any
// refuses the recalculation.
bool refuseUnknown(JournalChecks& checks) {
    checks.unknown = checks.unknownAccounts();
    return !checks.unknown.isEmpty();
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
                               const QString& entity, JournalChecks* checks) {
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
    // With the checks, the unknown accounts' lines come before any other
    // refusal of the calculation.
    const auto unknownAccounts = [] {
        BalanceResult r;
        r.outcome = Outcome::UnknownAccounts;
        return r;
    };
    const auto refused = [&](Outcome outcome, const QString& title, const QString& text) {
        if (checks && refuseUnknown(*checks)) return unknownAccounts();
        return refuse(port, outcome, title, text);
    };
    if (unprepared >= 1)
        return refused(Outcome::ChartNotPrepared, kPlanoDesatualizadoTitle, kPlanoDesatualizado);

    // The isolated balance is stored under the entity's code: a code that is
    // no entity would replace another scope's rows (UG 0 is the consolidated).
    if (type == BalanceType::Isolado &&
        (!isEntityCode(entity) ||
         db::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = ?"),
                    {entity.trimmed()})
                 .toInt() == 0))
        return refuse(port, Outcome::UnknownEntity, attention, entidadeInexistente(entity));

    Period period;
    if (month <= 12) {
        try {
            period = ordinaryPeriod(month, exerciseYear(tr));
        } catch (const Error&) {
            if (checks && refuseUnknown(*checks)) return unknownAccounts();
            throw;
        }
    } else {
        const std::optional<QDate> closing = closingDate(tr);
        if (!closing) {
            if (month == kMesEncerramento)
                return refused(Outcome::NoClosing, attention, kSemEncerramento);
            return refused(Outcome::NoFinalisation, attention, kSemFinalizacao);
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
    port.progress(1, 3);
    const Scan found = scan(tr, chart, type, entity, period, checks != nullptr);
    if (checks) {
        checks->syntheticPosted = found.syntheticPosted;
        if (found.missingPosted && refuseUnknown(*checks)) return unknownAccounts();
    }
    port.progress(2, 3);
    if (port.stopRequested()) return stopped();
    const std::vector<Row> rows = balanceRows(chart, found.opening, found.movement);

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
                               const QString& entity, JournalChecks* checks) {
    // Rolled back on every way out but the final commit.
    db::Transaction tr = dm.startTransaction();
    BalanceResult result = calculaBalancete(tr, port, month, type, entity, checks);
    if (!result.stored()) return result;
    tr.commit();
    port.progress(3, 3);
    return result;
}

} // namespace sigap::balance
