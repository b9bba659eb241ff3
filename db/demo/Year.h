#pragma once

#include "db/demo/Creditors.h"
#include "db/demo/Exercise.h"
#include "db/demo/Random.h"

#include <QHash>

// Building one exercise: the steps share this context and run in a fixed
// order (revenue, expense, budget, restos, treasury), each drawing from the
// same random stream, so that a seed always gives the same year.
namespace sigap::demo {

struct YearOptions {
    int year = 0;
    int scale = 1;
    int volumePercent = 100; // movements relative to the scale
    int moneyPercent = 100;  // amounts relative to the scale
};

class YearBuilder {
public:
    YearBuilder(const Catalog& catalog, const QList<Creditor>& creditors, Random& random,
                const YearOptions& options);

    const Catalog& catalog;
    const QList<Creditor>& creditors;
    Random& random;
    const YearOptions options;
    Exercise ex;

    int year() const { return options.year; }
    // Reais of the catalog for one scale unit, as centavos of this year.
    Cents money(qint64 reais) const;
    // Occurrences at a rate in hundredths per scale unit, at this year's volume.
    int count(qint64 rateHundredths);
    QDate date(int month, int firstDay, int lastDay);
    QDate endOfMonth(int month) const;
    QDate endOfYear() const { return QDate(options.year, 12, 31); }
    int creditor(Role role);
    int entityCreditor(int entity) const;
    QString process();
    QString documentNumber();

    // Money each entity expects from each source this year, by the forecasts:
    // the ceiling of what its appropriations plan to spend.
    Cents plannedInflow(int entity, const QString& source) const;
    Cents duodecimo() const; // the chamber's yearly share

private:
    QHash<int, QList<int>> byRole_;
    int processes_ = 0;
    int documents_ = 0;
};

// The day the agreement of the year is signed: its revenue forecast and the
// special credit of its works start then.
QDate agreementDate(int year);

// The budget law of the year (LOA) authorising supplementary credits.
QString budgetLaw(int year);
QDate budgetLawDate(int year);

// The steps, in the order they run.
void buildRevenue(YearBuilder& y);
void buildExpense(YearBuilder& y);
void buildBudget(YearBuilder& y);
void carryRestos(YearBuilder& y, const Exercise& previous);
void buildTreasury(YearBuilder& y);

// Builds a year; previous, when given, is the year before, whose unpaid
// commitments become this year's restos a pagar.
Exercise buildExercise(const Catalog& catalog, const QList<Creditor>& creditors, quint64 seed,
                       const YearOptions& options, const Exercise* previous);

// Splits total into parts proportional to weights; the last part takes the rest.
QList<Cents> split(Cents total, const QList<qint64>& weights);

} // namespace sigap::demo
