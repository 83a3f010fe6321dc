/*
 * Turns one pass of a study into a P/Z chart and names the file for it. The finite readings set
 * the first axis ranges; a falling fitted line then has its projection walked through a
 * ProjectionWriter, which yields row marks, the abandonment point and any reason the rows stopped.
 * Those widen the axes before the scales are made, so the scaling has to come last.
 */
#include "gas/pz_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gas/projection.h"
#include "gas/trend.h"
#include "platform/pictures/picture_files.h"

namespace tarvo {

namespace {

// Passed to scaleAxis for both axes.
constexpr int kTicks = 8;
// Projection rows are marked at most this many times along the line.
constexpr int kRowMarks = 60;

// The 64 characters suffice for the short formats used here; snprintf would cut a longer text, not
// overrun.
std::string figureText(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The rows of the walk, thinned, and how it ended.
class PictureRows : public ProjectionWriter {
 public:
  explicit PictureRows(double width) : rows_(kRowMarks, width) {}
  // Shares reason_ with cut: the walk ends after a missing line, so one never overwrites the
  // other.
  void missing(std::string_view reason) override { reason_ = reason; }
  void row(const ProjectionRow& row) override { rows_.add(row.cumulativeMcf, row.pz); }
  void cut(std::string_view reason) override { reason_ = reason; }
  void abandonment(double psia, double cumulativeMcf) override {
    // Cumulative production is x and pressure is y, the reverse of the argument order.
    abandonment_ = {cumulativeMcf, psia};
    reached_ = std::isfinite(psia) && std::isfinite(cumulativeMcf);
  }

  // Rows go straight into the thinned series, so a long projection is not held whole here either.
  platform::ThinSeries rows_;
  std::string reason_;
  platform::Point abandonment_;
  bool reached_ = false;
};

// Empty parts leave no stray comma: an empty location with county "Ector" and state "TX" gives
// "Ector, TX".
std::string joined(std::initializer_list<const std::string*> parts) {
  std::string text;
  for (const std::string* part : parts) {
    if (part->empty()) continue;
    if (!text.empty()) text += ", ";
    text += *part;
  }
  return text;
}

}  // namespace

platform::Chart pzPicture(const GasWellStudy& study) {
  platform::Chart chart;
  const WellHeader& header = study.header;
  chart.title = joined({&header.operatorName, &header.wellName});
  chart.subTitle = joined({&header.location, &header.county, &header.state});
  chart.xTitle = "Cumulative mcf produced";
  chart.yTitle = "P/Z (psia)";

  platform::Series readings{"P/Z readings", platform::Mark::Circle, platform::Stroke::None, -1, U'*', {}};
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[static_cast<std::size_t>(k)];
    // A NaN or infinity would spoil the axis ranges taken from these points below.
    if (std::isfinite(point.cumulativeMcf) && std::isfinite(point.pz))
      readings.points.push_back({point.cumulativeMcf, point.pz});
  }
  if (readings.points.empty()) {
    chart.problem = "No reading has a P/Z to draw.";
    return chart;
  }
  // Starting from 0 keeps the origin in view; only a negative cumulative moves xLow.
  double xLow = 0, xHigh = 0, yHigh = 0;
  for (const platform::Point& p : readings.points) {
    xLow = std::min(xLow, p.x);
    xHigh = std::max(xHigh, p.x);
    yHigh = std::max(yHigh, p.y);
  }

  const PzTrendLine& trend = study.trend;
  // The first reading that can be drawn, which need not be the study's first point.
  const platform::Point first = readings.points.front();
  const bool falling = trend.status == TrendStatus::Fitted && trend.slope < 0 && std::isfinite(trend.slope) &&
                       std::isfinite(trend.intercept);
  platform::Series line{"fitted line", platform::Mark::None, platform::Stroke::Solid, -1, U'.', {}};
  platform::Series rows{"projection rows", platform::Mark::Tick, platform::Stroke::None, -1, U'+', {}};
  platform::Series toZero{"line to P/Z 0", platform::Mark::None, platform::Stroke::Dashed, -1, U'.', {}};
  platform::Series gas{"gas in place", platform::Mark::Diamond, platform::Stroke::None, -1, U'#', {}};
  if (falling) {
    // The width spreads the marks over the line: from 60,000 mcf to a gas in place of 1,260,000
    // the span is 1,200,000, so 20,000 mcf each. A zero or non-finite span falls back to 1.
    const double span = std::fabs(trend.gasInPlaceMcf - first.x);
    PictureRows walk(std::isfinite(span) && span > 0 ? span / kRowMarks : 1);
    writeProjection(study, walk);
    // Taken from the fitted line, not the reading, so the solid line starts on the fit.
    const double startPz = trend.intercept + trend.slope * first.x;
    if (walk.reached_ && std::isfinite(startPz)) {
      line.points = {{first.x, startPz}, walk.abandonment_};
      xHigh = std::max(xHigh, walk.abandonment_.x);
      yHigh = std::max(yHigh, startPz);
    }
    rows.points = walk.rows_.firsts();
    const double gip = trend.gasInPlaceMcf;
    // The dashed line continues from the abandonment point, so without one there is neither dashed
    // line nor gas-in-place mark.
    if (std::isfinite(gip) && gip > 0 && walk.reached_) {
      toZero.points = {walk.abandonment_, {gip, 0}};
      gas.points = {{gip, 0}};
      gas.name = "gas in place " + platform::wholeFigure(gip) + " mcf";
      xHigh = std::max(xHigh, gip);
    }
    // The slope is below 0 in this branch, so its negation prints after the minus as a positive
    // figure.
    chart.notes.push_back("P/Z = " + figureText("%.6g", trend.intercept) + " - " + figureText("%.6g", -trend.slope) +
                          " x Gp");
    if (std::isfinite(trend.rSquared)) chart.notes.push_back("r\u00b2 = " + figureText("%.4f", trend.rSquared));
    if (!walk.reason_.empty()) chart.notes.push_back(walk.reason_);
  } else if (trend.status != TrendStatus::Fitted) {
    chart.notes.push_back(missingProjectionText(trend.status));
  } else {
    chart.notes.push_back("The P/Z line does not fall: there is no gas in place to show.");
  }
  // With every reading at 0 mcf and no line the range would be empty; it becomes 0 to 1.
  if (!(xHigh > xLow)) xHigh = xLow + 1;
  chart.x = platform::scaleAxis(xLow, xHigh, kTicks);
  chart.y = platform::scaleAxis(0, yHigh > 0 ? yHigh : 1, kTicks);
  // Series left empty by the branches above are dropped here; the others are moved from and must
  // not be read afterwards.
  for (platform::Series* series : {&line, &toZero, &rows, &gas})
    if (!series->points.empty()) chart.series.push_back(std::move(*series));
  chart.series.push_back(std::move(readings));
  return chart;
}

// The pass number keeps the pictures of one well's passes apart.
std::string pzPictureFileName(const GasWellStudy& study, int pass) {
  return platform::safeFileStem(study.header.wellName) + "-pass-" + std::to_string(pass) + ".svg";
}

}  // namespace tarvo
