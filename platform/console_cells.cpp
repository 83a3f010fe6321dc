/*
 * Fills console cells from two sources. textCells copies a whole grid in one pass, leaving the
 * colours at their default, while GraphicsCells follows a stream of bytes and keeps its cursor,
 * colour and unfinished bytes between calls. There take cuts the stream into escape sequences,
 * which change that state, and characters, which put writes at the cursor.
 */
#include "platform/console_cells.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display_width.h"

namespace platform {

namespace {

char16_t unitFor(char32_t character) {
  return character > 0xFFFF ? static_cast<char16_t>(kReplacementCharacter) : static_cast<char16_t>(character);
}

// A terminal's colour number (ESC [ 3n m) as the PC colour index.
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void textCells(const ScreenGrid& grid, ConsoleCells& cells, MarkJoiner joinMark) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      ConsoleCell& cell = cellAt(cells, r, c);
      cell = ConsoleCell{};
      const char32_t character = grid.cell(r, c);
      if (character == kWideRightHalf) {
        // The row is filled from the left, so the lead cell is finished, any joined mark included.
        // Where it is not a leading half, this cell stays blank.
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

void GraphicsCells::clear() {
  cells_.fill(ConsoleCell{});
  row_ = column_ = 0;
}

void GraphicsCells::put(char32_t character) {
  if (character < 32 || character == 127) return;
  const int width = characterWidth(character);
  // After a row's last cell the column equals kScreenColumns, so more characters are dropped until
  // the cursor is placed again; a wide one is dropped with one column left.
  if (width == 0 || row_ >= kScreenRows || column_ + width > kScreenColumns) return;
  ConsoleCell& cell = cellAt(cells_, row_, column_);
  cell = {unitFor(character), colour_, ConsoleCell::Half::Whole};
  if (width == 2 && character <= 0xFFFF) {
    cell.half = ConsoleCell::Half::Leading;
    cellAt(cells_, row_, column_ + 1) = {cell.character, colour_, ConsoleCell::Half::Trailing};
  } else if (width == 2) {
    cellAt(cells_, row_, column_ + 1) = {u' ', colour_, ConsoleCell::Half::Whole};
  }
  column_ += width;
}

void GraphicsCells::take(std::string_view bytes) {
  std::string joined;
  if (!partial_.empty()) {
    // Declared outside the block because bytes views it for the rest of the call.
    joined = partial_ + std::string(bytes);
    partial_.clear();
    bytes = joined;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] == '\x1b') {
      if (at + 1 >= bytes.size()) {
        partial_.assign(bytes.substr(at));
        return;
      }
      if (bytes[at + 1] != '[') {  // ESC and one more: nothing here
        at += 2;
        continue;
      }
      // The search starts past the bracket, which itself lies in the range that ends a sequence.
      size_t end = at + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      if (end >= bytes.size()) {
        partial_.assign(bytes.substr(at));
        return;
      }
      sequence(bytes.substr(at + 2, end - at - 2), bytes[end]);
      at = end + 1;
      continue;
    }
    const Utf8Character next = utf8CharacterAt(bytes, at);
    // E6 97 at the end of a piece is kept, and A5 in the next completes 日.
    if (next.length == 0 && at + 4 > bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0xC0) {
      partial_.assign(bytes.substr(at));  // perhaps a character cut in two
      return;
    }
    put(next.length == 0 ? static_cast<unsigned char>(bytes[at]) : next.code);
    at += next.length == 0 ? 1 : static_cast<size_t>(next.length);
  }
}

void GraphicsCells::sequence(std::string_view parameters, char final) {
  const std::string text(parameters);
  if (final == 'H') {
    // atoi stops at the semicolon: "5;10" gives row 4 and column 9, counted from 0.
    const int row = text.empty() ? 1 : std::atoi(text.c_str());
    const size_t semicolon = text.find(';');
    const int column = semicolon == std::string::npos ? 1 : std::atoi(text.c_str() + semicolon + 1);
    row_ = std::clamp(row - 1, 0, kScreenRows - 1);
    column_ = std::clamp(column - 1, 0, kScreenColumns - 1);
  } else if (final == 'J' && text == "2") {
    // clear() homes the cursor, but this sequence must leave it in place.
    const int row = row_, column = column_;
    clear();
    row_ = row;
    column_ = column;
  } else if (final == 'm') {
    const int code = text.empty() ? 0 : std::atoi(text.c_str());
    // 31 picks entry 1, PC colour 4; codes outside 30 to 37 give kNoColour.
    colour_ = code >= 30 && code <= 37 ? kPcColour[code - 30] : kNoColour;
  }
}

}  // namespace platform
