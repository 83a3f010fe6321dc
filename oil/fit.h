#pragma once

#include "oil/records.h"

// The least-squares fit of the two decline curves (see DeclineFit).

namespace belko {

void resetSums(DeclineFit& fit);
// One production figure: x its month number, q its barrels (above zero).
void addPoint(DeclineFit& fit, float x, float q);
// Both curves from the sums, with the number of points in them as N.
void solveFit(DeclineFit& fit, float pointCount);
// N of a pass's fits: its months that produced, the shut-in ones left out
// (every month when none is shut in).
float producingMonths(const ProductionHistory& history);
// a of the curve's equation: e raised to its stored ln a, as a single.
float curveFactor(const DeclineFit& fit, DeclineCurve curve);

}  // namespace belko
