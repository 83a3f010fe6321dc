#pragma once

#include "gas/study.h"

// The points the P/Z chart draws, rebuilt on every pass: the measured points
// in table order, the projection rows that fit, then the abandonment point.

namespace tarvo {

// Single precision as the chart takes it, held within float's range.
float toSingle(double value);

// The measured points at positions 0 to count - 1.
void chartMeasuredPoints(GasWellStudy& study);

// After the measured points: the projection rows while room is left for
// the abandonment point, then the abandonment point. Nothing without a
// trend line.
void chartProjection(GasWellStudy& study);

}  // namespace tarvo
