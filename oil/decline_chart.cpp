#include "oil/decline_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "oil/calendar.h"
#include "oil/fit.h"
#include "oil/number_text.h"
#include "oil/table.h"
#include "oil/waits.h"
#include "platform/pictures/picture_files.h"
#include "platform/pictures/svg_chart.h"

namespace belko {

namespace {

constexpr int kTicks = 8;
// Points of a curve over the history.
constexpr int kCurveSamples = 400;
constexpr std::array<int, 2> kCurveColours = {4, 2};  // red, green
constexpr int kProductionColour = 3;                  // cyan
constexpr int kProjectionColour = 5;                  // magenta

std::string curveName(DeclineCurve curve) { return curve == DeclineCurve::Hyperbolic ? "hyperbolic" : "exponential"; }

// Evaluates e^lnA * x^b or e^lnA * e^(b * x) in double precision. With a negative exponent x = 0
// would give infinity; historyChart samples from x = 1.
double curveAt(const DeclineFit& fit, DeclineCurve curve, double x) {
  return curve == DeclineCurve::Hyperbolic
             ? std::exp(static_cast<double>(fit.hyperbolicLnA)) * std::pow(x, static_cast<double>(fit.hyperbolicExponent))
             : std::exp(static_cast<double>(fit.exponentialLnA)) * std::exp(static_cast<double>(fit.exponentialRate) * x);
}

std::string equationText(const DeclineFit& fit, DeclineCurve curve) {
  if (curve == DeclineCurve::Hyperbolic)
    return "hyperbolic  Y=" + numberText(curveFactor(fit, curve)) + "*X^" + numberText(fit.hyperbolicExponent);
  return "exponential  Y=" + numberText(curveFactor(fit, curve)) + "*e^(" + numberText(fit.exponentialRate) + "*X)";
}

// The chart's x is the month counted from 0 at the first figure: the curve's
// X less one.
platform::Point onChart(platform::Point curvePoint) { return {curvePoint.x - 1, curvePoint.y}; }

std::vector<platform::Point> onChart(const std::vector<platform::Point>& points) {
  std::vector<platform::Point> shifted;
  shifted.reserve(points.size());
  for (const platform::Point& point : points) shifted.push_back(onChart(point));
  return shifted;
}

// Months from 0 to the last, in whole months.
platform::Axis monthAxis(double lastMonth) {
  platform::Axis axis = platform::scaleAxis(0, std::max(lastMonth, 1.0), kTicks);
  axis.labelDivisor = 1;  // the labels are months, never thousands
  if (axis.step < 1) {
    axis.step = 1;
    axis.low = std::floor(axis.low);
    axis.high = std::max(std::ceil(axis.high), axis.low + 1);
  }
  return axis;
}

// The two curves over the history, and what the chart shows of the history.
platform::Chart historyChart(const BelkoRecords& records, const ChartHistory& history, double lastX) {
  platform::Chart chart;
  chart.title = records.economics.operatorName;
  if (!records.economics.wellName.empty()) {
    if (!chart.title.empty()) chart.title += ", ";
    chart.title += records.economics.wellName;
  }
  chart.subTitle = "Decline curves";
  chart.xTitle = "Month";
  chart.yTitle = "Bbls. a month";
  chart.xLabel = [history](double month) { return chartMonthLabel(history, month); };
  const platform::ThinSeries& figures = history.figures;
  if (figures.empty()) {
    chart.problem = "No monthly production to draw.";
    return chart;
  }
  const double lastHistory = history.lastMonth;
  for (DeclineCurve curve : {DeclineCurve::Hyperbolic, DeclineCurve::Exponential}) {
    platform::Series series{curveName(curve), platform::Mark::None,
                        curve == DeclineCurve::Hyperbolic ? platform::Stroke::Solid : platform::Stroke::Dashed,
                        forCurve(curve, kCurveColours), curve == DeclineCurve::Hyperbolic ? U'=' : U'~', {}};
    const int samples = static_cast<int>(std::min<double>(kCurveSamples, std::max(lastHistory, 1.0)));
    for (int k = 0; k < samples; ++k) {
      const double x = samples == 1 ? 1 : 1 + (lastHistory - 1) * k / (samples - 1);
      const double y = curveAt(records.fit, curve, x);
      if (std::isfinite(y)) series.points.push_back(onChart({x, y}));
    }
    if (series.points.empty()) {
      chart.notes.push_back("The " + curveName(curve) + " curve has no value to draw.");
    } else {
      chart.notes.push_back(equationText(records.fit, curve));
      chart.series.push_back(std::move(series));
    }
  }
  if (lastHistory < 2) chart.notes.push_back("A single month: the curves cannot be fitted to it.");
  chart.series.push_back({"production", platform::Mark::Circle, platform::Stroke::None, kProductionColour, U'o',
                          onChart(figures.marks())});
  chart.x = monthAxis(std::max(lastX, lastHistory) - 1);
  return chart;
}

// The rate axis over every finite figure above 0 the chart shows.
void scaleRates(platform::Chart& chart) {
  double low = 0, high = 0;
  for (const platform::Series& series : chart.series) {
    for (const platform::Point& point : series.points) {
      if (!(point.y > 0) || !std::isfinite(point.y)) continue;
      low = low > 0 ? std::min(low, point.y) : point.y;
      high = std::max(high, point.y);
    }
  }
  chart.y = platform::logAxis(low, high, kTicks);
}

}  // namespace

void ChartHistory::start(const ProductionHistory& history) {
  firstMonthIndex = history.monthIndex;
  firstYear = history.yearNumber;
  figures.clear();
  lastMonth = 0;
}

// One ChartPass serves one projection after another, so every field is reset here; a limit or stop
// text left from the last pass would otherwise appear on the next chart.
void ChartPass::start(DeclineCurve passCurve, StoppingRule passRule) {
  curve = passCurve;
  rule = passRule;
  months.clear();
  limitReached = false;
  limitX = 0;
  stop.clear();
}

void ChartPass::monthRow(const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  months.add(p.curveX, p.monthBarrels);
  // On a limit pass, a month of exactly zero dollars marks the economic limit. Should several such
  // months come, the last one sets the position.
  if (rule == StoppingRule::EconomicLimit && p.monthDollars == 0) {
    limitReached = true;
    limitX = p.curveX;
  }
}

void ChartPass::stopLine(const TableStop& tableStop) { stop = stopLineText(tableStop); }

std::string chartMonthLabel(const ChartHistory& history, double month) {
  // The bounds keep the later integer conversion of the year in range; a NaN or a position left of
  // the first figure gets an empty label.
  if (!std::isfinite(month) || month < 0 || month > 1e12) return {};
  // Months are counted on from the first one's index: from November 90 (index 10), month 14 gives
  // index 24, so the year is 90 + 2 and the month index 0, "Jan 92".
  const double index = std::floor(history.firstMonthIndex + std::round(month));
  const double year = history.firstYear + std::floor(index / 12);
  const int monthIndex = static_cast<int>(std::fmod(index, 12.0));
  // A history begun with a two-digit year stays with two digits, so the year after 99 shows as 0.
  const double shownYear = history.firstYear >= 0 && history.firstYear < 100 ? std::fmod(year, 100.0) : year;
  return std::string(monthName(static_cast<float>(monthIndex))) + " " +
         std::to_string(static_cast<long long>(shownYear));
}

platform::Chart fitsChart(const BelkoRecords& records, const ChartHistory& history) {
  platform::Chart chart = historyChart(records, history, history.lastMonth);
  scaleRates(chart);
  return chart;
}

platform::Chart projectionChart(const BelkoRecords& records, const ChartHistory& history, const ChartPass& pass) {
  const double lastX = pass.months.empty() ? history.lastMonth : pass.months.lastX();
  platform::Chart chart = historyChart(records, history, lastX);
  chart.subTitle = std::string(projectionTitle(pass.curve)) +
                   (pass.rule == StoppingRule::EconomicLimit ? " to the economic limit" : "");
  if (!chart.problem.empty()) return chart;
  if (!pass.months.empty()) {
    platform::Series months{curveName(pass.curve) + " projection", platform::Mark::None, platform::Stroke::Dotted,
                        kProjectionColour, U'.', onChart(pass.months.line())};
    chart.series.insert(chart.series.end() - 1, std::move(months));
  } else {
    chart.notes.push_back("No month was projected.");
  }
  if (pass.limitReached) chart.uprights.push_back({pass.limitX - 1, "economic limit"});
  if (!pass.stop.empty()) chart.notes.push_back(pass.stop);
  scaleRates(chart);
  return chart;
}

void showChart(Console& console, const platform::Display& display, const platform::Chart& chart) {
  if (!display.graphics) return;
  console.flush();
  platform::Terminal& terminal = console.terminal();
  const platform::Result<platform::DrawnChart> drawn =
      platform::layChart(chart, display, platform::kScreenColumns, platform::kScreenRows);
  if (!drawn) return;
  terminal.enterGraphics();
  platform::drawPicture(terminal, drawn->picture);
  console.awaitKey(waits::kChartKey);
  terminal.leaveGraphics();
}

void showPassPictures(Console& console, const BelkoRecords& records, Pictures& pictures) {
  const platform::Chart chart = projectionChart(records, pictures.history, pictures.pass);
  if (!pictures.svgFolder.empty()) {
    ++pictures.projections;
    const std::string name = platform::safeFileStem(records.economics.wellName) + "-projection-" +
                             std::to_string(pictures.projections) + ".svg";
    const platform::Status written = platform::writePicture(pictures.svgFolder, name, platform::svgChart(chart));
    if (!written && !pictures.problemTold) {
      pictures.problemTold = true;
      std::string line = "The chart file " + name + " could not be written: " + written.reason() + ".";
      // The screen's lines are ASCII.
      for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
      console.screen().writeLine(line);
    }
  }
  if (pictures.onScreen) showChart(console, pictures.display, chart);
}

}  // namespace belko
