#include "platform/tables/csv_layout.h"

#include <optional>

#include "platform/base/utf8.h"
#include "platform/tables/well_groups.h"

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// csvBlank, here where the compiler can fold it into the loops below.
bool blankCell(std::string_view cell) {
  for (const char c : cell) {
    if (!isBlank(c)) return false;
  }
  return true;
}

// The number of cells that are not blank, counted to the last one.
std::size_t usedWidth(const CsvRow& row) {
  std::size_t width = row.cells.size();
  while (width > 0 && blankCell(row.cells[width - 1])) --width;
  return width;
}

// The characters of the text's csvName one by one, each handed to take; a
// false from take ends the walk, and so does the walk's result.
template <class Take>
bool walkName(std::string_view text, Take take) {
  int depth = 0;
  for (const char c : text) {
    if (c == '(') ++depth;
    if (depth == 0 && !isBlank(c) && c != '_' && !take(asciiLower(c))) {
      return false;
    }
    if (c == ')' && depth > 0) --depth;
  }
  return true;
}

}  // namespace

std::string_view csvName(std::string_view text, std::string& name) {
  // A text that is its own name (a number, a lower-case word) is given as
  // it is, without a copy.
  bool own = true;
  for (std::size_t k = 0; k < text.size() && own; ++k) {
    const char c = text[k];
    own = !isBlank(c) && c != '_' && c != '(' && c != ')' && !(c >= 'A' && c <= 'Z');
  }
  if (own) return text;
  // The name is never longer than the text: written over a copy of it.
  name.assign(text);
  std::size_t length = 0;
  walkName(text, [&name, &length](char c) {
    name[length++] = c;
    return true;
  });
  name.resize(length);
  return name;
}

std::string csvName(std::string_view text) {
  std::string name;
  return std::string(csvName(text, name));
}

namespace {

// Rows one at a time with the one after in view, from a list or a reader:
// at(0) the current row, at(1) the one after it, nullptr past the end;
// advance() goes on by one.
class ListedRows {
 public:
  explicit ListedRows(const CsvRows& rows) : rows_(rows.rows) {}
  CsvRow* at(int ahead) {
    const std::size_t k = next_ + static_cast<std::size_t>(ahead);
    if (k >= rows_.size()) return nullptr;
    if (ahead == 0) {
      current_ = rows_[k];
      return &current_;
    }
    return const_cast<CsvRow*>(&rows_[k]);
  }
  void advance() { ++next_; }

 private:
  const std::vector<CsvRow>& rows_;
  std::size_t next_ = 0;
  CsvRow current_;
};

// Rows read as they are needed, the bytes checked on the way as
// checkCsvRows checks them: a refusal ends the rows, and is kept.
class ReadRows {
 public:
  explicit ReadRows(CsvRowReader& reader) : reader_(reader) {
    fill(0);
    fill(1);
  }
  CsvRow* at(int ahead) { return has_[ahead] ? &rows_[ahead] : nullptr; }
  void advance() {
    std::swap(rows_[0], rows_[1]);
    has_[0] = has_[1];
    fill(1);
  }
  // What checkCsvRows says of the whole bytes, the rows not read yet read
  // to their end (after a layout refused before them).
  Status checked() {
    while (!failure_ && has_[1]) fill(1);
    if (failure_) return *failure_;
    if (!any_) return Failure{"the file holds no rows"};
    return {};
  }

