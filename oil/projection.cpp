#include "oil/projection.h"

#include <cmath>
#include <limits>
#include <string>

#include "oil/single.h"
#include "oil/summary.h"

namespace {

constexpr std::array<std::string_view, 2> kTitles = {"Hyperbolic projection", "Exponential projection"};
// The screen heading: hyperbolic on the current screen, exponential on a
// cleared one, four lines down.
constexpr std::array<int, 2> kHeadingColumns = {28, 27};
constexpr std::array<int, 2> kHeadingLinesAbove = {0, 4};
constexpr int kLinesAfterHeading = 7;
constexpr std::array<int, 2> kLinesAfterColumnHeadings = {1, 2};
constexpr std::string_view kCountPrompt = "Number of projections ";

constexpr std::array<std::string_view, 4> kColumnHeadings = {"Month-Yr", "Bbls.", "Dollars", "Discounted"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kAnnualLabel = "Annual ";
constexpr std::string_view kAccruedLabel = "Accrued ";

constexpr std::string_view kCountRefusal = "The number of projections must be at most 16777216";
constexpr std::string_view kLimitNotReached = "The economic limit was not reached within 100 years (1200 months).";

// "The table stops here: month 13 is beyond single precision."
std::string beyondSingleLine(float month) {
  return "The table stops here: month " + std::to_string(static_cast<long long>(month)) +
         " is beyond single precision.";
}

constexpr double kLargestSingle = std::numeric_limits<float>::max();

bool withinSingle(double value) { return std::fabs(value) < kLargestSingle; }

// A cash flow below one dollar shows and counts as 0.
float atLeastOneDollar(float dollars) { return dollars < 1 ? 0.0f : dollars; }

float addedTo(float sum, float value) { return toSingle(static_cast<double>(sum) + value); }

// The cumulative sums, which hold the period sums, stay finite with the month.
bool sumsCanTake(const ProjectionState& p) {
  return withinSingle(static_cast<double>(p.cumBarrels) + p.monthBarrels) &&
         withinSingle(static_cast<double>(p.cumDollars) + p.monthDollars) &&
         withinSingle(static_cast<double>(p.cumDiscounted) + p.monthDiscounted);
}

std::string_view monthName(float monthIndex) {
  const int month = static_cast<int>(monthIndex);
  return kMonthNames[month < 0 ? 0 : (month > 11 ? 11 : month)];
}

// An empty line, then the label in zone 2 and the period's three sums; the
// period starts again.
void writePeriodLine(PrintStream& stream, ProjectionState& p, std::string_view label) {
  stream.emptyLine();
  stream.nextZone();
  stream.writeText(label);
  for (float sum : {p.periodBarrels, p.periodDollars, p.periodDiscounted}) {
    stream.nextZone();
    stream.writeNumber(wholeBelow(sum));
  }
  stream.endLine();
  p.periodBarrels = p.periodDollars = p.periodDiscounted = 0;
}

// A line of its own below the table, saying why it ended where it did.
void writeStopLine(PrintStream& stream, std::string_view text) {
  stream.emptyLine();
  stream.writeLine(text);
}

}  // namespace

std::string_view projectionTitle(DeclineCurve curve) { return forCurve(curve, kTitles); }

int screenHeadingColumn(DeclineCurve curve) { return forCurve(curve, kHeadingColumns); }

std::string_view projectionCountRefusal(float count) {
  if (count > kMostProjections) return kCountRefusal;
  return {};
}

float wholeBelow(float value) { return std::floor(value); }

void resetProjectionSums(ProjectionState& p) {
  p.periodBarrels = p.periodDollars = p.periodDiscounted = 0;
  p.cumBarrels = p.cumDollars = p.cumDiscounted = 0;
}

void startPass(BelkoRecords& records) {
  resetProjectionSums(records.projection);
  records.history.monthIndex = records.history.firstProjectedMonthIndex;
  records.history.yearNumber = records.history.firstProjectedYear;
}

void writeColumnHeadings(PrintStream& stream) {
  for (std::string_view heading : kColumnHeadings) {
    stream.nextZone();
    stream.writeText(heading);
  }
  stream.endLine();
}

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
      economics.monthlyExpense / std::pow(1.0 - economics.monthlyExpenseChange, j) * economics.workingInterest;
  const double price = economics.netPrice / std::pow(1.0 - economics.monthlyPriceChange, j);
  bool inRange = withinSingle(barrels) && withinSingle(expense) && withinSingle(price);
  p.monthBarrels = toSingle(barrels);
  p.monthExpense = toSingle(expense);
  p.currentNetPrice = toSingle(price);

