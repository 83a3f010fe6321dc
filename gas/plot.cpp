/*
 * Lays a scatter chart out as a grid of character cells and sends the grid to the terminal.
 * layScatterChart checks the data, scales both axes, makes room for the labels and draws titles,
 * axes and series into a Picture; drawScatterChart then writes its cells as runs of one colour.
 * Values become dots through the PlotArea, whose axes, size and dots per cell must be set first.
 * With Unicode a cell holds 2 x 4 braille dots, otherwise one ASCII character.
 */
#include "gas/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/screen_grid.h"

namespace plot {

namespace {

// Only a target for scaleAxis: rounding the step to a plain figure can give an axis more or fewer
// ticks.
constexpr int kAxisTicks = 8;
constexpr int kSeriesColour = 3;  // cyan
// Labels go to thousands when the axis reaches this far.
constexpr double kThousandsFrom = 10000;
// Labels this large, or ticks this fine, are written with an exponent.
constexpr double kExponentFrom = 1e7;
constexpr double kFinestPlainStep = 1e-4;

// Braille cells: dot (column, row) of a 2 x 4 cell is this bit above U+2800.
constexpr unsigned kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

struct Strokes {
  char32_t vertical, horizontal, corner, yTick, xTick, line, point;
};
// Line and point are 0 here because drawSeries composes its Unicode characters from braille dots.
constexpr Strokes kBoxStrokes = {U'\u2502', U'\u2500', U'\u2514', U'\u2524', U'\u252c', 0, 0};
constexpr Strokes kAsciiStrokes = {U'|', U'-', U'+', U'+', U'+', U'.', U'*'};

// Columns the text takes on the screen (a wide character takes two).
int lengthOf(std::string_view utf8) { return platform::displayWidth(utf8); }

// The right half of a wide character: a cell that shows nothing of its own.
constexpr char32_t kWideRightHalf = 0;

// Groups the whole digits only: a comma follows a digit when a multiple of three still stands
// before the point. "-12345.6" gets one after the 2, with three digits left, and becomes
// "-12,345.6".
std::string withThousands(const std::string& figure) {
  const std::size_t sign = figure[0] == '-' ? 1 : 0;
  const std::size_t point = std::min(figure.find('.'), figure.size());
  std::string out = figure.substr(0, sign);
  for (std::size_t k = sign; k < point; ++k) {
    out += figure[k];
    const std::size_t left = point - k - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + figure.substr(point);
}

// The dots of the plot area, set one by one and then turned into cells.
class DotField {
 public:
  // Keeps a reference to the area, which must outlive the field and keep its size. Lines and
  // points are separate layers, so that a point can be told from a line crossing the same dot.
  explicit DotField(const PlotArea& area)
      : area_(area), lines_(static_cast<std::size_t>(area.dotsWide() * area.dotsHigh())),
        points_(lines_.size()) {}

  // Dots outside the area are dropped, so the arms of a cross at the edge need no check by the
  // caller.
  void set(int column, int row, bool point) {
    if (column < 0 || row < 0 || column >= area_.dotsWide() || row >= area_.dotsHigh()) return;
    (point ? points_ : lines_)[static_cast<std::size_t>(row * area_.dotsWide() + column)] = true;
  }

  // Every dot on the straight line between two dots, ends included.
  void line(int column0, int row0, int column1, int row1) {
    // Bresenham's line in whole numbers; dy is kept at 0 or below, so one error term serves both
    // directions. From (0,0) to (3,1), dx is 3, dy is -1 and the error starts at 2, which sets
    // (0,0), (1,0), (2,1) and (3,1).
    const int dx = std::abs(column1 - column0), dy = -std::abs(row1 - row0);
    const int stepX = column0 < column1 ? 1 : -1, stepY = row0 < row1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      set(column0, row0, false);
      if (column0 == column1 && row0 == row1) break;
      // Taken once before both tests: the first changes the error, and a diagonal step needs both
      // to judge the same value.
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        column0 += stepX;
      }
      if (twice <= dx) {
        error += dx;
        row0 += stepY;
      }
    }
  }

