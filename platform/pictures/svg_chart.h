#pragma once

#include <string>
#include <string_view>

#include "platform/pictures/chart_model.h"

// A chart as a self-contained SVG 1.1 picture: no script, no external font
// or image, its texts as text; 260 x 180 mm, so that it fits an A4 or a
// Letter page turned on its side; marks of distinct shapes and lines of
// distinct strokes, so that it reads in black and white. No figure in it is
// ever a NaN or an infinity: a point that is not finite is left out.

namespace platform {

// The picture's size in its own units (the viewBox), and where the plot
// lies in it. The axes' lines carry their values in the chart namespace
// (chart:low, chart:high, chart:log), so that a reader can find where a
// value lands.
inline constexpr double kSvgWidth = 780;
inline constexpr double kSvgHeight = 540;
inline constexpr double kSvgPlotLeft = 100;
inline constexpr double kSvgPlotTop = 110;
inline constexpr double kSvgPlotRight = 750;
inline constexpr double kSvgPlotBottom = 460;

// Where a point lands in the picture's units.
Point svgPosition(const Chart& chart, Point value);

std::string svgChart(const Chart& chart);

// Text as XML character data: & < > " escaped, and what XML cannot hold (a
// control character, bytes that are not UTF-8) left out or replaced.
std::string xmlText(std::string_view text);

}  // namespace platform
