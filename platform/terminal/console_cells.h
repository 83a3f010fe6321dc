#pragma once

#include <array>

#include "platform/terminal/graphics_screen.h"
#include "platform/terminal/screen_grid.h"

// The screen as the cells of a console that is drawn cell by cell (the
// Windows console): one UTF-16 unit and a colour a cell. Pure and portable.
namespace platform {

struct ConsoleCell {
  enum class Half { Whole, Leading, Trailing };  // the halves of a wide character
  char16_t character = u' ';
  int colour = kNoColour;  // the PC colour index, or the console's own
  Half half = Half::Whole;
  bool operator==(const ConsoleCell&) const = default;
};

using ConsoleCells = std::array<ConsoleCell, kScreenRows * kScreenColumns>;

inline ConsoleCell& cellAt(ConsoleCells& cells, int row, int column) {
  return cells[static_cast<size_t>(row * kScreenColumns + column)];
}
inline const ConsoleCell& cellAt(const ConsoleCells& cells, int row, int column) {
  return cells[static_cast<size_t>(row * kScreenColumns + column)];
}

// Joins a character and its combining mark into one unit where the system
// has them as one; 0 where it does not (the mark is then left out).
using MarkJoiner = char16_t (*)(char16_t character, char32_t mark);

// The text grid as cells. A wide character is a leading and a trailing
// half, both holding it; a character beyond one UTF-16 unit shows as the
// replacement character, in one cell and a blank if it is wide.
void textCells(const ScreenGrid& grid, ConsoleCells& cells, MarkJoiner joinMark);

// The graphics screen as cells, each in its colour, halves and units as
// for the text grid.
void graphicsCells(const GraphicsScreen& graphics, ConsoleCells& cells);

}  // namespace platform
