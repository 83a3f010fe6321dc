#pragma once

#include <array>
#include <string_view>

#include "platform/terminal/screen_grid.h"

namespace platform {

// Colours of the graphics screen, by the PC's colour index: 0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 dark yellow (brown), 7 light
// grey; kNoColour is the terminal's own.
inline constexpr int kNoColour = -1;

// The graphics screen (the chart's) as the Terminal keeps it: 80 x 25 cells
// of a character and a colour, the model every renderer draws it from. A
// wide character fills its cell and the next, which holds kWideRightHalf.
class GraphicsScreen {
 public:
  struct Cell {
    char32_t character = U' ';
    int colour = kNoColour;
    bool operator==(const Cell&) const = default;
  };

  GraphicsScreen() { clear(); }
  void clear() { cells_.fill(Cell{}); }
  // UTF-8 text from the row and column in the colour. It does not wrap:
  // what passes the last column is left out; so are control characters
  // and combining marks.
  void draw(int row, int column, std::string_view text, int colour);
  const Cell& cell(int row, int column) const { return cells_[static_cast<size_t>(row * kScreenColumns + column)]; }

 private:
  std::array<Cell, kScreenRows * kScreenColumns> cells_;
};

}  // namespace platform
