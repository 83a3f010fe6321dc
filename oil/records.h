#pragma once

#include <array>
#include <string>
#include <vector>

// The records of one run. They live for the whole run and are never cleared:
// a field keeps its value until a prompt or a computation overwrites it.

namespace belko {

struct WellEconomics {
  std::string operatorName;
  std::string wellName;
  float oilPrice = 0;              // gross, dollars per barrel
  float monthlyPriceChange = 0;    // fraction per month: the typed annual change / 12
  float severanceTax = 0;          // fraction of the gross price
  float monthlyExpense = 0;        // operating expense, dollars per month
  float monthlyExpenseChange = 0;  // fraction per month: the typed annual change / 12
  float divisionOrderInterest = 0; // revenue interest, a fraction
  float workingInterest = 0;       // a fraction
  float annualInterestRate = 0;    // discount rate, a fraction per year, as typed
  // The two changes as typed, per year, for the well file.
  float annualPriceChange = 0;
  float annualExpenseChange = 0;
  // Derived at every showing of the main menu.
  float netPrice = 0;              // dollars per barrel to the revenue interest
  float monthlyInterestRate = 0;   // fraction per month
};

struct ProductionHistory {
  std::string firstMonthText;        // as typed, looked at only when a pass begins
  float firstYear = 0;               // two digits as a rule (90 for 1990), taken as typed
  float pointCount = 0;              // months of a pass, shut-in months included
  float shutInMonths = 0;            // months of the pass that produced nothing: not in the fits
  // The calendar cursor: 0 = January .. 11 = December, and the year in the
  // form of firstYear.
  float monthIndex = 0;
  float yearNumber = 0;
  // The month after the last production entry.
  float firstProjectedMonthIndex = 0;
  float firstProjectedYear = 0;
  // The production figures of the pass, barrels (0 for a shut-in month),
  // for the well file; kept only when one is written (keepBarrels), so that
  // a long history typed or read without --csv holds nothing per month.
  std::vector<float> barrels;
  bool keepBarrels = true;
};

// The two decline curves, fitted by least squares on logarithms:
//   hyperbolic (a power law)  Y = a * X^b       ln Y = ln a + b * ln X
//   exponential               Y = a * e^(b * X)  ln Y = ln a + b * X
// X is the month counted from the first production entry (1, 2, ...), Y the
// barrels of that month; a shut-in month is no point, and the months after
// it keep their numbers. The figures are not kept: each one is folded into
// the running sums as it is typed.
struct DeclineFit {
  float sumLnX = 0;
  float sumX = 0;
  float sumLnQ = 0;
  float sumLnXSquared = 0;
  float sumXSquared = 0;
  float sumLnXLnQ = 0;
  float sumXLnQ = 0;
  float hyperbolicExponent = 0;  // b of the power law
  float exponentialRate = 0;     // b of the exponential, per month; negative for a declining well
  float hyperbolicLnA = 0;
  float exponentialLnA = 0;
};

enum class DeclineCurve { Hyperbolic, Exponential };

// The entry of a table of the two curves, hyperbolic first.
template <typename T>
const T& forCurve(DeclineCurve curve, const std::array<T, 2>& table) {
  return table[curve == DeclineCurve::Hyperbolic ? 0 : 1];
}

// One month of a projection and the sums of the pass so far. Each pass
// starts its sums at 0; the month values are computed anew for every month.
struct ProjectionState {
  float projectionCount = 0;   // as typed; the printed report runs the same months again
  float monthNumber = 0;       // 1 for the first projected month
  float curveX = 0;            // the curve's month: the points had 1 .. pointCount
  float monthBarrels = 0;
  float monthExpense = 0;      // the working interest's share, dollars
  float currentNetPrice = 0;   // dollars per barrel, escalated to the month
  float monthDollars = 0;      // net cash flow; 0 when below one dollar
  float monthDiscounted = 0;   // to the start of the projection; 0 when below one dollar
  // Since the last "Annual " or "Accrued " line.
  float periodBarrels = 0;
  float periodDollars = 0;
  float periodDiscounted = 0;
  // The whole pass: its totals.
  float cumBarrels = 0;
  float cumDollars = 0;
  float cumDiscounted = 0;
};

// The sums of a period: since the last "Annual " or "Accrued " line.
struct PeriodSums {
  float barrels = 0;
  float dollars = 0;
  float discounted = 0;
};
enum class PeriodKind { None, Annual, Accrued };

// Where the dialogue is. Each state's function does its screen and returns
// the state that follows.
enum class DialogueState {
  TitleScreen,
  NoticeScreen,
  IdentificationEntry,
  EconomicEntry,
  DataPointEntry,
  ZeroEntryNotice,
  CurveFitting,
  MainMenu,
  HyperbolicProjection,
  ExponentialProjection,
  EconomicLimitMenu,
  ParameterMenu,
  ProgramEnd,
};

// Everything a run keeps, from start to exit.
struct BelkoRecords {
  WellEconomics economics;
  ProductionHistory history;
  DeclineFit fit;
  ProjectionState projection;
  float menuSelection = 0;
};

}  // namespace belko
