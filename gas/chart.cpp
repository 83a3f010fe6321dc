#include "gas/chart.h"

#include <span>

#include "gas/waits.h"

namespace tarvo {

namespace {

constexpr int kTitleColour = 6;  // dark yellow
constexpr const char* kXAxisTitle = "Cumulative mcf produced";
constexpr const char* kYAxisTitle = "P/Z";
constexpr const char* kCantDraw = "Error:  can't draw chart";

}  // namespace

void drawPzChart(Console& console, const GasWellStudy& study, const plot::Display& display) {
  platform::Terminal& terminal = console.terminal();
  int mode = plot::kHighestMode;
  while (mode > plot::kTextMode && !plot::setDisplayMode(terminal, display, mode)) --mode;
  if (mode == plot::kTextMode) {
    // No chart here: a replay of a session saved where it was drawn passes
    // over its key.
    terminal.passOver(waits::kChartKey);
    return;
  }

  plot::ScatterChart chart = plot::scatterDefaults();
  chart.mainTitle = study.header.operatorName;
  chart.subTitle = study.header.wellName;
  chart.titleColour = kTitleColour;
  chart.xAxisTitle = kXAxisTitle;
  chart.yAxisTitle = kYAxisTitle;
  const std::size_t count = static_cast<std::size_t>(std::max<int>(study.chart.count, 0));
  const int result = plot::drawScatterChart(terminal, display, chart, std::span(study.chart.cumulative).first(count),
                                            std::span(study.chart.pz).first(count));
  if (result != 0) {
    plot::restoreDefaultMode(terminal);
    // Left on the screen until a key, or the next question would clear it
    // before it could be read.
    console.write("\n\n");
    console.write(kCantDraw);
    console.waitForKey(waits::kChartKey);
    return;
  }
  console.waitForKey(waits::kChartKey);
  plot::restoreDefaultMode(terminal);
}

}  // namespace tarvo
