#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// The 80 x 25 text screen as the programs see it: characters written at a
// cursor that advances, moves to the next line after the last column, and
// scrolls the whole grid up by one line when it passes the bottom row.
class ScreenGrid {
 public:
  ScreenGrid();

  // Every cell blank; the cursor does not move.
  void clear();
  // Row and column counted from 0, clamped to the grid.
  void moveCursor(int row, int column);
  // One character at the cursor. "\n" goes to the start of the next line,
  // "\r" to the start of this one; other control characters show nothing.
  void put(char32_t character);
  // Sets one cell without moving the cursor.
  void setCell(int row, int column, char32_t character);

  int row() const { return row_; }
  int column() const { return column_; }
  // Lines that have scrolled off the top since the grid was made.
  long scrolls() const { return scrolls_; }

  char32_t cell(int row, int column) const;
  // One row as UTF-8, trailing blanks removed.
  std::string rowText(int row) const;
  // The 25 rows, each ended by "\n".
  std::string text() const;

 private:
  void nextLine();
  using Row = std::array<char32_t, kScreenColumns>;
  Row& line(int row) { return cells_[(top_ + row) % kScreenRows]; }
  const Row& line(int row) const { return cells_[(top_ + row) % kScreenRows]; }

  // A ring of rows, so that a scroll moves no characters: screen row r is
  // cells_[(top_ + r) % 25].
  std::array<Row, kScreenRows> cells_;
  int top_ = 0;
  int row_ = 0;
  int column_ = 0;
  long scrolls_ = 0;
};

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t character);

}  // namespace platform
