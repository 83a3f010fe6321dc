#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

// CSV as spreadsheets save it, as rows of cells: UTF-8 with or without a
// byte order mark, comma-, semicolon- or tab-separated (told from the whole
// file, quotes respected), CR LF or LF line ends, RFC 4180 quoting. Blank
// rows and rows whose first cell begins with '#' are passed over. Pure:
// bytes in, rows out, so that every system reads a file alike.
//
// A refusal names its place as "row R, column C: reason" (or "row R:
// reason"), rows counted from 1 as a spreadsheet numbers them.

namespace platform {

struct CsvRow {
  long row = 0;                    // the row's number in the file
  std::vector<std::string> cells;  // as written, quotes taken off
  // The cell, or empty past the row's end.
  std::string_view cell(std::size_t column) const {
    return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
  }
  std::size_t at = 0;  // where it begins in the bytes, for a reader to start there
  std::vector<bool> quoted;  // of each cell: written in quotes (its blanks are its own)
  bool cellQuoted(std::size_t column) const { return column < quoted.size() && quoted[column]; }
};

struct CsvRows {
  char separator = ',';
  std::vector<CsvRow> rows;  // blank and comment rows left out
};

// The rows of the bytes one at a time, blank and comment rows passed over,
// so that a long file is read without holding its rows.
class CsvRowReader {
 public:
  // Where a reader stands: the byte it reads next, counted in the bytes as
  // given (a byte order mark included), and that row's number.
  struct Place {
    std::size_t at = 0;
    long row = 1;
  };
  explicit CsvRowReader(std::string_view bytes);
  // A reader that starts at a row another found in the same bytes
  // (CsvRow::at, CsvRow::row).
  CsvRowReader(std::string_view bytes, char separator, Place from);
  // A reader of the whole bytes whose separator has been judged already
  // (csvSeparator of the bytes after their byte order mark), so that a
  // long file is not judged again by every reader of it.
  CsvRowReader(std::string_view bytes, char separator);
  char separator() const { return separator_; }
  // The next row into row: true; false past the last; or the refusal, as
  // readCsvRows gives it.
  Result<bool> next(CsvRow& row);

 private:
  std::string_view bytes_;
  char separator_ = ',';
  std::size_t at_ = 0;
  long row_ = 1;
  bool ended_ = false;
};

// The most cells a row holds: a spreadsheet's most columns. A wider row is
// refused, so that reading takes memory of the order of the file's.
inline constexpr std::size_t kMostCells = 16384;

// The separator of the bytes: of comma, semicolon and tab, the one that
// most rows hold alone (outside quotes), then the one most rows hold at
// all; a comma when the rows leave it open.
char csvSeparator(std::string_view bytes);

// A refusal for the bytes: not UTF-8, a byte order mark after the start, a
// cell that holds a line break, a quote not closed or followed by text, a
// file with no rows.
Result<CsvRows> readCsvRows(std::string_view bytes);
// The same refusals, without keeping the rows.
Status checkCsvRows(std::string_view bytes);
// The same, the separator judged already (see CsvRowReader).
Status checkCsvRows(std::string_view bytes, char separator);
// The separator a reader of the whole bytes takes: csvSeparator of the
// bytes after their byte order mark.
char csvSeparatorAfterMark(std::string_view bytes);

// Text that LibreOffice's and Excel's plain "CSV" save (Latin-1, Windows-
// 1252) as UTF-8: nullopt when the bytes are UTF-8 already, begin with a
// byte order mark, or hold a byte that Windows-1252 leaves undefined.
std::optional<std::string> windows1252AsUtf8(std::string_view bytes);

// "row R, column C: " for a refusal's place; column 0 names the row alone.
std::string csvPlace(long row, std::size_t column);

// Whether a cell holds nothing but blanks.
bool csvBlank(std::string_view cell);

// A cell without the blanks around it.
std::string_view csvTrimmed(std::string_view cell);

// The text in single quotes, for a refusal: 'abc'.
std::string csvQuoted(std::string_view text);

}  // namespace platform
