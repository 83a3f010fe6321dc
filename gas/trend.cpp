#include "gas/trend.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>


namespace tarvo {

double cumulativeAt(const PzTrendLine& line, double pz) { return (pz - line.intercept) / line.slope; }

double unitInTheLastPlace(double value) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) return magnitude;
  return std::nextafter(magnitude, HUGE_VAL) - magnitude;
}

bool withinLastPlaces(std::span<const double> values) {
  if (values.empty()) return true;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double apart = *high - *low;
  if (!std::isfinite(apart)) return false;
  const double larger = std::max(std::fabs(*low), std::fabs(*high));
  return apart <= kFlatPzLastPlaces * unitInTheLastPlace(larger);
}

PzTrendLine fitLine(std::span<const double> x, std::span<const double> y) {
  PzTrendLine line;
  if (std::all_of(x.begin(), x.end(), [&](double value) { return value == x.front(); })) {
    line.status = TrendStatus::SameProduction;
    return line;
  }
  // P/Z values this close are one value as far as the arithmetic can tell:
  // the last places of exp and pow differ between runtime libraries, and a
  // line through such values would be their rounding, not the well.
  if (withinLastPlaces(y)) {
    line.status = TrendStatus::FlatPz;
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
  line.gasInPlaceMcf = cumulativeAt(line, 0);
  // From the deviations about the means, which keep their digits where the
  // raw sums of large productions would cancel.
  const double meanX = sx / n, meanY = sy / n;
  double dxx = 0, dyy = 0, dxy = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    dxx += (x[k] - meanX) * (x[k] - meanX);
    dyy += (y[k] - meanY) * (y[k] - meanY);
    dxy += (x[k] - meanX) * (y[k] - meanY);
  }
  line.rSquared = dxy * dxy / (dxx * dyy);
  if (!std::isfinite(line.slope) || !std::isfinite(line.intercept)) {
    line.status = TrendStatus::Unfittable;
  } else if (line.slope == 0) {
    line.status = TrendStatus::FlatPz;
  }
  return line;
}

namespace {

double firstProjectedPz(const GasWellStudy& study) {
  return study.points.rows[study.points.count - 1].pz - study.request.pzDecrement;
}

}  // namespace

ProjectionSequence::ProjectionSequence(const PzTrendLine& line, double startPz, const ProjectionRequest& request)
    : line_(line), request_(request), pz_(startPz) {}

ProjectionSequence::ProjectionSequence(const GasWellStudy& study)
    : ProjectionSequence(study.trend, firstProjectedPz(study), study.request) {}

std::optional<ProjectionRow> ProjectionSequence::next() {
  if (cut_ || !(pz_ > request_.abandonmentPsia)) return std::nullopt;
  if (made_ == kMaxProjectionRows || stalled_) {
    cut_ = true;
    return std::nullopt;
  }
  const ProjectionRow row{pz_, cumulativeAt(line_, pz_)};
  ++made_;
  const double following = pz_ - request_.pzDecrement;
  stalled_ = following == pz_;
  pz_ = following;
  return row;
}

double abandonmentMcf(const GasWellStudy& study) { return cumulativeAt(study.trend, study.request.abandonmentPsia); }

void fitPzTrend(GasWellStudy& study) {
  std::array<double, kMaxPoints> cumulative{}, pz{};
  const std::size_t count = study.points.count;
  for (std::size_t k = 0; k < count; ++k) {
    cumulative[k] = study.points.rows[k].cumulativeMcf;
    pz[k] = study.points.rows[k].pz;
  }
  study.trend = fitLine(std::span(cumulative).first(count), std::span(pz).first(count));
  if (study.trend.status != TrendStatus::Fitted) return;
  // The rows lie between the first projected P/Z and abandonment, so a
  // finite production at both ends keeps every row finite; the abandonment
  // figure is shown in single precision.
  const double abandonment = cumulativeAt(study.trend, study.request.abandonmentPsia);
  const double start = firstProjectedPz(study);
  const bool rowsFinite = !(start > study.request.abandonmentPsia) || std::isfinite(cumulativeAt(study.trend, start));
  if (!(std::fabs(abandonment) <= FLT_MAX) || !rowsFinite) study.trend.status = TrendStatus::BeyondRange;
}

}  // namespace tarvo
