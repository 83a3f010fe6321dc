#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

// CSV as spreadsheets save it: UTF-8 with or without a byte order mark,
// comma- or semicolon-separated (told from the first row that is not a
// comment), CR LF or LF line ends, RFC 4180 quoting. Blank rows and rows
// whose first cell begins with '#' are passed over. Pure: bytes in, rows
// out, so that every system reads a file alike.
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
};

struct CsvRows {
  char separator = ',';
  std::vector<CsvRow> rows;  // blank and comment rows left out
};

// The rows of the bytes one at a time, blank and comment rows passed over,
// so that a long file is read without holding its rows.
class CsvRowReader {
 public:
  // Where a reader stands: the byte it reads next (after any byte order
  // mark) and that row's number.
  struct Place {
    std::size_t at = 0;
    long row = 1;
  };
  explicit CsvRowReader(std::string_view bytes);
  // A reader that starts at a row another found (CsvRow::at, CsvRow::row).
  CsvRowReader(std::string_view bytes, char separator, Place from);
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

// A refusal for the bytes: not UTF-8, a byte order mark after the start, a
// cell that holds a line break, a quote not closed or followed by text, a
// file with no rows.
Result<CsvRows> readCsvRows(std::string_view bytes);
// The same refusals, without keeping the rows.
Status checkCsvRows(std::string_view bytes);

// "row R, column C: " for a refusal's place; column 0 names the row alone.
std::string csvPlace(long row, std::size_t column);

// A name as a spreadsheet's user may write it: without the unit in
// parentheses, blanks, underscores and case ("Depth (ft)" is "depth",
// "Gas_Gravity" is "gasgravity").
std::string csvName(std::string_view text);

// One table: its name row (if it has one), its header row, its rows.
struct CsvTable {
  long nameRow = 0;  // 0: no name row
  std::string name;
  CsvRow header;
  std::vector<CsvRow> rows;
};

// A file of named values ("name,value" rows) and tables.
struct CsvLayout {
  char separator = ',';
  std::vector<CsvRow> values;
  CsvTable table;          // the one table of data (header.row 0: none)
  bool hasTable() const { return table.header.row != 0; }
};

// Rows before the first table whose first cell is a value name (isValueName
// of its csvName) are named values, and hold one value. A row of one cell
// over a row of several names the table that follows; any other row is
// the header of a table without a name. Rows of a table hold no more cells
// than its header and no fewer (cells past the header's that are empty are
// a spreadsheet's padding). The first table is the data; a later table
// whose name isResultTable (a program's own results) is passed over, and
// any other is refused: a file holds one table of data.
Result<CsvLayout> layoutCsv(const CsvRows& rows, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable);
// The same layout read from bytes that checkCsvRows takes, without keeping
// the table's rows: each is handed to tableRow as it comes (its cells as
// many as the header's), and the layout's table.rows stays empty. The rows
// handed before a refusal are to be forgotten.
Result<CsvLayout> layoutCsv(std::string_view bytes, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable,
                            const std::function<void(const CsvTable&, const CsvRow&)>& tableRow);

}  // namespace platform

namespace platform {

// A number cell as a user would type the number: the cell without its
// blanks, or why it is not one. Thousands separators ("1,000,000",
// "1 000") and a decimal comma ("0,7") are refused, as are words.
Result<std::string> csvNumberCell(std::string_view cell);

// A cell without the blanks around it.
std::string_view csvTrimmed(std::string_view cell);

// The text in single quotes, for a refusal: 'abc'.
std::string csvQuoted(std::string_view text);

}  // namespace platform
