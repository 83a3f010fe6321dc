/*
 * Computes one row of a field table from a well's listed answers, without the dialogue, and
 * supplies the functions and columns a field run needs. WellReader looks values up by the names of
 * the dialogue's waits and keeps the first fault it meets. computeWell fills a study from it,
 * stopping at a fault, then runs the pass's arithmetic and turns the results into cells. The cells
 * carry no names, so their order must match the columns set in makeFieldProgram. A well's gas in
 * place also becomes its chart value, and wellsChart draws a series of wells.
 */
#include "gas/field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "gas/entry.h"
#include "gas/pressure.h"
#include "gas/projection.h"
#include "gas/pz_picture.h"
#include "gas/trend.h"
#include "gas/waits.h"
#include "gas/well_file.h"
#include "program/field_values.h"
#include "platform/pictures/svg_chart.h"

namespace tarvo {

namespace {

namespace names = well_names;
using program::FieldCell;
using program::FieldValues;
using program::FieldOutcome;
using platform::WellAnswer;
using platform::WellAnswers;
using platform::WellFault;

// A well's figures, or the first thing that stops them.
class WellReader {
 public:
  // The well's answers (its readings' series included, which are at most
  // 36), then the deck's.
  WellReader(const WellAnswers& well, const WellAnswers& deck) : well_(well.listed()), values_(well_, deck) {}

  // Gives null when no answer has that name, so a caller tests the pointer before using it.
  const WellAnswer* find(std::string_view wait) const { return values_.find(wait); }
  // A missing text is not a fault: the header fields are simply left empty.
  std::string text(std::string_view wait) const {
    const WellAnswer* answer = values_.find(wait);
    return answer ? answer->text : std::string();
  }
  // A number the dialogue would take (the file's reader has written it as a
  // plain number), or the refusal it gives.
  std::optional<double> number(std::string_view wait, std::string_view name,
                               const std::function<std::string_view(double)>& refusal = {}) {
    const WellAnswer* answer = values_.find(wait);
    if (!answer) return stop(FieldValues::missing(name));
    const double value = std::strtod(answer->text.c_str(), nullptr);
    // The finite test comes first, so a refusal is not called with an infinity or a NaN and can
    // compare without guarding against them.
    std::string_view reason = !std::isfinite(value) ? std::string_view("The number is too large.") : std::string_view();
    if (reason.empty() && refusal) reason = refusal(value);
    if (!reason.empty()) {
      return stop(values_.refusedAt(*answer, reason));
    }
    return value;
  }
  std::optional<double> stop(WellFault fault) {
    // Later faults are dropped. A caller can therefore read several values in a row, test them
    // together and still report the first one that failed.
    if (!fault_) fault_ = std::move(fault);
    return std::nullopt;
  }
  std::optional<WellFault>& fault() { return fault_; }
  WellFault faultAt(const WellAnswer& answer, std::string reason) const { return values_.faultAt(answer, std::move(reason)); }

