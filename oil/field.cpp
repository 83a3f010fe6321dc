/*
 * Computes a well from its answers and the deck instead of from the console, with the same
 * refusals as the dialogue. The months are folded into the fit, both curves are solved, and each
 * is projected to its economic limit. A fault ends the computation at once and goes back in the
 * outcome. The column names, the cells and the profile values are matched by position alone, so
 * makeFieldProgram, computeWell and profileChart must change together.
 */
#include "oil/field.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "oil/calendar.h"
#include "oil/csv.h"
#include "oil/decline_chart.h"
#include "oil/economics.h"
#include "oil/entry.h"
#include "oil/fit.h"
#include "oil/month_loop.h"
#include "oil/single.h"
#include "oil/typed_input.h"
#include "oil/waits.h"
#include "oil/well_file.h"
#include "program/field_values.h"
#include "platform/pictures/svg_chart.h"

namespace belko {

namespace {

namespace names = well_names;
using program::FieldCell;
using program::FieldValues;
using program::FieldOutcome;
using platform::WellAnswer;
using platform::WellAnswers;
using platform::WellFault;

// kCurves and kCurveNames are read with the same index, and their order is also the order of the
// curves in the cells and the profile.
constexpr std::array<DeclineCurve, 2> kCurves = {DeclineCurve::Hyperbolic, DeclineCurve::Exponential};
constexpr std::array<std::string_view, 2> kCurveNames = {"hyperbolic", "exponential"};

// A value the dialogue asks: its wait, its name in a well file, and where
// the typed number goes.
struct AskedValue {
  std::string_view wait;
  std::string_view name;
  float WellEconomics::*field;  // null: the first year
  // Null where any number that parses is taken.
  std::string_view (*refusal)(float);
};
// The values are looked up in this order, so it decides which missing or refused one is reported
// first. The first month and the point count are handled apart from the table.
const std::array<AskedValue, 9> kAskedValues = {{
    {waits::kFirstYear.name, names::kFirstYear, nullptr, nullptr},
    {waits::kOilPrice.name, names::kOilPrice, &WellEconomics::oilPrice, nullptr},
    {waits::kAnnualPriceChange.name, names::kPriceChange, &WellEconomics::annualPriceChange, annualChangeRefusal},
    {waits::kSeveranceTax.name, names::kSeveranceTax, &WellEconomics::severanceTax, nullptr},
    {waits::kOperatingExpense.name, names::kExpense, &WellEconomics::monthlyExpense, nullptr},
    {waits::kAnnualExpenseChange.name, names::kExpenseChange, &WellEconomics::annualExpenseChange,
     annualChangeRefusal},
    {waits::kDivisionOrderInterest.name, names::kDivisionOrderInterest, &WellEconomics::divisionOrderInterest, nullptr},
    {waits::kWorkingInterestFraction.name, names::kWorkingInterest, &WellEconomics::workingInterest, nullptr},
    {waits::kAnnualInterestRate.name, names::kDiscountRate, &WellEconomics::annualInterestRate, interestRateRefusal},
}};

// A typed number as the dialogue takes it, or the refusal it gives.
std::optional<float> typedNumber(const FieldValues& values, const WellAnswer& answer, std::string_view (*refusal)(float),
                                 std::optional<WellFault>& fault) {
  const std::optional<float> value = parseNumber(answer.text);
  if (!value) {
    fault = values.refusedAt(answer, "Redo from start");
    return std::nullopt;
  }
  if (refusal) {
    // An empty reason means the value is taken; any other text becomes the fault at the answer's
    // place.
    if (const std::string_view reason = refusal(*value); !reason.empty()) {
      fault = values.refusedAt(answer, reason);
      return std::nullopt;
    }
  }
  return value;
}

// "2019-07" as year * 12 + month - 1; -1 for no calendar month.
long monthCount(std::string_view iso) {
  // "2019-07" gives 2019 * 12 + 7 - 1 = 24234. Only the length is tested here, so the text must
  // already be a year and a month in digits: std::stol throws where it finds no number.
  if (iso.size() != 7) return -1;
  return std::stol(std::string(iso.substr(0, 4))) * 12 + std::stol(std::string(iso.substr(5, 2))) - 1;
}

std::string monthText(long count) {
  char text[48];
  // The reverse of monthCount: 24234 / 12 is 2019 and 24234 % 12 + 1 is 7, which gives "2019-07".
  // The count must not be negative, as its remainder would be negative too.
  std::snprintf(text, sizeof text, "%04ld-%02ld", count / 12, count % 12 + 1);
  return text;
}

// A pass to the economic limit, as the table on screen gives its months.
class LimitPass : public TableSink {
 public:
  void monthRow(const BelkoRecords& records) override {
    // The figures are copied out at each row because the projection moves on to the next month;
    // the size of the list is then the number of months in the pass.
    const ProjectionState& p = records.projection;
    months.push_back({p.monthBarrels, p.monthDollars, p.monthDiscounted});
  }
  void periodLine(PeriodKind, const PeriodSums&) override {}
  void stopLine(const TableStop&) override { stopped = true; }

