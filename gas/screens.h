#pragma once

#include <string>

#include "gas/console.h"
#include "gas/study.h"
#include "gas/trend.h"

// The two result screens of a pass: the P/Z table and the projection. They
// read the study and write; nothing is computed here but the rows of the
// projection, made one at a time as they are written.

namespace tarvo {

// The table of bottom-hole pressure, Z, P/Z and production; waits for a key.
void showPzTable(Console& console, const GasWellStudy& study);

// The projection screen. The caller waits for a key after it.
void showProjection(Console& console, const GasWellStudy& study);

// What is said in place of the projection when the pass has no usable
// trend line; empty when it has one. The screen and the report say the same.
std::string missingProjectionText(TrendStatus status);
// Said after the last row when the row limit stopped the projection.
std::string projectionCutText(const ProjectionSequence& projection);

}  // namespace tarvo
