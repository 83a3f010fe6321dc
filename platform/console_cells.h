#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/screen_grid.h"
#include "platform/terminal.h"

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

// The graphics screen as cells, from the bytes the terminal sends for it:
// cursor places (ESC [ row ; column H), clearing (ESC [ 2 J), colours
// (ESC [ 3n m, and ESC [ 0 m or ESC [ 39 m for the console's own) and UTF-8
// characters, which do not wrap; other sequences change nothing. A sequence
// cut between two pieces is taken whole with the next.
class GraphicsCells {
 public:
  GraphicsCells() { clear(); }
  void clear();
  void take(std::string_view bytes);
  const ConsoleCells& cells() const { return cells_; }

 private:
  void sequence(std::string_view parameters, char final);
  void put(char32_t character);

  ConsoleCells cells_;
  int row_ = 0, column_ = 0;
  int colour_ = kNoColour;
  std::string partial_;  // the start of a sequence not yet ended
};

}  // namespace platform
