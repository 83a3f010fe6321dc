#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/tables/csv_tokens.h"

// The layout of a file of rows: named values ("name,value" rows) and one
// table of data, under a name row or not, after which tables of a
// program's own results may follow.

namespace platform {

// A name as a spreadsheet's user may write it: without the unit in
// parentheses, blanks, underscores and case ("Depth (ft)" is "depth",
// "Gas_Gravity" is "gasgravity").
std::string csvName(std::string_view text);
// The same, written into name when it is not the text itself, so that a
// name looked at in every row of a long table takes no allocation each:
// the view is of the text or of name.
std::string_view csvName(std::string_view text, std::string& name);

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
// The same layout read from bytes, without keeping the table's rows: each
// is handed to tableRow as it comes (its cells as many as the header's),
// and the layout's table.rows stays empty. The bytes are checked on the
// way, checkCsvRows's refusal coming before the layout's. The rows handed
// before a refusal are to be forgotten. With isColumnName, the
// rows of two cells at most above the first row that holds a column's name
// are named values whatever their names (an export's "API,42-123"), but
// for a row of one cell right above it, which names the table.
Result<CsvLayout> layoutCsv(std::string_view bytes, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable,
                            const std::function<void(const CsvTable&, const CsvRow&)>& tableRow,
                            const std::function<bool(std::string_view)>& isColumnName = {});
// The same, the separator judged already (see CsvRowReader).
Result<CsvLayout> layoutCsv(std::string_view bytes, char separator,
                            const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable,
                            const std::function<void(const CsvTable&, const CsvRow&)>& tableRow,
                            const std::function<bool(std::string_view)>& isColumnName = {});

}  // namespace platform
