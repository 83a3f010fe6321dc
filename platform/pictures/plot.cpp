/*
 * Lays a chart out as a grid of character cells and sends such a grid to the terminal. layChart
 * places titles, key, axes and labels, then turns values into dots through PlotArea, gathers them
 * in a DotField for each series or upright mark, and has putDots turn them into braille or ASCII
 * cells. Later drawing goes over earlier, so the order of the steps in layChart decides what stays
 * visible. drawPicture alone sends the cells out, while setDisplayMode and restoreDefaultMode
 * switch the terminal in and out of graphics.
 */
#include "platform/pictures/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/screen_grid.h"

namespace platform {

namespace {

// Braille cells: dot (column, row) of a 2 x 4 cell is this bit above U+2800.
constexpr unsigned kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

struct Strokes {
  char32_t vertical, horizontal, corner, yTick, xTick, line, point;
};
constexpr Strokes kBoxStrokes = {U'\u2502', U'\u2500', U'\u2514', U'\u2524', U'\u252c', 0, 0};
constexpr Strokes kAsciiStrokes = {U'|', U'-', U'+', U'+', U'+', U'.', U'*'};

// Columns the text takes on the screen (a wide character takes two).
int lengthOf(std::string_view utf8) { return platform::displayWidth(utf8); }


// The dots of the plot area, set one by one and then turned into cells.
class DotField {
 public:
  // Keeps a reference to the area, which must outlive the field and keep its size, as the dots are
  // indexed by its width.
  explicit DotField(const PlotArea& area)
      : area_(area), lines_(static_cast<std::size_t>(area.dotsWide() * area.dotsHigh())),
        points_(lines_.size()) {}

  // Dots outside the plot are dropped here, so callers may pass the ends of lines or the arms of
  // marks that reach past the edge.
  void set(int column, int row, bool point) {
    if (column < 0 || row < 0 || column >= area_.dotsWide() || row >= area_.dotsHigh()) return;
    (point ? points_ : lines_)[static_cast<std::size_t>(row * area_.dotsWide() + column)] = true;
  }

