#include "platform/terminal/screen_grid.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

const ScreenGrid::Row ScreenGrid::kBlankRow = [] {
  Row blank;
  blank.fill(Cell{});
  return blank;
}();

ScreenGrid::ScreenGrid() { clear(); }

void ScreenGrid::clear() {
  cells_.fill(kBlankRow);
  lastLine_ = -1;
}

void ScreenGrid::moveCursor(int row, int column) {
  row_ = std::clamp(row, 0, kScreenRows - 1);
  column_ = std::clamp(column, 0, kScreenColumns - 1);
  lastLine_ = -1;
}

void ScreenGrid::nextLine() {
  column_ = 0;
  if (row_ < kScreenRows - 1) {
    ++row_;
    return;
  }
  if (scrollWatch_) scrollWatch_->topRowLeaving(*this);
  top_ = (top_ + 1) % kScreenRows;
  line(kScreenRows - 1) = kBlankRow;
  ++scrolls_;
}

void ScreenGrid::newLines(long count) {
  if (count <= 0) return;
  lastLine_ = -1;
  column_ = 0;
  const long down = std::min(count, static_cast<long>(kScreenRows - 1 - row_));
  row_ += static_cast<int>(down);
  const long scrolled = count - down;
  if (scrollWatch_) {
    // Every row that leaves is told of, blank ones too.
    for (long k = 0; k < scrolled; ++k) {
      scrollWatch_->topRowLeaving(*this);
      top_ = (top_ + 1) % kScreenRows;
      line(kScreenRows - 1) = kBlankRow;
    }
    scrolls_ += scrolled;
    return;
  }
  // After a screenful of scrolls every row is blank, and more change nothing
  // but the count.
  for (long k = 0; k < std::min(scrolled, static_cast<long>(kScreenRows)); ++k) {
    top_ = (top_ + 1) % kScreenRows;
    line(kScreenRows - 1) = kBlankRow;
  }
  scrolls_ += scrolled;
}

void ScreenGrid::place(int row, int column, char32_t character, int width) {
  Row& cells = line(row);
  if (cells[column].character == kWideRightHalf && column > 0) cells[column - 1] = Cell{};
  const int after = column + width;
  if (after < kScreenColumns && cells[after].character == kWideRightHalf) cells[after] = Cell{};
  cells[column] = Cell{character, 0};
  if (width == 2) cells[column + 1] = Cell{kWideRightHalf, 0};
}

void ScreenGrid::put(char32_t character) {
  if (character == U'\n') {
    nextLine();
    lastLine_ = -1;
  } else if (character == U'\r') {
    column_ = 0;
    lastLine_ = -1;
  } else if (isControl(character)) {
    return;
  } else if (const int width = characterWidth(character); width == 0) {
    if (lastLine_ >= 0 && cells_[lastLine_][lastColumn_].mark == 0) cells_[lastLine_][lastColumn_].mark = character;
  } else {
    if (width == 2 && column_ == kScreenColumns - 1) {
      place(row_, column_, U' ', 1);
      nextLine();
    }
    place(row_, column_, character, width);
    lastLine_ = (top_ + row_) % kScreenRows;
    lastColumn_ = column_;
    column_ += width;
    if (column_ == kScreenColumns) nextLine();
  }
}

size_t ScreenGrid::putAscii(std::string_view text) {
  const int count = static_cast<int>(std::min(text.size(), static_cast<size_t>(kScreenColumns - column_)));
  if (count == 0) return 0;
  const int ring = (top_ + row_) % kScreenRows;
  Cell* cells = cells_[ring].data();
  const int after = column_ + count;
  // Only the ends of the run can cover half of a wide character: each
  // character blanks the half after it before the next one is written.
  if (cells[column_].character == kWideRightHalf && column_ > 0) cells[column_ - 1] = Cell{};
  if (after < kScreenColumns && cells[after].character == kWideRightHalf) cells[after] = Cell{};
  const char* bytes = text.data();
  // A cell is its character and no mark: one 8-byte store a character.
  static_assert(sizeof(Cell) == sizeof(std::uint64_t));
  constexpr int kCharacterShift = std::endian::native == std::endian::little ? 0 : 32;
  for (int c = column_; c < after; ++c) {
    const std::uint64_t cell = static_cast<std::uint64_t>(static_cast<unsigned char>(*bytes++)) << kCharacterShift;
    std::memcpy(static_cast<void*>(&cells[c]), &cell, sizeof cell);
  }
  lastLine_ = ring;
  lastColumn_ = after - 1;
  column_ = after;
  if (column_ == kScreenColumns) nextLine();
  return static_cast<size_t>(count);
}

void ScreenGrid::setCell(int row, int column, char32_t character) {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns || isControl(character)) return;
  const int width = characterWidth(character);
  if (width == 1) {
    place(row, column, character, 1);
  } else if (width == 2 && column < kScreenColumns - 1) {
    place(row, column, character, 2);
  }
}

int ScreenGrid::lastRow() const { return lastLine_ < 0 ? -1 : (lastLine_ - top_ + kScreenRows) % kScreenRows; }

char32_t ScreenGrid::cell(int row, int column) const {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return U' ';
  return line(row)[column].character;
}

char32_t ScreenGrid::mark(int row, int column) const {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return 0;
  return line(row)[column].mark;
}

int ScreenGrid::rowLength(int row) const {
  if (row < 0 || row >= kScreenRows) return 0;
  const Row& cells = line(row);
  int end = kScreenColumns;
  while (end > 0 && cells[end - 1].character == U' ' && cells[end - 1].mark == 0) --end;
  return end;
}

std::string ScreenGrid::rowText(int row, int fromColumn) const {
  if (row < 0 || row >= kScreenRows) return {};
  const Row& cells = line(row);
  const int end = rowLength(row);
  std::string text;
  for (int c = std::max(fromColumn, 0); c < end; ++c) {
    if (cells[c].character == kWideRightHalf) continue;
    appendUtf8(text, cells[c].character);
    if (cells[c].mark != 0) appendUtf8(text, cells[c].mark);
  }
  return text;
}

std::string ScreenGrid::text() const {
  std::string all;
  for (int r = 0; r < kScreenRows; ++r) all += rowText(r) + "\n";
  return all;
}

namespace {

bool printableAscii(char c) { return static_cast<unsigned char>(c - 0x20) < 0x5F; }

// Eight bytes of text as one word, each byte in its own eighth.
constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// A byte of the word is 0 (the subtraction borrows into its high bit, which
// was clear).
constexpr std::uint64_t zeroByte(std::uint64_t word) { return (word - kEachByte) & ~word & kHighBits; }

// Some byte of the word is not a printable ASCII character: it has its high
// bit set, is below a blank, or is DEL.
constexpr std::uint64_t notAllPrintable(std::uint64_t word) {
  return (word & kHighBits) | ((word - 0x20 * kEachByte) & ~word & kHighBits) | zeroByte(word ^ (0x7F * kEachByte));
}

}  // namespace

size_t printableAsciiLength(std::string_view text) {
  // A word of eight bytes at a time while they are all printable, then byte
  // by byte to the first that is not.
  size_t length = 0;
  for (; length + sizeof(std::uint64_t) <= text.size(); length += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + length, sizeof word);
    if (notAllPrintable(word)) break;
  }
  while (length < text.size() && printableAscii(text[length])) ++length;
  return length;
}

}  // namespace platform