  // Unlike set(), this and point() check no bounds; the caller must stay inside the area.
  bool dot(int column, int row) const {
    const std::size_t at = static_cast<std::size_t>(row * area_.dotsWide() + column);
    return lines_[at] || points_[at];
  }
  bool point(int column, int row) const { return points_[static_cast<std::size_t>(row * area_.dotsWide() + column)]; }

 private:
  const PlotArea& area_;
  std::vector<bool> lines_, points_;
};

void drawSeries(Picture& picture, const PlotArea& area, const Display& display, std::span<const float> x,
                std::span<const float> y, bool joined) {
  DotField dots(area);
  for (std::size_t k = 0; k < x.size(); ++k) {
    const int column = area.dotColumn(x[k]), row = area.dotRow(y[k]);
    if (joined && k > 0) dots.line(area.dotColumn(x[k - 1]), area.dotRow(y[k - 1]), column, row);
    dots.set(column, row, true);
    if (display.unicode) {  // a small cross marks each point among the braille dots
      for (const auto& [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) dots.set(column + dc, row + dr, true);
    }
  }
  const int colour = display.colour ? kSeriesColour : platform::kNoColour;
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.columns; ++c) {
      char32_t character = 0;
      if (display.unicode) {
        // The eight dots of the cell are gathered into one character: top left (0x01) and bottom
        // right (0x80) alone give 0x81, that is U+2881.
        unsigned bits = 0;
        for (int dr = 0; dr < 4; ++dr)
          for (int dc = 0; dc < 2; ++dc)
            if (dots.dot(c * 2 + dc, r * 4 + dr)) bits |= kBrailleBit[dr][dc];
        if (bits) character = U'\u2800' + bits;
      } else if (dots.dot(c, r)) {
        character = dots.point(c, r) ? kAsciiStrokes.point : kAsciiStrokes.line;
      }
      // A cell without a dot is left as it was.
      if (character) picture.at(area.top + r, area.left + c) = {character, colour};
    }
  }
}

// Tick values of an axis, low to high.
std::vector<double> ticksOf(const Axis& axis) {
  std::vector<double> ticks;
  // Ticks are counted in whole steps and multiplied out, so that no rounding error adds up along
  // the axis. The limit of 64 bounds the list whatever the step.
  const long first = std::lround(axis.low / axis.step), last = std::lround(axis.high / axis.step);
  for (long k = first; k <= last && ticks.size() < 64; ++k) ticks.push_back(static_cast<double>(k) * axis.step);
  return ticks;
}

std::string axisTitle(const std::string& title, const Axis& axis) {
  return axis.labelDivisor == 1000 ? title + " (thousands)" : title;
}

}  // namespace

bool modeShown(const Display& display, int mode) {
  if (mode == kTextMode) return true;
  const bool graphicsMode = mode == 6 || mode == 8 || (mode >= 13 && mode <= kHighestMode);
  return graphicsMode && display.graphics;
}

bool setDisplayMode(platform::Terminal& terminal, const Display& display, int mode) {
  // A refused mode leaves the terminal as it is.
  if (!modeShown(display, mode)) return false;
  if (mode == kTextMode) {
    terminal.leaveGraphics();
  } else {
    terminal.enterGraphics();
  }
  return true;
}

void restoreDefaultMode(platform::Terminal& terminal) { terminal.leaveGraphics(); }

ScatterChart scatterDefaults() { return {}; }

