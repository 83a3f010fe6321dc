#pragma once

#include <span>
#include <vector>

#include "gas/console.h"
#include "gas/study.h"

// The least-squares line of P/Z against cumulative production, and the
// cumulative production it gives at falling P/Z down to abandonment.

namespace tarvo {

// A decrement too small to reach the abandonment pressure in this many rows
// (or too small to change P/Z at all) stops the projection here.
inline constexpr long kMaxProjectionRows = 1000000;

// Ordinary least squares of y on x.
PzTrendLine fitLine(std::span<const double> x, std::span<const double> y);

// Cumulative mcf at a P/Z on the line.
double cumulativeAt(const PzTrendLine& line, double pz);

struct ProjectionRow {
  double pz;  // psia
  double cumulativeMcf;
};

struct Projection {
  std::vector<ProjectionRow> rows;
  bool cut = false;  // stopped at kMaxProjectionRows
  double abandonmentMcf = 0;
};

// Rows from `startPz`, one decrement apart, while above the abandonment
// pressure.
Projection projectDepletion(const PzTrendLine& line, double startPz, const ProjectionRequest& request);
// The projection of the study's pass: from the last point's P/Z.
Projection projectDepletion(const GasWellStudy& study);

// Asks the decrement at the start of a pass; false when it is 0 and the
// program ends.
bool readDecrementOrExit(Console& console, GasWellStudy& study);

void fitPzTrend(GasWellStudy& study);

// The projection screen. The caller waits for a key after it.
void showProjection(Console& console, const GasWellStudy& study);

}  // namespace tarvo
