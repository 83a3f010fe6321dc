/*
 * Turns the text grid or the graphics screen into console cells, setting each cell afresh on every
 * call. Both passes go left to right along a row, because the right half of a wide character
 * copies what was already settled in the cell before it. Only the text pass joins combining marks,
 * and only the graphics pass carries colours over.
 */
#include "platform/terminal/console_cells.h"

#include "platform/base/display_width.h"

namespace platform {

namespace {

// A plain cast would keep just the low 16 bits and show an unrelated character: U+1F600 would
// become U+F600.
char16_t unitFor(char32_t character) {
  return character > 0xFFFF ? static_cast<char16_t>(kReplacementCharacter) : static_cast<char16_t>(character);
}

}  // namespace

void textCells(const ScreenGrid& grid, ConsoleCells& cells, MarkJoiner joinMark) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      ConsoleCell& cell = cellAt(cells, r, c);
      cell = ConsoleCell{};
      const char32_t character = grid.cell(r, c);
      if (character == kWideRightHalf) {
        // In column 0 this names the cell itself, which keeps the index inside the array; the test
        // of c below then leaves the cell blank.
        ConsoleCell& lead = cellAt(cells, r, c > 0 ? c - 1 : 0);
        if (c > 0 && lead.half == ConsoleCell::Half::Leading) {
          cell.character = lead.character;
          cell.half = ConsoleCell::Half::Trailing;
        }
        continue;
      }
      cell.character = unitFor(character);
      if (const char32_t mark = grid.mark(r, c); mark != 0 && character <= 0xFFFF && joinMark != nullptr) {
        if (const char16_t joined = joinMark(cell.character, mark); joined != 0) cell.character = joined;
      }
      // A wide character beyond one unit is a narrow replacement and a blank.
      if (characterWidth(character) == 2 && character <= 0xFFFF) cell.half = ConsoleCell::Half::Leading;
    }
  }
}

void graphicsCells(const GraphicsScreen& graphics, ConsoleCells& cells) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const GraphicsScreen::Cell& drawn = graphics.cell(r, c);
      ConsoleCell& cell = cellAt(cells, r, c);
      // A right half whose lead was replaced stays this blank, in its own colour.
      cell = ConsoleCell{u' ', drawn.colour, ConsoleCell::Half::Whole};
      if (drawn.character == kWideRightHalf) {
        const ConsoleCell& lead = cellAt(cells, r, c > 0 ? c - 1 : 0);
        // A wide character beyond one unit is a narrow replacement and a blank.
        if (c > 0 && lead.half == ConsoleCell::Half::Leading) cell = {lead.character, drawn.colour, ConsoleCell::Half::Trailing};
        continue;
      }
      cell.character = unitFor(drawn.character);
      if (characterWidth(drawn.character) == 2 && drawn.character <= 0xFFFF) cell.half = ConsoleCell::Half::Leading;
    }
  }
}

}  // namespace platform