Axis scaleAxis(double smallest, double largest, int ticks) {
  // Equal values would give a step of 0, so the range is widened by a tenth each way: 50 alone
  // becomes 45 to 55, and with 8 ticks the axis runs from 44 to 56 by 2.
  if (!(largest > smallest)) {
    const double pad = smallest == 0 ? 1 : std::fabs(smallest) * 0.1;
    smallest -= pad;
    largest += pad;
  }
  // The step is rounded up to 1, 2, 5 or 10 times a power of ten. For 0 to 3014 and 8 ticks the
  // rough step is about 431, the fraction 4.31, the step 500, and the axis ends at 3500.
  const double rough = (largest - smallest) / std::max(ticks - 1, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  const double fraction = rough / magnitude;
  const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  Axis axis;
  axis.step = nice * magnitude;
  // A little slack, so that 0.9 / 0.1 = 9.000000000000002 ends at 0.9.
  axis.low = std::floor(smallest / axis.step + 1e-9) * axis.step;
  axis.high = std::ceil(largest / axis.step - 1e-9) * axis.step;
  // dotColumn and dotRow divide by high - low, which must not be 0.
  if (!(axis.high > axis.low)) axis.high = axis.low + axis.step;
  if (std::max(std::fabs(axis.low), std::fabs(axis.high)) >= kThousandsFrom) axis.labelDivisor = 1000;
  // No "-0" at the bottom of an axis that starts at 0.
  if (axis.low == 0) axis.low = 0;
  return axis;
}

std::string tickLabel(const Axis& axis, double value) {
  const double shown = value / axis.labelDivisor;
  const double step = axis.step / axis.labelDivisor;
  char text[64];
  if (std::fabs(shown) >= kExponentFrom || (step < kFinestPlainStep && shown != 0)) {
    std::snprintf(text, sizeof text, "%.3g", shown);
    return text;
  }
  // Just enough decimals to tell neighbouring ticks apart: a shown step of 0.5 gives one, a step
  // of 2 or 500 none. The slack keeps a logarithm a hair under a whole number from adding a
  // decimal.
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
  std::snprintf(text, sizeof text, "%.*f", decimals, shown);
  std::string label = text;
  // A value that rounds to 0 from below loses its sign: "-0.0" becomes "0.0".
  if (label[0] == '-' && label.find_first_of("123456789") == std::string::npos) label.erase(0, 1);
  return withThousands(label);
}

Picture::Picture(int columnCount, int rowCount)
    : columns(columnCount), rows(rowCount), cells(static_cast<std::size_t>(std::max(0, columnCount * rowCount))) {}

void Picture::text(int row, int column, std::string_view utf8, int colour) {
  if (row < 0 || row >= rows) return;
  for (char32_t c : platform::decodeUtf8(utf8)) {
    const int width = platform::characterWidth(c);
    if (width == 0) continue;  // a control character or a mark that would join the cell before
    // A wide character that would pass the last column is left out whole, and the text ends there.
    if (column + width > columns) break;
    if (column >= 0) {
      at(row, column) = {c, colour};
      // The marker keeps one cell per screen column; rowText and drawScatterChart skip it when
      // they collect characters.
      if (width == 2) at(row, column + 1) = {kWideRightHalf, colour};
    }
    column += width;
  }
}

std::string Picture::rowText(int row) const {
  std::u32string text;
  for (int c = 0; c < columns; ++c)
    if (at(row, c).character != kWideRightHalf) text += at(row, c).character;
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return platform::encodeUtf8(text);
}

// The low end falls on dot 0 and the high end on the last dot: on an axis from 0 to 3500 over 141
// dots, 1750 lands on dot 70.
int PlotArea::dotColumn(double value) const {
  return static_cast<int>(std::lround((value - x.low) / (x.high - x.low) * (dotsWide() - 1)));
}

// Measured down from the high end, since row 0 is at the top.
int PlotArea::dotRow(double value) const {
  return static_cast<int>(std::lround((y.high - value) / (y.high - y.low) * (dotsHigh() - 1)));
}

DrawnChart layScatterChart(const ScatterChart& chart, std::span<const float> x, std::span<const float> y,
                           const Display& display, int columns, int rows) {
  DrawnChart drawn;
  // Each later check overwrites the result, so with several faults the highest number is returned.
  if (x.empty()) drawn.result = 1;
  if (x.size() != y.size()) drawn.result = 2;
  for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) {
    if (!std::isfinite(x[k]) || !std::isfinite(y[k])) drawn.result = 3;
  }
  if (columns < kLeastColumns || rows < kLeastRows) drawn.result = 4;
  // Must come before the scaling: minmax_element gives no value to read from an empty series.
  if (drawn.result != 0) return drawn;

  const auto [xLow, xHigh] = std::minmax_element(x.begin(), x.end());
  const auto [yLow, yHigh] = std::minmax_element(y.begin(), y.end());
  PlotArea& area = drawn.area;
  area.x = scaleAxis(*xLow, *xHigh, kAxisTicks);
  area.y = scaleAxis(*yLow, *yHigh, kAxisTicks);
  area.dotsPerColumn = display.unicode ? 2 : 1;
  area.dotsPerRow = display.unicode ? 4 : 1;

  // Rows: the two titles, a blank, the y-axis title, the plot, the x axis,
  // its labels and its title.
  const std::vector<double> yTicks = ticksOf(area.y), xTicks = ticksOf(area.x);
  int labelWidth = 0;
  for (double tick : yTicks) labelWidth = std::max(labelWidth, lengthOf(tickLabel(area.y, tick)));
  area.top = 4;
  // The three rows kept below are the axis, its labels and its title. With 25 rows the plot gets
  // 18, from row 4 to row 21, and the axis is row 22.
  area.rows = rows - area.top - 3;
  // The widest y label fixes the left edge: one blank column and the axis line stand between the
  // labels and the plot.
  area.left = labelWidth + 2;
  area.columns = columns - area.left;

  Picture& picture = drawn.picture = Picture(columns, rows);
  const int titleColour = display.colour ? chart.titleColour : platform::kNoColour;
  picture.text(0, 0, chart.mainTitle, titleColour);
  picture.text(1, 0, chart.subTitle, titleColour);
  picture.text(3, 0, axisTitle(chart.yAxisTitle, area.y));

  const Strokes& strokes = display.unicode ? kBoxStrokes : kAsciiStrokes;
  const int axisColumn = area.left - 1, axisRow = area.top + area.rows;
  for (int r = area.top; r < axisRow; ++r) picture.at(r, axisColumn).character = strokes.vertical;
  for (int c = area.left; c < columns; ++c) picture.at(axisRow, c).character = strokes.horizontal;
  picture.at(axisRow, axisColumn).character = strokes.corner;
  for (double tick : yTicks) {
    const int r = area.top + area.dotRow(tick) / area.dotsPerRow;
    const std::string label = tickLabel(area.y, tick);
    picture.text(r, labelWidth - lengthOf(label), label);
    // Replaces the axis stroke already in this cell, so the axis must be drawn before its ticks.
    picture.at(r, axisColumn).character = strokes.yTick;
  }
  int labelsEnd = 0;  // the column after the last x label written
  for (double tick : xTicks) {
    const int c = area.left + area.dotColumn(tick) / area.dotsPerColumn;
    picture.at(axisRow, c).character = strokes.xTick;
    const std::string label = tickLabel(area.x, tick);
    const int width = lengthOf(label);
    const int start = std::clamp(c - width / 2, 0, columns - width);
    // A label that would leave no blank after the one before is skipped, though its tick stays:
    // after a label ending in column 19, the next must start at 21 or later.
    if (start < labelsEnd + 1 && labelsEnd > 0) continue;
    picture.text(axisRow + 1, start, label);
    labelsEnd = start + width;
  }
  const std::string xTitle = axisTitle(chart.xAxisTitle, area.x);
  picture.text(axisRow + 2, area.left + std::max(0, (area.columns - lengthOf(xTitle)) / 2), xTitle);

  // Drawn last, with the axes and the dots per cell settled.
  drawSeries(picture, area, display, x, y, chart.joined);
  return drawn;
}

int drawScatterChart(platform::Terminal& terminal, const Display& display, const ScatterChart& chart,
                     std::span<const float> x, std::span<const float> y) {
  const DrawnChart drawn = layScatterChart(chart, x, y, display, platform::kScreenColumns, platform::kScreenRows);
  if (drawn.result != 0) return drawn.result;
  const Picture& picture = drawn.picture;
  // Each row in runs of one colour, blanks between them skipped.
  for (int r = 0; r < picture.rows; ++r) {
    for (int c = 0; c < picture.columns;) {
      const Cell& first = picture.at(r, c);
      if (first.character == U' ') {
        ++c;
        continue;
      }
      std::u32string run;
      const int start = c;
      // Blanks of the same colour inside a run are written with it. The first cell always matches
      // itself, so c moves on and the loop ends.
      for (; c < picture.columns && picture.at(r, c).colour == first.colour; ++c)
        if (picture.at(r, c).character != kWideRightHalf) run += picture.at(r, c).character;
      while (!run.empty() && run.back() == U' ') run.pop_back();
      terminal.drawGraphics(r, start, platform::encodeUtf8(run), first.colour);
    }
  }
  terminal.flush();
  return 0;
}

}  // namespace plot