 private:
  void fill(int k) {
    has_[k] = false;
    if (failure_) return;
    Result<bool> read = reader_.next(rows_[k]);
    if (!read) {
      failure_ = read.failure();
      return;
    }
    has_[k] = *read;
    any_ = any_ || *read;
  }
  CsvRowReader& reader_;
  CsvRow rows_[2];
  bool has_[2] = {false, false};
  bool any_ = false;
  std::optional<Failure> failure_;
};

// headerAt: the first row that holds a column's name (0: none known); the
// rows of two cells at most above it are named values too, whatever their
// names, but for a row of one cell right above it, which names the table.
template <class Rows>
Result<CsvLayout> layoutRows(Rows& rows, const std::function<bool(std::string_view)>& isValueName,
                             const std::function<bool(std::string_view)>& isResultTable,
                             const std::function<void(const CsvTable&, const CsvRow&)>& tableRow, long headerAt) {
  CsvLayout layout;
  for (; const CsvRow* row = rows.at(0); rows.advance()) {
    const CsvRow* next = rows.at(1);
    const bool aboveHeader = headerAt > 0 && row->row < headerAt && usedWidth(*row) <= 2 &&
                             !(usedWidth(*row) == 1 && next && next->row == headerAt);
    if (!aboveHeader && !isValueName(csvName(row->cell(0)))) break;
    // An export's header may begin with its well column ("Well,Date,Oil").
    if (usedWidth(*row) > 2 && isWellColumn(row->cell(0))) break;
    if (usedWidth(*row) > 2) {
      return Failure{csvPlace(row->row, usedWidth(*row)) + "a named value holds one value, in column 2"};
    }
    layout.values.push_back(*row);
  }
  bool resultTable = false;  // within a table of results, passed over
  std::string headerNames;   // the header's names, to tell it repeated
  auto namesOf = [](const CsvRow& row) {
    std::string names;
    for (std::size_t column = 0; column < usedWidth(row); ++column) names += csvName(row.cells[column]) + '\x1f';
    return names;
  };
  // Whether namesOf(row) is the header's, told without building it: it is
  // asked of every row.
  auto headerNamesOf = [&headerNames](const CsvRow& row, std::size_t width) {
    std::size_t at = 0;
    auto next = [&headerNames, &at](char c) { return at < headerNames.size() && headerNames[at++] == c; };
    for (std::size_t column = 0; column < width; ++column) {
      if (!walkName(row.cells[column], next) || !next('\x1f')) return false;
    }
    return at == headerNames.size();
  };
  std::string name;  // a row's first name, to tell a table of results
  auto secondTable = [&layout](const CsvRow& row) {
    return Failure{csvPlace(row.row, 0) + "a second table; a well file holds one, from row " +
                   std::to_string(layout.table.nameRow != 0 ? layout.table.nameRow : layout.table.header.row)};
  };
  for (; CsvRow* row = rows.at(0); rows.advance()) {
    const std::size_t width = usedWidth(*row);
    const CsvRow* next = rows.at(1);
    if (!layout.hasTable()) {
      CsvTable& table = layout.table;
      // One cell over a row of several names the table; over a row of one
      // it is the header of a table of one column, unless the row under it
      // is the header by its name ("production" over "oil (bbl)").
      if (width == 1 && next && (usedWidth(*next) > 1 || (headerAt > 0 && next->row == headerAt))) {
        table.nameRow = row->row;
        table.name = std::string(row->cell(0));
        rows.advance();
        row = rows.at(0);
      }
      table.header = *row;
      table.header.cells.resize(usedWidth(table.header));
      headerNames = namesOf(table.header);
      continue;
    }
    if (width == 1 && isResultTable(csvName(row->cell(0), name))) {
      resultTable = true;
      if (next) rows.advance();  // its header
      continue;
    }
    if (headerNamesOf(*row, width)) return secondTable(*row);
    if (width == 1 && next && headerNamesOf(*next, usedWidth(*next))) return secondTable(*row);
    if (resultTable) continue;
    const std::size_t header = layout.table.header.cells.size();
    if (width > header) {
      return Failure{csvPlace(row->row, width) + "a cell past the table's " + std::to_string(header) + " columns"};
    }
    if (row->cells.size() < header) {
      return Failure{csvPlace(row->row, row->cells.size() + 1) + "the row ends before the table's " +
                     std::to_string(header) + " columns"};
    }
    row->cells.resize(header);
    tableRow(layout.table, *row);
  }
  return layout;
}

}  // namespace

Result<CsvLayout> layoutCsv(const CsvRows& rows, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable) {
  ListedRows listed(rows);
  std::vector<CsvRow> tableRows;
  Result<CsvLayout> layout = layoutRows(
      listed, isValueName, isResultTable, [&tableRows](const CsvTable&, const CsvRow& row) { tableRows.push_back(row); }, 0);
  if (layout) {
    layout->separator = rows.separator;
    layout->table.rows = std::move(tableRows);
  }
  return layout;
}

Result<CsvLayout> layoutCsv(std::string_view bytes, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable,
                            const std::function<void(const CsvTable&, const CsvRow&)>& tableRow,
                            const std::function<bool(std::string_view)>& isColumnName) {
  return layoutCsv(bytes, csvSeparatorAfterMark(bytes), isValueName, isResultTable, tableRow, isColumnName);
}

Result<CsvLayout> layoutCsv(std::string_view bytes, char separator,
                            const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable,
                            const std::function<void(const CsvTable&, const CsvRow&)>& tableRow,
                            const std::function<bool(std::string_view)>& isColumnName) {
  long headerAt = 0;
  if (isColumnName) {
    CsvRowReader scan(bytes, separator);
    CsvRow row;
    for (Result<bool> read = scan.next(row); read && *read && headerAt == 0; read = scan.next(row)) {
      for (const std::string& cell : row.cells) {
        if (isColumnName(csvName(cell))) headerAt = row.row;
      }
    }
  }
  CsvRowReader reader(bytes, separator);
  ReadRows read(reader);
  Result<CsvLayout> layout = layoutRows(read, isValueName, isResultTable, tableRow, headerAt);
  // The bytes' own refusal comes before the layout's.
  if (const Status checked = read.checked(); !checked) return checked.failure();
  if (layout) layout->separator = reader.separator();
  return layout;
}

}  // namespace platform