  // Every dot on the straight line between two dots, ends included.
  void line(int column0, int row0, int column1, int row1) {
    // Whole-number line stepping: `error` tells which way the dots have strayed from the true
    // line. From (0, 0) to (3, 1) dx is 3, dy is -1 and the error starts at 2; the dots set are
    // (0, 0), (1, 0), (2, 1) and (3, 1).
    const int dx = std::abs(column1 - column0), dy = -std::abs(row1 - row0);
    const int stepX = column0 < column1 ? 1 : -1, stepY = row0 < row1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      set(column0, row0, false);
      if (column0 == column1 && row0 == row1) break;
      // Taken once for both tests, as the first one changes the error; when both hold, the step is
      // diagonal.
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

  // Unlike set, this does not check the range: column and row must lie within the area.
  bool dot(int column, int row) const {
    const std::size_t at = static_cast<std::size_t>(row * area_.dotsWide() + column);
    return lines_[at] || points_[at];
  }
  bool point(int column, int row) const { return points_[static_cast<std::size_t>(row * area_.dotsWide() + column)]; }

 private:
  const PlotArea& area_;
  std::vector<bool> lines_, points_;
};

std::string axisTitle(const std::string& title, const Axis& axis) {
  return axis.labelDivisor == 1000 ? title + " (thousands)" : title;
}

}  // namespace

bool modeShown(const Display& display, int mode) {
  if (mode == kTextMode) return true;
  const bool graphicsMode = mode == 6 || mode == 8 || (mode >= 13 && mode <= kHighestMode);
  return graphicsMode && display.graphics;
}

// A mode that cannot be shown returns false and leaves the terminal as it is.
bool setDisplayMode(platform::Terminal& terminal, const Display& display, int mode) {
  if (!modeShown(display, mode)) return false;
  if (mode == kTextMode) {
    terminal.leaveGraphics();
  } else {
    terminal.enterGraphics();
  }
  return true;
}

void restoreDefaultMode(platform::Terminal& terminal) { terminal.leaveGraphics(); }

// A negative product gives no cells rather than a huge count after the cast.
Picture::Picture(int columnCount, int rowCount)
    : columns(columnCount), rows(rowCount), cells(static_cast<std::size_t>(std::max(0, columnCount * rowCount))) {}

// Writes from the column on and cuts at the right edge. Text that starts left of the picture loses
// the characters before column 0, but they still move the position on.
void Picture::text(int row, int column, std::string_view utf8, int colour) {
  if (row < 0 || row >= rows) return;
  for (char32_t c : platform::decodeUtf8(utf8)) {
    const int width = platform::characterWidth(c);
    if (width == 0) continue;  // a control character or a mark that would join the cell before
    // A wide character with room for only one of its halves ends the text.
    if (column + width > columns) break;
    if (column >= 0) {
      at(row, column) = {c, colour};
      // The right half gets a marker of its own, which rowText and drawPicture leave out, so the
      // character is sent once and still fills two cells.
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

// The first dot is the axis's low end and the last its high end: with 101 dots for 0 to 100, 50
// falls on dot 50. A linear value beyond the axis gives a dot outside the plot, which DotField
// drops; a logarithmic one is held to the edge.
int PlotArea::dotColumn(double value) const {
  if (x.logarithmic) return static_cast<int>(std::lround(axisFraction(x, value) * (dotsWide() - 1)));
  return static_cast<int>(std::lround((value - x.low) / (x.high - x.low) * (dotsWide() - 1)));
}

// Rows count downward, so the distance is measured from the high end: with 41 dots for 0 to 100,
// 75 falls on row 10.
int PlotArea::dotRow(double value) const {
  if (y.logarithmic) return static_cast<int>(std::lround((1 - axisFraction(y, value)) * (dotsHigh() - 1)));
  return static_cast<int>(std::lround((y.high - value) / (y.high - y.low) * (dotsHigh() - 1)));
}

void drawPicture(platform::Terminal& terminal, const Picture& picture) {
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
      // Blanks of the same colour stay inside a run, as they keep the characters after them in
      // their columns.
      for (; c < picture.columns && picture.at(r, c).colour == first.colour; ++c)
        if (picture.at(r, c).character != kWideRightHalf) run += picture.at(r, c).character;
      while (!run.empty() && run.back() == U' ') run.pop_back();
      terminal.drawGraphics(r, start, platform::encodeUtf8(run), first.colour);
    }
  }
  terminal.flush();
}

namespace {

// The dots of one series (or of the upright marks) into the picture's cells:
// in braille a cell shows every series' dots in the colour of the last one
// there; in ASCII the last series' own character.
void putDots(Picture& picture, const PlotArea& area, const Display& display, const DotField& dots, char32_t ascii,
             int colour) {
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.columns; ++c) {
      Cell& cell = picture.at(area.top + r, area.left + c);
      if (display.unicode) {
        unsigned bits = 0;
        for (int dr = 0; dr < 4; ++dr)
          for (int dc = 0; dc < 2; ++dc)
            if (dots.dot(c * 2 + dc, r * 4 + dr)) bits |= kBrailleBit[dr][dc];
        if (!bits) continue;
        // Braille dots already in the cell are kept and joined with the new ones: 0x01 there and
        // 0x08 now give U+2809. Any other character, such as a blank, counts as no dots and is
        // replaced.
        const unsigned before = cell.character >= U'\u2800' && cell.character <= U'\u28ff' ? cell.character - 0x2800 : 0;
        cell = {static_cast<char32_t>(U'\u2800' + (bits | before)), colour};
      } else if (dots.dot(c, r)) {
        cell = {ascii, colour};
      }
    }
  }
}

}  // namespace

// Builds the whole picture in memory and draws nothing on the terminal. A size below the least is
// refused first, since the fixed rows and the label column would leave no proper plot.
platform::Result<DrawnChart> layChart(const Chart& chart, const Display& display, int columns, int rows) {
  if (columns < kLeastColumns || rows < kLeastRows)
    return platform::Failure{"a chart takes at least " + std::to_string(kLeastColumns) + " x " +
                             std::to_string(kLeastRows) + " cells"};
  DrawnChart drawn;
  Picture& picture = drawn.picture = Picture(columns, rows);
  const int titleColour = display.colour ? chart.titleColour : platform::kNoColour;
  picture.text(0, 0, chart.title, titleColour);
  picture.text(1, 0, chart.subTitle, titleColour);
  // The key: each series by its character, then the upright marks.
  if (chart.keyShown) {
    int keyColumn = 0;
    for (const Series& series : chart.series) {
      const std::string glyph = platform::encodeUtf8(std::u32string(1, display.unicode ? U'\u2022' : series.ascii));
      picture.text(2, keyColumn, glyph, display.colour ? series.colour : platform::kNoColour);
      picture.text(2, keyColumn + 2, series.name);
      // Two columns for the character and a blank, then the name, then three blanks before the
      // next entry.
      keyColumn += 2 + lengthOf(series.name) + 3;
    }
    for (const UprightMark& mark : chart.uprights) {
      picture.text(2, keyColumn, "| " + mark.label);
      keyColumn += 2 + lengthOf(mark.label) + 3;
    }
  }
  picture.text(3, 0, axisTitle(chart.yTitle, chart.y));

  PlotArea& area = drawn.area;
  area.x = chart.x;
  area.y = chart.y;
  area.dotsPerColumn = display.unicode ? 2 : 1;
  area.dotsPerRow = display.unicode ? 4 : 1;
  const std::vector<double> yTicks = axisTicks(area.y), xTicks = axisTicks(area.x);
  int labelWidth = 0;
  // The widest y label must be known before the plot's left edge and width, and so before a value
  // can be turned into a column.
  for (double tick : yTicks) labelWidth = std::max(labelWidth, lengthOf(tickLabel(area.y, tick)));
  area.top = 4;
  // Four rows lie above the plot and three below: the axis line, its labels and its title. Of 24
  // rows the plot gets 17, the axis is row 21 and the title row 23.
  area.rows = rows - area.top - 3;
  // Leaves a blank column after the labels and one for the upright axis.
  area.left = labelWidth + 2;
  area.columns = columns - area.left;
  const int axisRow = area.top + area.rows;
  // The titles, the key and the measured area are already in place; only the message is added,
  // with no axes or series.
  if (!chart.problem.empty()) {
    picture.text(area.top + area.rows / 2, std::max(0, (columns - lengthOf(chart.problem)) / 2), chart.problem);
    return drawn;
  }

  const Strokes& strokes = display.unicode ? kBoxStrokes : kAsciiStrokes;
  const int axisColumn = area.left - 1;
  // The plain axis lines come first, because the tick characters below replace single cells of
  // them.
  for (int r = area.top; r < axisRow; ++r) picture.at(r, axisColumn).character = strokes.vertical;
  for (int c = area.left; c < columns; ++c) picture.at(axisRow, c).character = strokes.horizontal;
  picture.at(axisRow, axisColumn).character = strokes.corner;
  for (double tick : yTicks) {
    // A dot row divided by the dots in a cell gives the cell: in braille, dot row 10 lies in cell
    // row 2.
    const int r = area.top + area.dotRow(tick) / area.dotsPerRow;
    const std::string label = tickLabel(area.y, tick);
    picture.text(r, labelWidth - lengthOf(label), label);
    picture.at(r, axisColumn).character = strokes.yTick;
  }
  int labelsEnd = 0;
  for (double tick : xTicks) {
    const int c = area.left + area.dotColumn(tick) / area.dotsPerColumn;
    picture.at(axisRow, c).character = strokes.xTick;
    const std::string label = chart.xTickLabel(tick);
    const int width = lengthOf(label);
    const int start = std::clamp(c - width / 2, 0, columns - width);
    // A label needs a blank after the one before it: when that ended at column 12, the next may
    // start at 13 but not at 12. A label left out still has its tick on the axis.
    if (start < labelsEnd + 1 && labelsEnd > 0) continue;
    picture.text(axisRow + 1, start, label);
    labelsEnd = start + width;
  }
  const std::string xTitle = axisTitle(chart.xTitle, area.x);
  picture.text(axisRow + 2, area.left + std::max(0, (area.columns - lengthOf(xTitle)) / 2), xTitle);

  // Drawn before the series, so that where they meet the cell takes the colour or character of the
  // series.
  for (const UprightMark& mark : chart.uprights) {
    DotField dots(area);
    const int column = area.dotColumn(mark.x);
    // In braille every second dot is set, which gives a dotted line.
    for (int row = 0; row < area.dotsHigh(); row += display.unicode ? 2 : 1) dots.set(column, row, false);
    putDots(picture, area, display, dots, U'|', platform::kNoColour);
  }
  for (const Series& series : chart.series) {
    // A fresh field for each series keeps its dots apart, so putDots can give them its own colour
    // and character.
    DotField dots(area);
    const int colour = display.colour ? series.colour : platform::kNoColour;
    for (std::size_t k = 0; k < series.points.size(); ++k) {
      const Point& p = series.points[k];
      const int column = area.dotColumn(p.x), row = area.dotRow(p.y);
      if (series.stroke != Stroke::None && k > 0)
        dots.line(area.dotColumn(series.points[k - 1].x), area.dotRow(series.points[k - 1].y), column, row);
      // In braille a mark is a small cross of five dots, which stands out from a line one dot
      // thick; in ASCII it is one character.
      if (series.mark != Mark::None) {
        dots.set(column, row, true);
        if (display.unicode)
          for (const auto& [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) dots.set(column + dc, row + dr, true);
      } else if (series.points.size() == 1) {
        dots.set(column, row, false);
      }
    }
    putDots(picture, area, display, dots, series.ascii, colour);
  }
  // The notes, right-aligned in the top right corner of the plot.
  for (std::size_t k = 0; k < chart.notes.size(); ++k) {
    // Drawn last, over the series. A note wider than the plot starts at its left edge and is cut
    // at the right.
    const int width = lengthOf(chart.notes[k]);
    picture.text(area.top + static_cast<int>(k), std::max(area.left, columns - width), chart.notes[k]);
  }
  return drawn;
}

}  // namespace platform