  std::vector<std::array<float, 3>> months;  // barrels, net and discounted dollars
  bool stopped = false;  // beyond single precision, or the limit not reached in 100 years
};

FieldOutcome computeWell(const WellAnswers& well, const WellAnswers& deck, bool pictures) {
  FieldOutcome outcome;
  const FieldValues values(well.answers, deck);
  BelkoRecords records;
  records.history.keepBarrels = false;
  // An operator or well name that is not given is no fault; the outcome just keeps its default
  // text.
  if (const WellAnswer* answer = values.find(waits::kOperator.name)) outcome.operatorName = answer->text;
  if (const WellAnswer* answer = values.find(waits::kWell.name)) outcome.well = answer->text;
  records.economics.operatorName = outcome.operatorName;
  records.economics.wellName = outcome.well;

  // Only records the fault; the caller still has to return.
  auto missing = [&outcome](std::string_view name) { outcome.fault = FieldValues::missing(name); };
  const WellAnswer* month = values.find(waits::kFirstMonth.name);
  if (!month) {
    missing(names::kFirstMonth);
    return outcome;
  }
  records.history.firstMonthText = month->text;
  for (const AskedValue& asked : kAskedValues) {
    const WellAnswer* answer = values.find(asked.wait);
    if (!answer) {
      missing(asked.name);
      return outcome;
    }
    const std::optional<float> value = typedNumber(values, *answer, asked.refusal, outcome.fault);
    if (!value) return outcome;
    // The first year belongs to the history, which a pointer to a WellEconomics member cannot
    // reach, so a null field stands for it.
    if (asked.field) {
      records.economics.*asked.field = *value;
    } else {
      records.history.firstYear = *value;
    }
  }
  WellEconomics& economics = records.economics;
  economics.monthlyPriceChange = toSingle(economics.annualPriceChange / 12.0);
  economics.monthlyExpenseChange = toSingle(economics.annualExpenseChange / 12.0);

  const WellAnswer* count = values.find(waits::kMonths.name);
  if (!count || well.series.table.rows == 0) {
    outcome.fault = WellFault{0, 0, "a well without its table of months"};
    return outcome;
  }
  const std::optional<float> points = typedNumber(values, *count, pointCountRefusal, outcome.fault);
  if (!points) {
    // typedNumber has set the fault whenever it returns nothing, so there is one to change here.
    // The new reason names the table's rows, as in "1 months are refused: " for a table of one.
    outcome.fault->reason = std::to_string(well.series.table.rows) + " months are refused: " +
                            std::string(pointCountRefusal(static_cast<float>(well.series.table.rows)));
    return outcome;
  }
  ProductionHistory& history = records.history;
  history.pointCount = *points;

  // The data entry's pass: each month folded into the fit at its number.
  resetSums(records.fit);
  parseMonthName(history.firstMonthText, history);
  history.yearNumber = history.firstYear;
  history.shutInMonths = 0;
  // Taken before the loop, because stepMonth moves monthIndex and yearNumber away from the first
  // month.
  const std::string firstIso = isoMonth(history.monthIndex, history.yearNumber);
  ChartHistory chartHistory;
  if (pictures) chartHistory.start(history);
  double cumulative = 0;
  platform::WellSeriesReader series(well.series);
  for (float x = 1; x <= history.pointCount; x = toSingle(x + 1.0)) {
    const std::optional<WellAnswer> answer = series.next();
    // The count and the table are separate answers, so the table may run out first; a fit on fewer
    // months than pointCount says would use a wrong N.
    if (!answer) {
      outcome.fault = WellFault{0, 0, "the months end before their count"};
      return outcome;
    }
    // The shut-in word is looked for before the text is parsed as a number.
    if (answer->text == waits::kShutIn) {
      // The month keeps its place: the calendar and the months after it go on.
      history.shutInMonths = toSingle(history.shutInMonths + 1.0);
      if (pictures) chartHistory.addShutIn(x);
    } else {
      const std::optional<float> barrels = typedNumber(values, *answer, productionRefusal, outcome.fault);
      if (!barrels) return outcome;
      if (*barrels == 0) {
        outcome.fault = WellFault{answer->row, answer->column, "a month of no oil; BELKO takes none"};
        return outcome;
      }
      // x is the month's own number, not its place among the producing months: with month 3 of 4
      // shut in, the fit gets x = 1, 2 and 4.
      addPoint(records.fit, x, *barrels);
      if (pictures) chartHistory.add(x, *barrels);
      // Added in double from the text, so the total is free of the rounding to single that the
      // fit's figure has had.
      cumulative += std::strtod(answer->text.c_str(), nullptr);  // as written
    }
    stepMonth(history.monthIndex, history.yearNumber);
  }
  history.firstProjectedMonthIndex = history.monthIndex;
  history.firstProjectedYear = history.yearNumber;
  // N must be the number of points added to the sums. With 4 months and one shut in it is 3, not
  // 4.
  solveFit(records.fit, producingMonths(history));
  // The dialogue does this each time it shows the main menu; no menu runs here, so it is done
  // before the first pass.
  deriveMenuValues(records.economics);

  // Three cells for the well come first, then seven for each curve, 17 in all, in the order of the
  // columns in makeFieldProgram. A well with a fault has returned before this and has no cells.
  outcome.cells.push_back(FieldCell::of(static_cast<double>(history.pointCount)));
  outcome.cells.push_back(FieldCell::of(static_cast<double>(history.shutInMonths)));
  outcome.cells.push_back(FieldCell::of(cumulative));
  // The first projected month, counted from year 0; the passes' months on from it.
  const long projected = firstIso.empty() ? -1 : monthCount(firstIso) + static_cast<long>(*points);
  // Both passes are kept until after the loop, since the profile needs the longer of the two.
  std::array<LimitPass, 2> passes;
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    const DeclineCurve curve = kCurves[c];
    const float slope = curve == DeclineCurve::Hyperbolic ? records.fit.hyperbolicExponent : records.fit.exponentialRate;
    outcome.cells.push_back(FieldCell::of(curveFactor(records.fit, curve)));
    outcome.cells.push_back(FieldCell::of(slope));
    LimitPass& pass = passes[c];
    // The two curves share one set of records, so each pass is started anew.
    startPass(records);
    ChartPass chartPass;
    chartPass.start(curve, StoppingRule::EconomicLimit);
    // The chart's sink only when its chart is drawn: it thins every month.
    BothSinks both(pass, chartPass);
    // The two sinks are of different classes, so one is cast to their base to give the conditional
    // a common type. Either way the months reach pass, whose list the cells and the profile are
    // made from.
    runMonthLoop(pictures ? static_cast<TableSink&>(both) : pass, records, curve, StoppingRule::EconomicLimit);
    // The chart the economic limit pass draws, as the dialogue writes it.
    if (pictures) {
      // Drawn inside the loop, while the records still hold this curve's projection.
      outcome.pictures.emplace_back(std::string(kCurveNames[c]) + ".svg",
                                    platform::svgChart(projectionChart(records, chartHistory, chartPass)));
    }
    const ProjectionState& p = records.projection;
    const long count = static_cast<long>(pass.months.size());
    outcome.cells.push_back(FieldCell::of(static_cast<double>(count)));
    // The month is left empty when the pass stopped early, gave no month or has no calendar to
    // count on. Otherwise a first projected month of 24237 (2019-10) and 5 months give 24237 + 5 -
    // 1 = 24241, which is 2020-02.
    outcome.cells.push_back(pass.stopped || count == 0 || projected < 0 ? FieldCell{}
                                                                         : FieldCell::of(monthText(projected + count - 1)));
    outcome.cells.push_back(FieldCell::of(p.cumBarrels));
    outcome.cells.push_back(FieldCell::of(p.cumDollars));
    outcome.cells.push_back(FieldCell::of(p.cumDiscounted));
  }
  // Without a calendar month the well has cells but no profile, as its months could not be placed
  // beside those of other wells.
  if (projected >= 0) {
    const std::size_t length = std::max(passes[0].months.size(), passes[1].months.size());
    outcome.profile.firstMonth = projected;
    // Six values a month for the longer pass, set to 0 first, so the curve that ends sooner counts
    // as nothing after its limit.
    outcome.profile.values.assign(length * 6, 0);
    for (std::size_t c = 0; c < passes.size(); ++c) {
      for (std::size_t m = 0; m < passes[c].months.size(); ++m) {
        // For the third month (m = 2), the exponential curve (c = 1) and oil (k = 0) the index is
        // 2 * 6 + 1 * 3 + 0 = 15.
        for (std::size_t k = 0; k < 3; ++k) outcome.profile.values[m * 6 + c * 3 + k] = passes[c].months[m][k];
      }
    }
  }
  return outcome;
}

// The field's oil a month to the economic limit, both curves, by calendar month.
std::string profileChart(long firstMonth, long endMonth, const std::vector<double>& sums) {
  constexpr std::size_t kWidth = 6;  // the profile's columns: oil, net, discounted for each curve
  platform::Chart chart;
  chart.title = "The field";
  chart.subTitle = "Oil a month, each well to its economic limit";
  chart.xTitle = "Month";
  chart.yTitle = "Bbls. a month";
  // firstMonth is captured by value because the chart keeps the function. With a first month of
  // 24234, an x of 5 is month 24239, which is month index 11 of 2019.
  chart.xLabel = [firstMonth](double x) {
    const long month = firstMonth + std::lround(x);
    return std::string(monthName(static_cast<float>(month % 12))) + " " + std::to_string(month / 12);
  };
  // 0 in low means that no point has been found yet; no plotted figure can be 0.
  double low = 0, high = 0;
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    platform::Series series{std::string(kCurveNames[c]), platform::Mark::None, c == 0 ? platform::Stroke::Solid : platform::Stroke::Dashed,
                        c == 0 ? 4 : 2, c == 0 ? U'=' : U'~', {}};
    for (long month = firstMonth; month < endMonth; ++month) {
      // The sums are indexed by the month counted from year 0, not from firstMonth, so they must
      // reach up to endMonth, which is itself left out.
      const double barrels = sums[static_cast<std::size_t>(month) * kWidth + c * 3];
      // A logarithmic axis has no place for zero or less. The negated test also catches a NaN,
      // which is not above 0.
      if (!(barrels > 0) || !std::isfinite(barrels)) continue;
      series.points.push_back({static_cast<double>(month - firstMonth), barrels});
      low = low == 0 ? barrels : std::min(low, barrels);
      high = std::max(high, barrels);
    }
    chart.series.push_back(std::move(series));
  }
  // The last point of 24 months is at x = 23. A single month would give an axis of no length, so
  // its end is kept at 1 or more.
  chart.x = platform::scaleAxis(0, static_cast<double>(std::max(1L, endMonth - firstMonth - 1)), 8);
  // With no point to plot, the axis runs from 1 to 10.
  chart.y = platform::logAxis(low > 0 ? low : 1, high > 0 ? high : 10, 8);
  return platform::svgChart(chart);
}

