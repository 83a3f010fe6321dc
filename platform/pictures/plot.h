#pragma once

#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/pictures/chart_model.h"
#include "platform/terminal/terminal.h"

// The chart facility over the terminal's graphics screen: display modes by
// their PC numbers, and a chart (see chart_model.h) laid out and drawn in
// braille dots or ASCII. It knows nothing of what it draws.

namespace platform {

// What the display can show, found once when the program starts (see
// platform::screenAbilities).
struct Display {
  bool graphics = false;  // a terminal that can take the graphics screen
  bool unicode = false;   // a UTF-8 locale: braille dots; otherwise ASCII
  bool colour = false;
};

// PC display modes: 18 (640 x 480, 16 colours) down to 13 and 8 are
// graphics modes, 9 to 12 are no modes, 7 is the 80 x 25 text mode.
inline constexpr int kHighestMode = 18;
inline constexpr int kTextMode = 7;

// Whether the display can show the mode: a graphics display every graphics
// mode, any display the text mode.
bool modeShown(const Display& display, int mode);

// Sets the mode when the display can show it; a graphics mode puts the
// terminal on its graphics screen. False when the mode is refused.
bool setDisplayMode(platform::Terminal& terminal, const Display& display, int mode);
// Back to the text mode and the text screen as it was.
void restoreDefaultMode(platform::Terminal& terminal);

// One cell of a drawn picture.
struct Cell {
  char32_t character = U' ';
  int colour = platform::kNoColour;
};

// A drawn chart, cell by cell, before it goes to the screen.
struct Picture {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;  // row by row

  Picture(int columnCount, int rowCount);
  Cell& at(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
  const Cell& at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
  // UTF-8 text from a cell to the right, cut at the edge.
  void text(int row, int column, std::string_view utf8, int colour = platform::kNoColour);
  std::string rowText(int row) const;  // trailing blanks removed
};

// Where the plot area lies on a picture and how its dots map to the data.
struct PlotArea {
  int top = 0, left = 0, rows = 0, columns = 0;  // cells
  int dotsPerColumn = 1, dotsPerRow = 1;          // 2 x 4 in braille
  Axis x, y;
  int dotsWide() const { return columns * dotsPerColumn; }
  int dotsHigh() const { return rows * dotsPerRow; }
  // The dot of a value, counted from the top-left of the area.
  int dotColumn(double value) const;
  int dotRow(double value) const;
};

// The smallest surface a chart is drawn on.
inline constexpr int kLeastColumns = 80;
inline constexpr int kLeastRows = 25;

struct DrawnChart {
  Picture picture{0, 0};
  PlotArea area;
};

// Lays out a chart on a surface of the given size (at least 80 x 25, or
// the reason it is not laid): its titles, its key (unless the chart has it
// hidden), its axes, its series and upright marks, its notes in the top
// right corner of the plot; a chart with a problem shows the problem in
// place of the plot. In braille a cell shows the dots of every series
// there, in the colour of the last; in ASCII the last series' character.
platform::Result<DrawnChart> layChart(const Chart& chart, const Display& display, int columns, int rows);
// Draws the laid picture on the terminal's graphics screen, which must be set.
void drawPicture(platform::Terminal& terminal, const Picture& picture);

}  // namespace platform
