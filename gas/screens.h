#pragma once

#include "gas/console.h"
#include "gas/projection.h"
#include "gas/study.h"

// The two result screens of a pass: the P/Z table and the projection. They
// read the study and write.

namespace tarvo {

// The table of bottom-hole pressure, Z, P/Z and production; waits for a key.
void showPzTable(Console& console, const GasWellStudy& study);

// The projection screen. The caller waits for a key after it. A writer
// alongside (the CSV file's tables) is handed each part of the projection
// as the screen is, in the same walk.
void showProjection(Console& console, const GasWellStudy& study, ProjectionWriter* alongside = nullptr);

}  // namespace tarvo
