#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/pictures/chart_model.h"
#include "platform/terminal/terminal.h"

// The chart facility over the terminal's graphics screen: display modes by
// their PC numbers, a scatter chart of one series with its axes scaled to the
// data, and a chart of several series (see chart_model.h) drawn in braille
// dots or ASCII. It knows nothing of what it draws.

namespace plot {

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

// A scatter chart's description, the facility's defaults until set.
struct ScatterChart {
  std::string mainTitle;  // left-justified on the top row
  std::string subTitle;   // left-justified under it
  int titleColour = platform::kNoColour;
  std::string xAxisTitle;
  std::string yAxisTitle;
  bool joined = true;  // points joined by lines in series order
};

ScatterChart scatterDefaults();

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
  int result = 0;  // 0 drawn; otherwise the series could not be drawn
  Picture picture{0, 0};
  PlotArea area;
};

// Lays out the chart on a surface of the given size. Not drawn (a non-zero
// result) without points, with x and y of different lengths, with values
// that are not finite, or on a surface under 80 x 25.
DrawnChart layScatterChart(const ScatterChart& chart, std::span<const float> x, std::span<const float> y,
                           const Display& display, int columns, int rows);

// Lays out a chart of several series on a surface of the given size (at
// least 80 x 25, or nothing is laid): its titles, its key, its axes, its
// series and upright marks, its notes in the top right corner of the plot;
// a chart with a problem shows the problem in place of the plot.
DrawnChart layChart(const Chart& chart, const Display& display, int columns, int rows);
// Draws the laid picture on the terminal's graphics screen, which must be set.
void drawPicture(platform::Terminal& terminal, const Picture& picture);

// Draws the chart on the terminal's graphics screen, which must be set; 0
// when drawn, non-zero when the series could not be drawn.
int drawScatterChart(platform::Terminal& terminal, const Display& display, const ScatterChart& chart,
                     std::span<const float> x, std::span<const float> y);

}  // namespace plot
