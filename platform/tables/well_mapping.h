#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/tables/csv_layout.h"
#include "platform/tables/csv_tokens.h"
#include "platform/tables/number_cell.h"
#include "platform/tables/well_groups.h"

// A well file mapped to what a program asks: its named values and the
// columns of its one table, each value with its place in the file for a
// refusal. The table's rows are not kept: they are read again from the
// file's bytes whenever they are gone through, so that a table of any
// length and width takes no memory of its own. A program gives its names
// (which rows are values, which tables its own results) and keeps its
// units and waits.

namespace platform {

// A cell of the file: its text and its place (column from 1; row 0: no
// cell, a value the program derived).
struct WellCell {
  std::string text;
  long row = 0;
  std::size_t column = 0;
};

// A fault of a well file, at its place ("row 4, column 2: ...").
struct WellFault {
  long row = 0;
  std::size_t column = 0;
  std::string reason;
};

// What a program tells the mapping of its names (each a csvName).
struct WellNames {
  std::function<bool(std::string_view)> isValueName;
  std::function<bool(std::string_view)> isResultTable;
  // A column's name: rows above the first that holds one are named values.
  std::function<bool(std::string_view)> isColumnName;
};

// Where a table's rows are in the file's bytes, to read them again.
struct WellTablePlace {
  std::string_view bytes;  // the file's; they outlive the mapping's users
  char separator = ',';
  CsvRowReader::Place from;  // the first row
  std::size_t rows = 0;      // how many
  std::size_t width = 0;     // the header's cells
  // In a file of several wells, the well column and the key of the well
  // read (well_groups.h): the rows of other wells are passed over.
  std::optional<std::size_t> wellColumn;
  std::string wellKey;
};

// The table's rows one after another from their place, each cut to the
// header's width.
class WellTableRows {
 public:
  explicit WellTableRows(const WellTablePlace& place);
  // The next row, or nullptr after the last; it stays valid until the
  // next call (and is the reader's copy's after a copy).
  const CsvRow* next();
  const CsvRow& current() const { return row_; }

 private:
  const WellTablePlace* place_;
  CsvRowReader reader_;
  CsvRow row_;
  std::size_t given_ = 0;
};

// The columns of a well file's table that the program does not read, for
// --csv to write beside its own, so that rewriting a file drops none.
struct WellKept {
  // The named values of names the program does not know, as written.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> names;    // their headers as written
  std::vector<std::size_t> columns;  // their places in the table, from 0
  WellTablePlace table;              // rows 0: none
  // When not empty, the rows in the order the program writes its own (put
  // in time order): each a row's place, or a gap (at: kGap) of empty cells.
  static constexpr std::size_t kGap = static_cast<std::size_t>(-1);
  std::vector<CsvRowReader::Place> order;
  bool empty() const { return values.empty() && columns.empty(); }
};

// The kept cells of the table's rows one row after another (empty cells
// past the file's last row).
class WellKeptRows {
 public:
  explicit WellKeptRows(const WellKept& kept) : kept_(&kept), rows_(kept.table) {}
  // The next row's kept cells, as many as the kept columns.
  const std::vector<std::string>& next();

 private:
  const WellKept* kept_;
  WellTableRows rows_;
  std::size_t step_ = 0;  // of the kept order
  CsvRow row_;            // the row at that step
  std::vector<std::string> cells_;
};

// Whether the bytes begin as a spreadsheet's workbook (.xlsx, .xls, .ods).
bool isWorkbook(std::string_view bytes);

class WellMapping {
 public:
  // The file's layout, or why it has none (a place in the reason). A
  // table with a well column holds one well, or the well named by
  // wellName: the rows of the others are passed over.
  static Result<WellMapping> read(std::string_view bytes, const WellNames& names, std::string_view wellName = {});

  // Why the table is not read as one well (several wells and no name, a
  // name the column does not hold), its place a row of the well column.
  const std::optional<WellFault>& wellFault() const { return wellFault_; }
  // The well the table's rows are of, and its place, when the table has a
  // well column (row 0: none).
  const WellCell& wellFromColumn() const { return wellFromColumn_; }

  // The faults of the values themselves (a name given twice).
  const std::vector<WellFault>& faults() const { return faults_; }
  // A value by its name (as csvName takes it), the first given; nullptr
  // when the file does not hold it.
  const WellCell* value(std::string_view name) const;
  // The name of that value as the file writes it ("Depth (m)"), for its
  // unit; empty when the file does not hold it.
  std::string_view valueName(std::string_view name) const;
  // A value read as a number, or nullopt and a fault in faults.
  std::optional<std::string> number(const WellCell& cell, std::vector<WellFault>& faults) const;

  bool hasTable() const { return layout_.hasTable(); }
  const CsvTable& table() const { return layout_.table; }
  // The first column of the table whose header is the name, from 0.
  std::optional<std::size_t> column(std::string_view name) const;
  // The first column whose header is one of the names.
  std::optional<std::size_t> column(std::initializer_list<std::string_view> names) const;
  // The header's names in quotes, for "no column" ("'a', 'b'").
  std::string columnsFound() const;
  // The table's rows of data in the file: a row of units under the header
  // and a row of totals at the end are passed over.
  std::size_t rowCount() const { return place_.rows; }
  // The row of units under the header, or nullptr.
  const CsvRow* unitsRow() const { return unitsRow_ ? &*unitsRow_ : nullptr; }
  const WellTablePlace& tablePlace() const { return place_; }
  // The rows gone through in order.
  void forEachRow(const std::function<void(const CsvRow&)>& row) const;
  // How a column writes its numbers, learnt from all its cells.
  const NumberColumn& numbers(std::size_t column) const;
  char separator() const { return layout_.separator; }
  // The row number of the k-th (from 0) row of the table.
  long rowNumber(std::size_t k) const;
  // The table's columns other than the program's, which are used (from 0).
  WellKept kept(const std::vector<std::size_t>& used) const;

 private:
  CsvLayout layout_;
  std::map<std::string, WellCell> values_;
  std::map<std::string, std::string> valueNames_;  // as written
  std::vector<WellFault> faults_;
  WellTablePlace place_;
  std::vector<NumberColumn> numbers_;
  std::optional<CsvRow> unitsRow_;
  std::vector<std::pair<std::string, std::string>> otherValues_;
  std::optional<WellFault> wellFault_;
  std::optional<std::size_t> wellColumnAt_;
  WellCell wellFromColumn_;
  NumberColumn valueNumbers_;
};

}  // namespace platform
