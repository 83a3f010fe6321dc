#pragma once

#include "gas/console.h"
#include "platform/pictures/plot.h"
#include "gas/study.h"

// The P/Z chart of a pass: the chart series drawn as points joined by lines,
// with the operator and well names as its titles.

namespace tarvo {

// Draws the chart on the graphics screen, waits for a key and goes back to
// the text screen. A display without graphics is passed over silently.
void drawPzChart(Console& console, const GasWellStudy& study, const plot::Display& display);

}  // namespace tarvo