  const double dollars = static_cast<double>(p.monthBarrels) * p.currentNetPrice - p.monthExpense;
  inRange = inRange && withinSingle(dollars);
  p.monthDollars = atLeastOneDollar(toSingle(dollars));

  const double discounted = p.monthDollars / std::pow(1.0 + economics.monthlyInterestRate, j);
  inRange = inRange && withinSingle(discounted);
  p.monthDiscounted = atLeastOneDollar(toSingle(discounted));
  return inRange;
}

// "Jan 90 " in zone 2, then the month's barrels, dollars and discounted
// dollars, each rounded down, in zones 3 to 5. The sums keep the unrounded
// values.
void writeMonthRow(PrintStream& stream, const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  stream.nextZone();
  stream.writeText(monthName(records.history.monthIndex));
  stream.writeNumber(records.history.yearNumber);
  for (float value : {p.monthBarrels, p.monthDollars, p.monthDiscounted}) {
    stream.nextZone();
    stream.writeNumber(wholeBelow(value));
  }
  stream.endLine();
}

void closeMonth(PrintStream& stream, BelkoRecords& records, bool isLastMonth) {
  ProjectionState& p = records.projection;
  ProductionHistory& history = records.history;
  history.monthIndex = addedTo(history.monthIndex, 1);
  p.periodDollars = addedTo(p.periodDollars, p.monthDollars);
  p.periodBarrels = addedTo(p.periodBarrels, p.monthBarrels);
  p.periodDiscounted = addedTo(p.periodDiscounted, p.monthDiscounted);
  if (isLastMonth && history.monthIndex < 12) writePeriodLine(stream, p, kAccruedLabel);
  if (history.monthIndex == 12) {
    writePeriodLine(stream, p, kAnnualLabel);
    stream.emptyLine();
    history.yearNumber = addedTo(history.yearNumber, 1);
    history.monthIndex = 0;
  }
  // Two-digit years go from 99 to 0; checked after every month, so a first
  // month of year 100 shows 100 and the next one 0.
  if (history.yearNumber == 100) history.yearNumber = 0;
  p.cumBarrels = addedTo(p.cumBarrels, p.monthBarrels);
  p.cumDiscounted = addedTo(p.cumDiscounted, p.monthDiscounted);
  p.cumDollars = addedTo(p.cumDollars, p.monthDollars);
}

void runMonthLoop(PrintStream& stream, BelkoRecords& records, DeclineCurve curve, StoppingRule rule) {
  ProjectionState& p = records.projection;
  const bool toTheLimit = rule == StoppingRule::EconomicLimit;
  const float lastMonth = toTheLimit ? kLimitMonths : p.projectionCount;
  // A single counts whole months exactly up to the largest count taken, and
  // the loop ends at the last month itself.
  for (float month = 1; month <= lastMonth; month = addedTo(month, 1)) {
    if (!projectMonth(records, curve, month, addedTo(records.history.pointCount, month)) || !sumsCanTake(p)) {
      // The table ends with the last month that could be shown: months have
      // been shown since the last period line unless this is the first one
      // or a December has just closed a year.
      if (month > 1 && records.history.monthIndex != 0) writePeriodLine(stream, p, kAccruedLabel);
      writeStopLine(stream, beyondSingleLine(month));
      return;
    }
    writeMonthRow(stream, records);
    const bool limitReached = toTheLimit && p.monthDollars == 0;
    const bool isLastMonth = limitReached || month == lastMonth;
    closeMonth(stream, records, isLastMonth);
    if (isLastMonth) {
      if (toTheLimit && !limitReached) writeStopLine(stream, kLimitNotReached);
      return;
    }
  }
}

DialogueState runProjection(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve) {
  PrintStream& screen = console.screen();
  if (curve == DeclineCurve::Exponential) console.clearConsole();
  screen.emptyLines(forCurve(curve, kHeadingLinesAbove));
  screen.tabTo(screenHeadingColumn(curve));
  screen.writeLine(projectionTitle(curve));
  screen.emptyLines(kLinesAfterHeading);
  records.projection.projectionCount = console.inputNumber(kCountPrompt, false, projectionCountRefusal);
  startPass(records);
  console.clearConsole();
  if (records.projection.projectionCount == 0) {
    return curve == DeclineCurve::Hyperbolic ? DialogueState::DataPointEntry : DialogueState::EconomicLimitMenu;
  }
  screen.emptyLine();
  writeColumnHeadings(screen);
  screen.emptyLines(forCurve(curve, kLinesAfterColumnHeadings));
  runMonthLoop(screen, records, curve, StoppingRule::Count);
  return finishProjection(console, records, printer, curve);
}
