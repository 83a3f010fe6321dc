#include "gas/chart.h"

#include <algorithm>
#include <cmath>

#include "gas/waits.h"

namespace tarvo {

namespace {

constexpr int kTitleColour = 6;   // dark yellow
constexpr int kSeriesColour = 3;  // cyan
constexpr int kAxisTicks = 8;
constexpr const char* kXAxisTitle = "Cumulative mcf produced";
constexpr const char* kYAxisTitle = "P/Z";
constexpr const char* kCantDraw = "Error:  can't draw chart";

}  // namespace

platform::Result<platform::Chart> pzScreenChart(const GasWellStudy& study) {
  const int count = std::max<int>(study.chart.count, 0);
  if (count == 0) return platform::Failure{"the pass has no point to chart"};
  platform::Chart chart;
  chart.title = study.header.operatorName;
  chart.subTitle = study.header.wellName;
  chart.titleColour = kTitleColour;
  chart.keyShown = false;
  chart.xTitle = kXAxisTitle;
  chart.yTitle = kYAxisTitle;
  // The points joined in the order they were charted, then marked over the
  // line: one series of each, in the same colour.
  platform::Series line{"", platform::Mark::None, platform::Stroke::Solid, kSeriesColour, U'.', {}};
  for (int k = 0; k < count; ++k) {
    const float x = study.chart.cumulative[static_cast<std::size_t>(k)];
    const float y = study.chart.pz[static_cast<std::size_t>(k)];
    if (!std::isfinite(x) || !std::isfinite(y)) return platform::Failure{"a charted point is not a finite number"};
    line.points.push_back({x, y});
  }
  const auto [xLow, xHigh] = std::minmax_element(study.chart.cumulative.begin(), study.chart.cumulative.begin() + count);
  const auto [yLow, yHigh] = std::minmax_element(study.chart.pz.begin(), study.chart.pz.begin() + count);
  chart.x = platform::scaleAxis(*xLow, *xHigh, kAxisTicks);
  chart.y = platform::scaleAxis(*yLow, *yHigh, kAxisTicks);
  platform::Series points{"", platform::Mark::Circle, platform::Stroke::None, kSeriesColour, U'*', line.points};
  chart.series.push_back(std::move(line));
  chart.series.push_back(std::move(points));
  return chart;
}

void drawPzChart(Console& console, const GasWellStudy& study, const platform::Display& display) {
  platform::Terminal& terminal = console.terminal();
  int mode = platform::kHighestMode;
  while (mode > platform::kTextMode && !platform::setDisplayMode(terminal, display, mode)) --mode;
  if (mode == platform::kTextMode) {
    // No chart here: a replay of a session saved where it was drawn passes
    // over its key.
    terminal.passOver(waits::kChartKey);
    return;
  }

  const platform::Result<platform::Chart> chart = pzScreenChart(study);
  const platform::Result<platform::DrawnChart> drawn =
      chart ? platform::layChart(*chart, display, platform::kScreenColumns, platform::kScreenRows)
            : platform::Result<platform::DrawnChart>(chart.failure());
  if (!drawn) {
    platform::restoreDefaultMode(terminal);
    // Left on the screen until a key, or the next question would clear it
    // before it could be read.
    console.write("\n\n");
    console.write(kCantDraw);
    console.waitForKey(waits::kChartKey);
    return;
  }
  platform::drawPicture(terminal, drawn->picture);
  console.waitForKey(waits::kChartKey);
  platform::restoreDefaultMode(terminal);
}

}  // namespace tarvo
