#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/base/display_width.h"
#include "platform/base/utf8.h"

namespace platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// The second cell of a wide character.
inline constexpr char32_t kWideRightHalf = 0;

// The 80 x 25 text screen as the programs see it: characters written at a
// cursor that advances, moves to the next line after the last column, and
// scrolls the whole grid up by one line when it passes the bottom row.
//
// A wide character (characterWidth 2) fills two cells and is never split
// across rows: one that would start in the last column leaves that column
// blank and starts the next row. A character written over half of a wide one
// blanks its other half, as terminals do. A combining mark joins the
// character written just before it (one mark per cell is kept).
class ScreenGrid {
 public:
  // Told of every row that scrolls off the top, just before it goes.
  class ScrollWatch {
   public:
    virtual ~ScrollWatch() = default;
    virtual void topRowLeaving(const ScreenGrid& grid) = 0;
  };

  ScreenGrid();
  // nullptr: none.
  void watchScrolls(ScrollWatch* watch) { scrollWatch_ = watch; }

  // Every cell blank; the cursor does not move.
  void clear();
  // Row and column counted from 0, clamped to the grid.
  void moveCursor(int row, int column);
  // One character at the cursor. "\n" goes to the start of the next line,
  // "\r" to the start of this one; other control characters show nothing.
  void put(char32_t character);
  // Printable ASCII characters (see printableAsciiLength), as put writes them
  // one by one, as many as fit in the rest of the cursor's row; how many.
  size_t putAscii(std::string_view text);
  // As many "\n" as the count, at once.
  void newLines(long count);
  // Sets one cell without moving the cursor.
  void setCell(int row, int column, char32_t character);

  // Where the last character written starts, until a line end, a cursor
  // move or a clear: the cell a combining mark written now joins. Row -1
  // when there is none.
  int lastRow() const;
  int lastColumn() const { return lastColumn_; }

  int row() const { return row_; }
  int column() const { return column_; }
  // Lines that have scrolled off the top since the grid was made.
  long scrolls() const { return scrolls_; }

  // The character in the cell; kWideRightHalf in the second cell of a wide one.
  char32_t cell(int row, int column) const;
  // The combining mark that joins the cell's character, or 0.
  char32_t mark(int row, int column) const;
  // One row as UTF-8 from the column, trailing blanks removed.
  std::string rowText(int row, int fromColumn = 0) const;
  // The columns of the row up to its last cell that is not blank (0: a blank row).
  int rowLength(int row) const;
  // The 25 rows, each ended by "\n".
  std::string text() const;

 private:
  void nextLine();
  // Writes a character of the width into the row from the column, blanking
  // what is left of any wide character it covers half of.
  void place(int row, int column, char32_t character, int width);
  struct Cell {
    char32_t character = U' ';
    char32_t mark = 0;
  };
  using Row = std::array<Cell, kScreenColumns>;
  static const Row kBlankRow;
  Row& line(int row) { return cells_[(top_ + row) % kScreenRows]; }
  const Row& line(int row) const { return cells_[(top_ + row) % kScreenRows]; }

  // A ring of rows, so that a scroll moves no characters: screen row r is
  // cells_[(top_ + r) % 25].
  std::array<Row, kScreenRows> cells_;
  int top_ = 0;
  int row_ = 0;
  int column_ = 0;
  long scrolls_ = 0;
  // The ring row (an index into cells_, which a scroll does not change) and
  // the column of the last character written; line -1 when there is none.
  int lastLine_ = -1;
  int lastColumn_ = 0;
  ScrollWatch* scrollWatch_ = nullptr;
};

// How many bytes the text begins with that are printable ASCII characters
// (blank to tilde): each one byte, one column and its own code.
size_t printableAsciiLength(std::string_view text);

}  // namespace platform
