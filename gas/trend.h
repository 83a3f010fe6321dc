#pragma once

#include <optional>
#include <span>

#include "gas/study.h"

// The least-squares line of P/Z against cumulative production, and the
// cumulative production it gives at falling P/Z down to abandonment.

namespace tarvo {

// A decrement too small to reach the abandonment pressure in this many rows
// stops the projection here; one too small to change P/Z at all (beside a
// P/Z of 1e308, say) stops it after its first row, which would only repeat.
inline constexpr long kMaxProjectionRows = 1000000;

// P/Z values at most this many units in the last place apart are a flat
// line: no trend.
inline constexpr double kFlatPzLastPlaces = 4;

// The distance from |value| to the next larger double.
double unitInTheLastPlace(double value);

// Whether the values all lie within kFlatPzLastPlaces units in the last
// place of the larger magnitude among them.
bool withinLastPlaces(std::span<const double> values);

// Ordinary least squares of y on x; P/Z values within the last places of
// each other are a flat line.
PzTrendLine fitLine(std::span<const double> x, std::span<const double> y);

// Cumulative mcf at a P/Z on the line.
double cumulativeAt(const PzTrendLine& line, double pz);

struct ProjectionRow {
  double pz;  // psia
  double cumulativeMcf;
};

// The projected P/Z values of a pass, made one at a time as they are
// written: from a starting P/Z, one decrement apart, while above the
// abandonment pressure. Nothing is kept of the rows already made.
class ProjectionSequence {
 public:
  ProjectionSequence(const PzTrendLine& line, double startPz, const ProjectionRequest& request);
  // The pass of the study: from the last point's P/Z less one decrement.
  explicit ProjectionSequence(const GasWellStudy& study);

  // The next row; nothing once abandonment is reached or the row limit is.
  std::optional<ProjectionRow> next();
  // The row limit, or a decrement that no longer changes P/Z, ended the
  // sequence before abandonment.
  bool cut() const { return cut_; }
  // It was the decrement.
  bool stalled() const { return cut_ && stalled_; }

 private:
  PzTrendLine line_;
  ProjectionRequest request_;
  double pz_;
  long made_ = 0;
  bool cut_ = false;
  bool stalled_ = false;
};

// Cumulative mcf at the abandonment pressure, in double precision.
double abandonmentMcf(const GasWellStudy& study);

void fitPzTrend(GasWellStudy& study);

}  // namespace tarvo