 private:
  // Must stay declared before values_: members are initialised in declaration order, and values_
  // is built from this list.
  const std::vector<WellAnswer> well_;
  FieldValues values_;
  std::optional<WellFault> fault_;
};

// Returns either a fault or a full row of cells. The operator and well names are set before
// anything can fail, so a failed outcome still says which well it belongs to.
FieldOutcome computeWell(const WellAnswers& well, const WellAnswers& deck, bool pictures) {
  FieldOutcome outcome;
  WellReader values(well, deck);
  GasWellStudy study;
  WellHeader& header = study.header;
  header.operatorName = values.text(waits::kOperator.name);
  header.wellName = values.text(waits::kWell.name);
  header.location = values.text(waits::kLocation.name);
  header.county = values.text(waits::kCounty.name);
  header.state = values.text(waits::kState.name);
  outcome.operatorName = header.operatorName;
  outcome.well = header.wellName;
  // Copies the reader's fault into the outcome, so a fault must have been recorded through stop()
  // or number() before this is called.
  auto failed = [&outcome, &values] {
    outcome.fault = values.fault();
    return outcome;
  };

  WellConditions& conditions = study.conditions;
  const WellAnswer* source = values.find(waits::kPressureSource.name);
  if (!source) {
    values.stop(FieldValues::missing(names::kMeasuredAt));
    return failed();
  }
  // The answer is the dialogue's key, not a word: "2" is the tubing head, and other text is taken
  // as the formation.
  conditions.source = source->text == "2" ? PressureSource::Tubing : PressureSource::Formation;
  // Liquids are looked up for tubing wells alone, so a formation well is not stopped for lacking
  // that answer.
  if (conditions.source == PressureSource::Tubing) {
    const WellAnswer* liquids = values.find(waits::kLiquids.name);
    if (!liquids) {
      values.stop(FieldValues::missing(names::kLiquids));
      return failed();
    }
    conditions.liquidsProduced = liquids->text == "y";
  }
  const bool tubing = conditions.source == PressureSource::Tubing;
  // The limit holds just for tubing, where the depth enters the bottom-hole estimate. A formation
  // well may be given a greater depth.
  const auto depth = values.number(waits::kDepth.name, names::kDepth, [tubing](double feet) {
    return tubing && feet > 100000 ? "The depth must be at most 100000 feet." : "";
  });
  const auto temperature = values.number(waits::kFormationTemperature.name, names::kFormationTemperature);
  const auto base = values.number(waits::kPressureBase.name, names::kPressureBase,
                                  [](double psia) { return psia < 0 ? "The pressure base must be 0 or more." : ""; });
  if (!depth || !temperature || !base) return failed();
  conditions.depthFt = *depth;
  conditions.formationTempF = *temperature;
  conditions.pressureBase = *base;
  // Reads the pressure base through the reference each time it is called, so the base has to be
  // stored before the first use. With a base of 14.65, a pressure of -10 gives 4.65 and passes,
  // while -20 gives -5.35 and is refused.
  const auto belowZero = [&conditions](double psig) {
    return psig + conditions.pressureBase < 0 ? "That is below 0 psia (gauge plus pressure base)." : "";
  };
  const auto abandonment = values.number(waits::kAbandonmentPressure.name, names::kAbandonmentPressure, belowZero);
  if (!abandonment) return failed();
  // The study holds this pressure as absolute: 100 psig on a base of 14.65 is stored as 114.65.
  study.request.abandonmentPsia = conditions.pressureBase + *abandonment;

  // The fraction is cut off before the range is tested, so 36.9 passes as 36 and 1.9 is refused as
  // 1. The range also keeps the row index below within the table and the cast within 16 bits.
  const auto count = values.number(waits::kPointCount.name, "readings", [](double typed) {
    const double whole = std::trunc(typed);
    return whole >= 2 && whole <= kMaxPoints ? "" : "The number of points must be from 2 to 36.";
  });
  if (!count) return failed();
  study.points.count = static_cast<std::uint16_t>(std::trunc(*count));
  // Readings are counted from 1 in wait names and messages, but stored from row 0.
  for (unsigned k = 1; k <= study.points.count; ++k) {
    PressurePoint point;
    const std::string reading = "reading " + std::to_string(k);
    const auto pressure = values.number(waits::pointPressure(k).name, reading + " pressure", belowZero);
    const auto wellhead = values.number(waits::pointTemperature(k).name, reading + " temperature");
    const auto production = values.number(waits::pointProduction(k).name, reading + " production");
    const auto gravity = values.number(waits::pointGasGravity(k).name, reading + " gas gravity");
    // All four values are read before this test, so the fault reported is the first in the order
    // above. Nothing is taken out of the optionals until it passes.
    if (!pressure || !wellhead || !production || !gravity) return failed();
    (tubing ? point.tubingPressure : point.bottomHolePressure) = *pressure;
    point.wellheadTempF = *wellhead;
    point.cumulativeMcf = *production;
    point.gasGravity = *gravity;
    // Without liquids the well stream is the gas itself. With them this value is replaced below.
    point.wellstreamGravity = point.gasGravity;
    if (conditions.liquidsProduced) {
      const auto api = values.number(waits::pointFluidGravity(k).name, reading + " API gravity");
      const auto ratio = values.number(waits::pointGasFluidRatio(k).name, reading + " gas-fluid ratio",
                                       [](double r) { return r > 0 ? "" : "The GFR must be above 0."; });
      if (!api || !ratio) return failed();
      point.apiGravity = *api;
      point.gasFluidRatio = *ratio;
      point.wellstreamGravity = wellstreamGravity(point.gasGravity, point.apiGravity, point.gasFluidRatio);
    }
    // Has to follow the wellstream gravity, because for tubing the first bottom-hole estimate is
    // computed from it.
    applyFormationTemperature(conditions, point);
    if (const platform::Status check = checkPoint(conditions, point, k); !check) {
      // A refused reading has no single bad value, so the fault is placed at the last one read for
      // it: the gas-fluid ratio with liquids, otherwise the gas gravity. This is the same place
      // where the dialogue refuses a point.
      const WellAnswer* last = values.find(conditions.liquidsProduced ? waits::pointGasFluidRatio(k).name
                                                                       : waits::pointGasGravity(k).name);
      values.stop(last ? values.faultAt(*last, reading + " is refused: " + check.reason())
                       : WellFault{0, 0, reading + " is refused: " + check.reason()});
      return failed();
    }
    study.points.rows[k - 1] = point;
  }

  // The analysis pass's arithmetic.
  if (tubing) computeBottomHolePressures(study);
  // Keep this order: bottom-hole pressures for tubing readings first, then P/Z, then the line
  // fitted to the points.
  computePzValues(study);
  fitPzTrend(study);
  // Collects the numbers of the unsettled readings, counted from 1 and parted by blanks: rows 1
  // and 4 give "2 5". It stays empty when every reading settled.
  std::string unsettled;
  for (unsigned k = 0; k < study.points.count; ++k) {
    if (!study.points.rows[k].bottomHoleSettled) unsettled += (unsettled.empty() ? "" : " ") + std::to_string(k + 1);
  }
  const PzTrendLine& line = study.trend;
  const bool hasLine = line.status == TrendStatus::Fitted || line.status == TrendStatus::BeyondRange;
  // Takes the last reading in table order as the production so far, not the largest. The count is
  // at least 2 here, so the index is valid.
  const double produced = study.points.rows[study.points.count - 1].cumulativeMcf;
  // An infinity or a NaN becomes an empty cell instead of a figure.
  auto figure = [](double value) { return std::isfinite(value) ? FieldCell::of(value) : FieldCell{}; };
  // From here on a cell is pushed for every column, empty when it has no figure. Skipping one
  // would move the later figures under the wrong headings.
  outcome.cells.push_back(FieldCell::of(static_cast<double>(study.points.count)));
  outcome.cells.push_back(FieldCell::of(produced));
  outcome.cells.push_back(hasLine ? figure(line.slope) : FieldCell{});
  outcome.cells.push_back(hasLine ? figure(line.intercept) : FieldCell{});
  outcome.cells.push_back(hasLine ? figure(line.rSquared) : FieldCell{});
  outcome.cells.push_back(hasLine ? figure(line.gasInPlaceMcf) : FieldCell{});
  // The projection's last row: the cumulative at the abandonment pressure.
  struct LastRow : ProjectionWriter {
    std::optional<double> cumulative;
    std::string note;
    // Kept as a string of its own, since the view might not outlast the walk that passes it.
    void missing(std::string_view reason) override { note = reason; }
    void row(const ProjectionRow&) override {}
    void cut(std::string_view) override {}
    void abandonment(double, double cumulativeMcf) override { cumulative = cumulativeMcf; }
  } last;
  // A decrement that reaches abandonment in one row: only the last row is looked at.
  study.request.pzDecrement = std::fabs(line.intercept) + std::fabs(study.request.abandonmentPsia) + 1;
  writeProjection(study, last);
  // The cumulative is absent when the walk did not reach abandonment(), and the remaining gas is
  // then left empty as well.
  const bool projected = last.cumulative && std::isfinite(*last.cumulative);
  outcome.cells.push_back(projected ? FieldCell::of(*last.cumulative) : FieldCell{});
  // The remaining gas is what the line gives at abandonment less what is already produced:
  // 9,000,000 less 4,000,000 leaves 5,000,000 mcf. It is negative when production has already
  // passed the projected figure.
  outcome.cells.push_back(projected ? figure(*last.cumulative - produced) : FieldCell{});
  outcome.cells.push_back(unsettled.empty() ? FieldCell{} : FieldCell::of(unsettled));
  outcome.cells.push_back(last.note.empty() ? FieldCell{} : FieldCell::of(last.note));
  // Without a line, or with a gas in place that is not finite, the chart value stays unset.
  if (hasLine && std::isfinite(line.gasInPlaceMcf)) outcome.chartValue = line.gasInPlaceMcf;
  // The pass's P/Z chart, its projection one row down to abandonment.
  if (pictures) outcome.pictures.emplace_back("pz.svg", platform::svgChart(pzPicture(study)));
  return outcome;
}

// The gas in place of each well of the field, against its place in it.
std::string wellsChart(const platform::ThinSeries& wells) {
  platform::Chart chart;
  chart.title = "The field";
  chart.subTitle = "Gas in place by well";
  chart.xTitle = "Well, in the order of the table";
  chart.yTitle = "Gas in place (mcf)";
  // Wells are whole: a tick between two has no label.
  chart.xLabel = [](double x) { return std::floor(x) == x ? std::to_string(static_cast<long>(x)) : std::string(); };
  // The wells are separate marks with no line between them, since neighbours in the table are not
  // steps of one curve.
  chart.series.push_back({"gas in place", platform::Mark::Circle, platform::Stroke::None, 3, U'o', wells.marks()});
  // The limits keep the axis from having no length: a field with just well 1 is scaled from 1 to
  // 2.
  chart.x = platform::scaleAxis(std::min(1.0, wells.firstX()), std::max(wells.lastX(), 2.0), 8);
  // Zero is kept in the range so that heights compare, and the top is at least 1, so values that
  // are all 0 still give an axis with some height.
  const double low = std::min(0.0, wells.lowestY()), high = std::max(wells.highestY(), 1.0);
  chart.y = platform::scaleAxis(low, high, 8);
  return platform::svgChart(chart);
}

// Readings show themselves by the point-count answer, so finding that one is enough to refuse the
// deck. An empty list means the deck is accepted.
std::vector<WellFault> checkDeck(const WellAnswers& deck) {
  for (const WellAnswer& answer : deck.answers) {
    if (answer.wait == waits::kPointCount.name) return {WellFault{0, 0, "a deck holds named values only, not readings"}};
  }
  return {};
}

program::FieldProgram makeFieldProgram() {
  program::FieldProgram program;
  // These headings follow the order in which computeWell pushes its cells; a column added, moved
  // or removed here needs the same change there.
  program.columns = {{"readings", false},
                     {"cumulative (mcf)", true},
                     {"slope", false},
                     {"intercept", false},
                     {"r2", false},
                     {"gas in place (mcf)", true},
                     {"cumulative at abandonment (mcf)", true},
                     {"remaining (mcf)", true},
                     {"unsettled readings", false},
                     {"note", false}};
  program.readWellFile = readWellFile;
  program.isValueName = isValueName;
  program.checkDeck = checkDeck;
  program.computeWell = computeWell;
  program.wellsChart = wellsChart;
  return program;
}

}  // namespace

const program::FieldProgram& fieldProgram() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const program::FieldProgram program = makeFieldProgram();
  return program;
}

}  // namespace tarvo
