#pragma once

#include "gas/console.h"
#include "platform/base/result.h"
#include "platform/pictures/plot.h"
#include "gas/study.h"

// The P/Z chart of a pass: the chart series drawn as points joined by lines,
// with the operator and well names as its titles.

namespace tarvo {

// The pass's chart series as the screen shows it: its points as marks
// joined by a line in the order they were charted, the axes scaled to them,
// the operator and well names as its titles, no key. The reason instead
// when there is nothing to chart: no point, or one that is not finite.
platform::Result<platform::Chart> pzScreenChart(const GasWellStudy& study);

// Draws the chart on the graphics screen, waits for a key and goes back to
// the text screen. A display without graphics is passed over silently.
void drawPzChart(Console& console, const GasWellStudy& study, const platform::Display& display);

}  // namespace tarvo
