#include "oil/month_step.h"

#include <cmath>
#include <limits>

#include "oil/calendar.h"
#include "oil/single.h"

namespace belko {

namespace {

constexpr double kLargestSingle = std::numeric_limits<float>::max();

bool withinSingle(double value) { return std::fabs(value) < kLargestSingle; }

// A cash flow below one dollar shows and counts as 0.
float atLeastOneDollar(float dollars) { return dollars < 1 ? 0.0f : dollars; }

// base^j. A base of exactly 1 (no change from month to month, no interest)
// is 1 to every power, as pow itself gives: the common case is not worked
// out again every month.
double powerOf(double base, double j) { return base == 1.0 ? 1.0 : std::pow(base, j); }

}  // namespace

float wholeBelow(float value) { return std::floor(value); }

float addedTo(float sum, float value) { return toSingle(static_cast<double>(sum) + value); }

// Escalation divides by (1 - monthly change)^j and discounting by
// (1 + monthly rate)^j, j the month number: the first month is already
// escalated and discounted by one month. Each formula in double, stored as
// a single.
bool projectMonth(BelkoRecords& records, DeclineCurve curve, float monthNumber, float curveX) {
  ProjectionState& p = records.projection;
  const WellEconomics& economics = records.economics;
  const DeclineFit& fit = records.fit;
  p.monthNumber = monthNumber;
  p.curveX = curveX;
  const double j = monthNumber;
  const double x = curveX;

  const double barrels =
      curve == DeclineCurve::Hyperbolic
          ? std::exp(static_cast<double>(fit.hyperbolicLnA)) * std::pow(x, static_cast<double>(fit.hyperbolicExponent))
          : std::exp(static_cast<double>(fit.exponentialLnA)) * std::exp(static_cast<double>(fit.exponentialRate) * x);
  const double expense =
      economics.monthlyExpense / powerOf(1.0 - economics.monthlyExpenseChange, j) * economics.workingInterest;
  const double price = economics.netPrice / powerOf(1.0 - economics.monthlyPriceChange, j);
  bool inRange = withinSingle(barrels) && withinSingle(expense) && withinSingle(price);
  p.monthBarrels = toSingle(barrels);
  p.monthExpense = toSingle(expense);
  p.currentNetPrice = toSingle(price);

  const double dollars = static_cast<double>(p.monthBarrels) * p.currentNetPrice - p.monthExpense;
  inRange = inRange && withinSingle(dollars);
  p.monthDollars = atLeastOneDollar(toSingle(dollars));

  // No cash flow is none discounted: 0 over a divisor of at least 1 (a rate
  // of 0 or more, whatever its power) is 0, and a table that runs on past
  // the economic limit has many such months. A divisor below 1 may reach 0,
  // and 0/0 must end the table as ever.
  const double discountBase = 1.0 + economics.monthlyInterestRate;
  const double discountDivisor = p.monthDollars == 0 && discountBase >= 1.0 ? 1.0 : powerOf(discountBase, j);
  const double discounted = p.monthDollars / discountDivisor;
  inRange = inRange && withinSingle(discounted);
  p.monthDiscounted = atLeastOneDollar(toSingle(discounted));
  return inRange;
}

bool sumsCanTake(const ProjectionState& p) {
  return withinSingle(static_cast<double>(p.cumBarrels) + p.monthBarrels) &&
         withinSingle(static_cast<double>(p.cumDollars) + p.monthDollars) &&
         withinSingle(static_cast<double>(p.cumDiscounted) + p.monthDiscounted);
}

void resetProjectionSums(ProjectionState& p) {
  p.periodBarrels = p.periodDollars = p.periodDiscounted = 0;
  p.cumBarrels = p.cumDollars = p.cumDiscounted = 0;
}

PeriodSums takePeriod(ProjectionState& p) {
  const PeriodSums sums{p.periodBarrels, p.periodDollars, p.periodDiscounted};
  p.periodBarrels = p.periodDollars = p.periodDiscounted = 0;
  return sums;
}

MonthClose settleMonth(BelkoRecords& records, bool isLastMonth) {
  ProjectionState& p = records.projection;
  ProductionHistory& history = records.history;
  p.periodDollars = addedTo(p.periodDollars, p.monthDollars);
  p.periodBarrels = addedTo(p.periodBarrels, p.monthBarrels);
  p.periodDiscounted = addedTo(p.periodDiscounted, p.monthDiscounted);
  MonthClose close;
  if (stepMonth(history.monthIndex, history.yearNumber)) {
    close = {PeriodKind::Annual, takePeriod(p)};
  } else if (isLastMonth && history.monthIndex < 12) {
    close = {PeriodKind::Accrued, takePeriod(p)};
  }
  wrapTwoDigitYear(history.yearNumber);
  p.cumBarrels = addedTo(p.cumBarrels, p.monthBarrels);
  p.cumDiscounted = addedTo(p.cumDiscounted, p.monthDiscounted);
  p.cumDollars = addedTo(p.cumDollars, p.monthDollars);
  return close;
}

}  // namespace belko