std::vector<WellFault> checkDeck(const WellAnswers& deck) {
  // Any rows of months in the deck are a fault, placed at the row where the table begins; an empty
  // list means there is none.
  if (deck.series.table.rows != 0) return {WellFault{deck.series.table.from.row, 0, "a deck holds named values only, not months"}};
  return {};
}

program::FieldProgram makeFieldProgram() {
  program::FieldProgram program;
  // These names head the cells of computeWell by position, so a column added here needs its cell
  // at the same place there.
  program.columns.push_back({"months", false});
  program.columns.push_back({"shut-in months", false});
  program.columns.push_back({"cumulative (bbl)", true});
  for (const std::string_view curve : kCurveNames) {
    const std::string name(curve);
    program.columns.push_back({name + " a", false});
    program.columns.push_back({name + " b", false});
    program.columns.push_back({name + " months to limit", false});
    program.columns.push_back({name + " limit month", false});
    program.columns.push_back({name + " remaining (bbl)", true});
    program.columns.push_back({name + " net ($)", true});
    program.columns.push_back({name + " discounted ($)", true});
  }
  for (const std::string_view curve : kCurveNames) {
    const std::string name(curve);
    // Three names for each curve, matching c * 3 + k in the profile's index.
    program.profileColumns.push_back(name + " oil (bbl)");
    program.profileColumns.push_back(name + " net ($)");
    program.profileColumns.push_back(name + " discounted ($)");
  }
  program.readWellFile = readWellFile;
  program.isValueName = isValueName;
  program.checkDeck = checkDeck;
  program.computeWell = computeWell;
  program.profileChart = profileChart;
  return program;
}

}  // namespace

const program::FieldProgram& fieldProgram() {
  // Built once, on the first call, and kept to the end of the run, so the reference stays valid
  // for the caller.
  static const program::FieldProgram program = makeFieldProgram();
  return program;
}

}  // namespace belko
