/*
 * Turns a chart into the text of an SVG picture by appending elements to one string from back to
 * front, since SVG paints a later element over an earlier one. svgChart writes the titles, key,
 * plot frame, grid, axes, upright marks and notes, then the series' lines and last their marks.
 * svgPosition maps data to picture units, figure writes the computed coordinates, and textAt
 * passes its strings through xmlText. A chart with a problem ends after the frame with the
 * problem's text. Nothing is kept between calls.
 */
#include "platform/pictures/svg_chart.h"

#include <cmath>
#include <cstdio>

#include "platform/base/utf8.h"

namespace platform {

namespace {

constexpr const char* kInk = "#000000";
constexpr const char* kGrid = "#d0d0d0";
constexpr const char* kFont = "font-family=\"sans-serif\"";

// Colours for the screen's colour index, dark enough to print as black.
const char* inkOf(int colour) {
  switch (colour) {
    case 1: return "#1f3fbf";
    case 2: return "#1a7a1a";
    case 3: return "#007a8a";
    case 4: return "#b01010";
    case 5: return "#8a1a8a";
    case 6: return "#7a5a00";
    default: return kInk;
  }
}

// The attribute brings its own leading space because callers append it straight after a closing
// quote. Stroke::None gives the same empty text as an unbroken line, so callers test for it first.
const char* dashOf(Stroke stroke) {
  switch (stroke) {
    case Stroke::Dashed: return " stroke-dasharray=\"9,5\"";
    case Stroke::Dotted: return " stroke-dasharray=\"2,4\"";
    default: return "";
  }
}

// A figure of the picture: two decimals, never "nan" or "inf" (callers
// leave out what is not finite; 0 stands in should one come).
std::string figure(double value) {
  if (!std::isfinite(value)) value = 0;
  char text[40];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string out = text;
  // A small negative such as -0.004 rounds to "-0.00"; the sign is dropped so that equal positions
  // read alike.
  if (out == "-0.00") out = "0.00";
  return out;
}

// Seventeen significant digits give a reader back the exact double; through figure an axis end of
// 0.00123 would come out as 0.00.
std::string number(double value) {
  if (!std::isfinite(value)) value = 0;
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Escapes text but not extra, which must be finished attributes with a leading space, since it
// follows kFont directly. y is the baseline, not the top of the letters.
void textAt(std::string& out, double x, double y, std::string_view text, const char* extra = "") {
  out += "<text x=\"" + figure(x) + "\" y=\"" + figure(y) + "\" " + kFont + extra + ">" + xmlText(text) + "</text>\n";
}

// Shapes are centred on the point. The diamond is filled white and hides a line passing under it,
// while the square has no fill and lets it show.
void markAt(std::string& out, Mark mark, Point at, const char* ink) {
  const std::string x = figure(at.x), y = figure(at.y);
  switch (mark) {
    case Mark::Circle:
      out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"4\" fill=\"" + ink + "\"/>\n";
      break;
    case Mark::Square:
      out += "<rect x=\"" + figure(at.x - 3.5) + "\" y=\"" + figure(at.y - 3.5) +
             "\" width=\"7\" height=\"7\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1.5\"/>\n";
      break;
    case Mark::Triangle:
      out += "<path d=\"M" + x + "," + figure(at.y - 5) + " L" + figure(at.x + 4.5) + "," + figure(at.y + 3.5) + " L" +
             figure(at.x - 4.5) + "," + figure(at.y + 3.5) + " Z\" fill=\"" + ink + "\"/>\n";
      break;
    case Mark::Diamond:
      out += "<path d=\"M" + x + "," + figure(at.y - 6) + " L" + figure(at.x + 6) + "," + y + " L" + x + "," +
             figure(at.y + 6) + " L" + figure(at.x - 6) + "," + y + " Z\" fill=\"#ffffff\" stroke=\"" + ink +
             "\" stroke-width=\"2\"/>\n";
      break;
    case Mark::Tick:
      out += "<path d=\"M" + x + "," + figure(at.y - 4) + " L" + x + "," + figure(at.y + 4) + "\" stroke=\"" + ink +
             "\" stroke-width=\"1\"/>\n";
      break;
    case Mark::None:
      break;
  }
}

void strokeSample(std::string& out, const Series& series, double x, double y) {
  const char* ink = inkOf(series.colour);
  if (series.stroke != Stroke::None) {
    out += "<path d=\"M" + figure(x) + "," + figure(y) + " L" + figure(x + 28) + "," + figure(y) + "\" stroke=\"" +
           ink + "\" stroke-width=\"2\" fill=\"none\"" + dashOf(series.stroke) + "/>\n";
  }
  if (series.mark != Mark::None) markAt(out, series.mark, {x + 14, y}, ink);
}

}  // namespace

// An ampersand is escaped wherever it stands, so text must come here only once. Tabs and line ends
// are dropped with the other control characters.
std::string xmlText(std::string_view text) {
  std::string out;
  for (char32_t c : platform::decodeUtf8(text)) {
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0xfffe || c == 0xffff) continue;
    if (c >= 0xd800 && c <= 0xdfff) c = platform::kReplacementCharacter;
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      default: platform::appendUtf8(out, c);
    }
  }
  return out;
}

