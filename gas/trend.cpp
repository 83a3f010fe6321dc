#include "gas/trend.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "gas/entry.h"

namespace tarvo {

PzTrendLine fitLine(std::span<const double> x, std::span<const double> y) {
  PzTrendLine line;
  if (std::all_of(x.begin(), x.end(), [&](double value) { return value == x.front(); })) {
    line.status = TrendStatus::SameProduction;
    return line;
  }
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    sx += x[k];
    sy += y[k];
    sxx += x[k] * x[k];
    sxy += x[k] * y[k];
  }
  line.slope = (n * sxy - sy * sx) / (n * sxx - sx * sx);
  line.intercept = (sy - line.slope * sx) / n;
  if (!std::isfinite(line.slope) || !std::isfinite(line.intercept)) {
    line.status = TrendStatus::Unfittable;
  } else if (line.slope == 0) {
    line.status = TrendStatus::FlatPz;
  }
  return line;
}

double cumulativeAt(const PzTrendLine& line, double pz) { return (pz - line.intercept) / line.slope; }

Projection projectDepletion(const PzTrendLine& line, double startPz, const ProjectionRequest& request) {
  Projection projection;
  for (double v = startPz; v > request.abandonmentPsia; v -= request.pzDecrement) {
    if (static_cast<long>(projection.rows.size()) == kMaxProjectionRows) {
      projection.cut = true;
      break;
    }
    projection.rows.push_back({v, cumulativeAt(line, v)});
  }
  projection.abandonmentMcf = cumulativeAt(line, request.abandonmentPsia);
  return projection;
}

namespace {

double firstProjectedPz(const GasWellStudy& study) {
  return study.points.rows[study.points.count - 1].pz - study.request.pzDecrement;
}

}  // namespace

Projection projectDepletion(const GasWellStudy& study) {
  return projectDepletion(study.trend, firstProjectedPz(study), study.request);
}

bool readDecrementOrExit(Console& console, GasWellStudy& study) {
  static constexpr const char* kExitHint = "\n\nEnter a zero to exit ";
  static constexpr const char* kPrompt = "\n\nEnter P/Z projection decrements (psi)        :";
  static constexpr const char* kNegative = "A negative decrement never reaches abandonment.";

  console.clearForPrompt();
  console.write(kExitHint);
  study.request.pzDecrement =
      askNumber(console, kPrompt, [](double decrement) { return decrement < 0 ? kNegative : ""; });
  if (study.request.pzDecrement == 0) {
    console.clearAndHome();
    return false;
  }
  return true;
}

void fitPzTrend(GasWellStudy& study) {
  std::vector<double> cumulative, pz;
  for (int k = 0; k < study.points.count; ++k) {
    cumulative.push_back(study.points.rows[k].cumulativeMcf);
    pz.push_back(study.points.rows[k].pz);
  }
  study.trend = fitLine(cumulative, pz);
  if (study.trend.status != TrendStatus::Fitted) return;
  // The rows lie between the first projected P/Z and abandonment, so a
  // finite production at both ends keeps every row finite; the abandonment
  // figure is shown in single precision.
  const double abandonment = cumulativeAt(study.trend, study.request.abandonmentPsia);
  const double start = firstProjectedPz(study);
  const bool rowsFinite = !(start > study.request.abandonmentPsia) || std::isfinite(cumulativeAt(study.trend, start));
  if (!(std::fabs(abandonment) <= FLT_MAX) || !rowsFinite) study.trend.status = TrendStatus::BeyondRange;
}

void showProjection(Console& console, const GasWellStudy& study) {
  static constexpr const char* kHeading = "                    Projected production at P/Z indicated\n\n";
  static constexpr const char* kRow = "          P/Z =     %4.0f          Cum. mcf =     %12.0f\n";
  static constexpr const char* kCut = "Stopped after %ld rows; a larger decrement reaches abandonment.\n";
  static constexpr const char* kAbandonment = "\n\n               Cumulative mcf at %4.0f psia = %12.0f\n";
  static constexpr const char* kSameProduction = "No trend line: every point has the same cumulative production.\n";
  static constexpr const char* kFlatPz = "No trend line: P/Z does not change with production.\n";
  static constexpr const char* kUnfittable =
      "No trend line: these productions are too large or too close together to fit.\n";
  static constexpr const char* kBeyondRange = "No projection: the production it gives is too large to show.\n";
  // Rows are gathered and handed to the terminal this many bytes at a time.
  static constexpr std::size_t kChunk = 1 << 16;

  console.clearForPrompt();
  console.write(kHeading);
  switch (study.trend.status) {
    case TrendStatus::SameProduction:
      console.write(kSameProduction);
      return;
    case TrendStatus::FlatPz:
      console.write(kFlatPz);
      return;
    case TrendStatus::Unfittable:
      console.write(kUnfittable);
      return;
    case TrendStatus::BeyondRange:
      console.write(kBeyondRange);
      return;
    case TrendStatus::Fitted:
      break;
  }
  const Projection projection = projectDepletion(study);
  std::string text;
  for (const ProjectionRow& row : projection.rows) {
    text += format(kRow, row.pz, row.cumulativeMcf);
    if (text.size() >= kChunk) {
      console.write(text);
      text.clear();
    }
  }
  console.write(text);
  if (projection.cut) console.writef(kCut, kMaxProjectionRows);
  const float abandonmentMcf = static_cast<float>(projection.abandonmentMcf);
  console.writef(kAbandonment, study.request.abandonmentPsia, abandonmentMcf);
  console.write("\n");
}

}  // namespace tarvo
