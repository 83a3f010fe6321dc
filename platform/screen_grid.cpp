/*
 * Keeps a text screen in memory and converts between UTF-8 and code points. Characters go in
 * through put at the cursor, which wraps and scrolls by way of nextLine, or through setCell
 * without touching the cursor. Row access goes through line(), which finds a screen row in the
 * ring of rows by top_. rowText and text read the same cells back out with encodeUtf8, while
 * decodeUtf8 stands apart from the grid.
 */
#include "platform/screen_grid.h"

#include <algorithm>

namespace platform {

ScreenGrid::ScreenGrid() { clear(); }

void ScreenGrid::clear() {
  for (auto& line : cells_) line.fill(U' ');
}

void ScreenGrid::moveCursor(int row, int column) {
  row_ = std::clamp(row, 0, kScreenRows - 1);
  column_ = std::clamp(column, 0, kScreenColumns - 1);
}

void ScreenGrid::nextLine() {
  column_ = 0;
  if (row_ < kScreenRows - 1) {
    ++row_;
    return;
  }
  // Moving top_ on by one makes the old top row the new bottom row, so it still holds its old text
  // and has to be blanked. With top_ at 24 the next scroll brings it back to 0.
  top_ = (top_ + 1) % kScreenRows;
  line(kScreenRows - 1).fill(U' ');
  ++scrolls_;
}

void ScreenGrid::put(char32_t character) {
  if (character == U'\n') {
    nextLine();
  } else if (character == U'\r') {
    column_ = 0;
  } else if (character >= 32 && character != 127) {
    line(row_)[column_] = character;
    // The wrap comes at once after the last column, so column_ stays below 80 and a "\n" put after
    // exactly 80 characters leaves an empty row.
    if (++column_ == kScreenColumns) nextLine();
  }
}

void ScreenGrid::setCell(int row, int column, char32_t character) {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return;
  line(row)[column] = character;
}

char32_t ScreenGrid::cell(int row, int column) const {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return U' ';
  return line(row)[column];
}

std::string ScreenGrid::rowText(int row) const {
  if (row < 0 || row >= kScreenRows) return {};
  const Row& cells = line(row);
  int end = kScreenColumns;
  while (end > 0 && cells[end - 1] == U' ') --end;
  return encodeUtf8(std::u32string_view(cells.data(), end));
}

std::string ScreenGrid::text() const {
  std::string all;
  for (int r = 0; r < kScreenRows; ++r) all += rowText(r) + "\n";
  return all;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

// Malformed bytes are taken one by one as Latin-1 characters, so nothing is lost.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, and each later byte adds six bits: 0xC3 0xA9 starts as 3 and
    // becomes (3 << 6) | 0x29, which is 0xE9.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += static_cast<char32_t>(lead);
      ++i;
    } else {
      out += c;
      i += length;
    }
  }
  return out;
}

}  // namespace platform
