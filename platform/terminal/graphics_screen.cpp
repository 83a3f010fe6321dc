/*
 * Writes text along one row of cells, keeping no lone half when it overwrites part of a wide
 * character.
 */
#include "platform/terminal/graphics_screen.h"

#include "platform/base/display_width.h"
#include "platform/base/utf8.h"

namespace platform {

void GraphicsScreen::draw(int row, int column, std::string_view text, int colour) {
  if (row < 0 || row >= kScreenRows || column < 0) return;
  if (colour < 0 || colour >= 8) colour = kNoColour;
  for (char32_t character : decodeUtf8(text)) {
    if (character < 32 || character == 127) continue;
    const int width = characterWidth(character);
    // A wide character at column 79 would reach column 80 and is skipped, but column stays 79, so
    // a narrow one after it is still drawn there.
    if (width == 0 || column + width > kScreenColumns) continue;
    Cell* at = &cells_[static_cast<size_t>(row * kScreenColumns + column)];
    // Half of a wide character written over blanks its other half.
    if (at->character == kWideRightHalf && column > 0) at[-1] = Cell{};
    if (column + width < kScreenColumns && at[width].character == kWideRightHalf) at[width] = Cell{};
    at[0] = Cell{character, colour};
    if (width == 2) at[1] = Cell{kWideRightHalf, colour};
    column += width;
  }
}

}  // namespace platform