// SVG's y grows downwards, so the fraction is taken off the bottom edge: 0 lands at 460, 0.5 at
// 460 - 0.5 * 350 = 285 and 1 at 110.
Point svgPosition(const Chart& chart, Point value) {
  return {kSvgPlotLeft + axisFraction(chart.x, value.x) * (kSvgPlotRight - kSvgPlotLeft),
          kSvgPlotBottom - axisFraction(chart.y, value.y) * (kSvgPlotBottom - kSvgPlotTop)};
}

std::string svgChart(const Chart& chart) {
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:chart=\"urn:x-tarvo-belko:chart\" version=\"1.1\" "
         "width=\"260mm\" height=\"180mm\" viewBox=\"0 0 " + figure(kSvgWidth) + " " + figure(kSvgHeight) + "\">\n";
  out += "<title>" + xmlText(chart.title) + (chart.subTitle.empty() ? "" : " - " + xmlText(chart.subTitle)) +
         "</title>\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + figure(kSvgWidth) + "\" height=\"" + figure(kSvgHeight) +
         "\" fill=\"#ffffff\"/>\n";
  textAt(out, 20, 32, chart.title, " font-size=\"18\" font-weight=\"bold\"");
  textAt(out, 20, 54, chart.subTitle, " font-size=\"14\"");

  const double width = kSvgPlotRight - kSvgPlotLeft, height = kSvgPlotBottom - kSvgPlotTop;
  // The key, in rows above the plot: marks first, as the eye looks for them.
  double keyX = kSvgPlotLeft, keyY = 80;
  // Called before an entry is drawn, to start a new row when it would pass 770. With keyX at 700
  // and 109 needed, 809 is too far, so the entry moves to x 100, 17 units lower. An entry at a
  // row's start stays there however long it is, since a new row would give it no more room.
  auto room = [&keyX, &keyY](double needed) {
    if (keyX > kSvgPlotLeft && keyX + needed > kSvgWidth - 10) {
      keyX = kSvgPlotLeft;
      keyY += 17;
    }
  };
  for (auto series = chart.series.rbegin(); series != chart.series.rend(); ++series) {
    // The width is an estimate: 34 units up to the name, 6.5 for each character and 10 of gap, so
    // a name of 10 characters needs 109. Decoded characters are counted, since bytes would make
    // accented names too wide.
    const double needed = 44 + 6.5 * static_cast<double>(platform::decodeUtf8(series->name).size());
    room(needed);
    strokeSample(out, *series, keyX, keyY - 4);
    textAt(out, keyX + 34, keyY, series->name, " font-size=\"12\"");
    keyX += needed;
  }
  for (const UprightMark& mark : chart.uprights) {
    const double needed = 34 + 6.5 * static_cast<double>(platform::decodeUtf8(mark.label).size());
    room(needed);
    out += "<path d=\"M" + figure(keyX + 14) + "," + figure(keyY - 12) + " L" + figure(keyX + 14) + "," +
           figure(keyY + 4) + "\" stroke=\"" + std::string(kInk) + "\" stroke-width=\"1.5\" stroke-dasharray=\"6,3,2,3\"/>\n";
    textAt(out, keyX + 24, keyY, mark.label, " font-size=\"12\"");
    keyX += needed;
  }

  out += "<rect id=\"plot\" x=\"" + figure(kSvgPlotLeft) + "\" y=\"" + figure(kSvgPlotTop) + "\" width=\"" +
         figure(width) + "\" height=\"" + figure(height) + "\" fill=\"none\" stroke=\"" + kGrid + "\"/>\n";
  // Returns before any tick, axis or series position is worked out, so the axis values are not
  // read; the closing tag has to be written here too.
  if (!chart.problem.empty()) {
    textAt(out, kSvgPlotLeft + width / 2, kSvgPlotTop + height / 2, chart.problem,
           " font-size=\"16\" text-anchor=\"middle\"");
    out += "</svg>\n";
    return out;
  }

  // Grid lines and tick labels.
  for (double tick : axisTicks(chart.x)) {
    const double x = svgPosition(chart, {tick, chart.y.low}).x;
    out += "<path d=\"M" + figure(x) + "," + figure(kSvgPlotTop) + " L" + figure(x) + "," + figure(kSvgPlotBottom + 5) +
           "\" stroke=\"" + kGrid + "\" stroke-width=\"1\"/>\n";
    textAt(out, x, kSvgPlotBottom + 20, chart.xTickLabel(tick), " font-size=\"12\" text-anchor=\"middle\"");
  }
  for (double tick : axisTicks(chart.y)) {
    const double y = svgPosition(chart, {chart.x.low, tick}).y;
    out += "<path d=\"M" + figure(kSvgPlotLeft - 5) + "," + figure(y) + " L" + figure(kSvgPlotRight) + "," + figure(y) +
           "\" stroke=\"" + kGrid + "\" stroke-width=\"1\"/>\n";
    textAt(out, kSvgPlotLeft - 8, y + 4, tickLabel(chart.y, tick), " font-size=\"12\" text-anchor=\"end\"");
  }
  // The axes, with the values at their ends.
  auto axisLine = [&out](const char* id, const Axis& axis, double x1, double y1, double x2, double y2) {
    out += std::string("<line id=\"") + id + "\" x1=\"" + figure(x1) + "\" y1=\"" + figure(y1) + "\" x2=\"" +
           figure(x2) + "\" y2=\"" + figure(y2) + "\" stroke=\"" + kInk + "\" stroke-width=\"1.5\" chart:low=\"" +
           number(axis.low) + "\" chart:high=\"" + number(axis.high) + "\" chart:log=\"" +
           (axis.logarithmic ? "1" : "0") + "\"/>\n";
  };
  // Both axes run from their low end to their high end, so x1, y1 belongs to chart:low and x2, y2
  // to chart:high; the y axis therefore goes upwards, from 460 to 110.
  axisLine("x-axis", chart.x, kSvgPlotLeft, kSvgPlotBottom, kSvgPlotRight, kSvgPlotBottom);
  axisLine("y-axis", chart.y, kSvgPlotLeft, kSvgPlotBottom, kSvgPlotLeft, kSvgPlotTop);
  std::string xTitle = chart.xTitle, yTitle = chart.yTitle;
  if (!chart.x.logarithmic && chart.x.labelDivisor == 1000) xTitle += " (thousands)";
  if (!chart.y.logarithmic && chart.y.labelDivisor == 1000) yTitle += " (thousands)";
  textAt(out, kSvgPlotLeft + width / 2, kSvgPlotBottom + 44, xTitle, " font-size=\"14\" text-anchor=\"middle\"");
  // SVG applies the right-hand transform first: the text is turned about its own origin at 0,0,
  // then moved to 24,285, halfway up the plot. Placed by x and y instead, it would swing around
  // the picture's corner.
  textAt(out, 0, 0, yTitle,
         (" font-size=\"14\" text-anchor=\"middle\" transform=\"translate(24," + figure(kSvgPlotTop + height / 2) +
          ") rotate(-90)\"").c_str());

  for (const UprightMark& mark : chart.uprights) {
    const double x = svgPosition(chart, {mark.x, chart.y.low}).x;
    out += "<path d=\"M" + figure(x) + "," + figure(kSvgPlotTop) + " L" + figure(x) + "," + figure(kSvgPlotBottom) +
           "\" stroke=\"" + kInk + "\" stroke-width=\"1.5\" stroke-dasharray=\"6,3,2,3\"/>\n";
    textAt(out, x - 4, kSvgPlotBottom - 8, mark.label, " font-size=\"12\" text-anchor=\"end\"");
  }
  // The notes in the top right corner, on white.
  if (!chart.notes.empty()) {
    // The box is sized from an estimate of 6.8 units a character. With a longest note of 20
    // characters, 136 units, it runs from 598 to 744 and the text from about 603 to 739, leaving 5
    // on each side. Two notes make it 8 + 32 = 40 high.
    double longest = 0;
    for (const std::string& note : chart.notes)
      longest = std::max(longest, 6.8 * static_cast<double>(platform::decodeUtf8(note).size()));
    const double boxHeight = 8 + 16 * static_cast<double>(chart.notes.size());
    out += "<rect x=\"" + figure(kSvgPlotRight - longest - 16) + "\" y=\"" + figure(kSvgPlotTop + 6) + "\" width=\"" +
           figure(longest + 10) + "\" height=\"" + figure(boxHeight) +
           "\" fill=\"#ffffff\" stroke=\"#808080\" stroke-width=\"0.5\"/>\n";
    for (std::size_t k = 0; k < chart.notes.size(); ++k)
      textAt(out, kSvgPlotRight - 11, kSvgPlotTop + 22 + 16 * static_cast<double>(k), chart.notes[k],
             " font-size=\"12\" text-anchor=\"end\"");
  }
  // Lines first, marks over them.
  for (const Series& series : chart.series) {
    if (series.stroke == Stroke::None || series.points.size() < 2) continue;
    out += "<polyline fill=\"none\" stroke=\"" + std::string(inkOf(series.colour)) + "\" stroke-width=\"2\"" +
           dashOf(series.stroke) + " points=\"";
    for (const Point& point : series.points) {
      // Leaving a point out does not break the line: the polyline joins its neighbours straight
      // across the gap.
      if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
      const Point at = svgPosition(chart, point);
      out += figure(at.x) + "," + figure(at.y) + " ";
    }
    out += "\"/>\n";
  }
  // A separate pass over all the series, so that the line of a later series cannot cover the marks
  // of an earlier one.
  for (const Series& series : chart.series) {
    if (series.mark == Mark::None) continue;
    out += "<g class=\"marks\">\n";
    for (const Point& point : series.points) {
      if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
      markAt(out, series.mark, svgPosition(chart, point), inkOf(series.colour));
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace platform
