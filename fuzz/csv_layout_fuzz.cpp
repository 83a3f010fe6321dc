// The CSV reader and the layout of named values and one table, over
// arbitrary bytes. A refusal names its place: a row that is in the file and,
// for the reader, the column where it stopped (the one refusal without a
// place is a file of no rows). What is read holds no row passed over, and
// its cells written again, each in quotes, read back the same. A table that
// is laid out has rows as wide as its header.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "platform/tables/csv_layout.h"
#include "platform/tables/number_cell.h"

namespace {

// "row R, column C: " or "row R: " at the start of a reason: R, and C
// (0 when the row is named alone); R 0 when the reason names no row.
struct Place {
  long row = 0;
  long column = 0;
};

long numberAt(std::string_view text, std::size_t& at) {
  long value = 0;
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 12) {
    value = value * 10 + (text[at++] - '0');
    ++digits;
  }
  return digits == 0 ? -1 : value;
}

Place placeOf(std::string_view reason) {
  Place place;
  if (reason.substr(0, 4) != "row ") return place;
  std::size_t at = 4;
  place.row = numberAt(reason, at);
  if (reason.substr(at, 2) == ": ") return place;
  if (reason.substr(at, 9) != ", column ") return Place{};
  at += 9;
  place.column = numberAt(reason, at);
  if (reason.substr(at, 2) != ": " || place.column < 1) return Place{};
  return place;
}

long lineCount(std::string_view bytes) {
  long lines = 1;
  for (const char c : bytes) lines += c == '\n' ? 1 : 0;
  return lines;
}

std::string written(const platform::CsvRows& rows) {
  std::string out;
  for (const platform::CsvRow& row : rows.rows) {
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      if (k > 0) out += ',';
      out += '"';
      for (const char c : row.cells[k]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

bool blank(std::string_view cell) { return cell.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const platform::Result<platform::CsvRows> read = platform::readCsvRows(bytes);
  if (!read) {
    const Place place = placeOf(read.reason());
    if (read.reason() == "the file holds no rows") return 0;
    if (place.row < 1 || place.column < 1) fuzzing::fail("a refusal without its row and column", read.reason());
    if (place.row > lineCount(bytes)) fuzzing::fail("a refusal past the file's last row", read.reason());
    return 0;
  }
  const platform::CsvRows& rows = *read;
  if (rows.separator != ',' && rows.separator != ';' && rows.separator != '\t') {
    fuzzing::fail("a separator that is neither , ; nor a tab", bytes);
  }
  long previous = 0;
  for (const platform::CsvRow& row : rows.rows) {
    if (row.row <= previous || row.row > lineCount(bytes)) fuzzing::fail("rows out of order or past the file", bytes);
    previous = row.row;
    bool used = false;
    for (const std::string& cell : row.cells) used = used || !blank(cell);
    if (!used) fuzzing::fail("a blank row kept", bytes);
    const std::size_t first = row.cells[0].find_first_not_of(" \t");
    if (first != std::string::npos && row.cells[0][first] == '#') fuzzing::fail("a comment row kept", bytes);
  }

  // Written again, every cell in quotes, the rows read back the same.
  const platform::Result<platform::CsvRows> again = platform::readCsvRows(written(rows));
  if (!again) fuzzing::fail("the rows written again are refused", again.reason());
  if (again->rows.size() != rows.rows.size()) fuzzing::fail("the rows written again read back as others", bytes);
  for (std::size_t k = 0; k < rows.rows.size(); ++k) {
    if (again->rows[k].cells != rows.rows[k].cells) fuzzing::fail("a row written again reads back otherwise", bytes);
  }

  // Laid out with a few value names and a table of results to pass over.
  const auto isValueName = [](std::string_view name) { return name == "well" || name == "depth" || name == "a"; };
  const auto isResultTable = [](std::string_view name) { return name.substr(0, 10) == "projection"; };
  const platform::Result<platform::CsvLayout> layout = platform::layoutCsv(rows, isValueName, isResultTable);
  if (!layout) {
    const Place place = placeOf(layout.reason());
    bool known = false;
    for (const platform::CsvRow& row : rows.rows) known = known || row.row == place.row;
    if (!known) fuzzing::fail("a layout refusal that names no row of the file", layout.reason());
    return 0;
  }
  for (const platform::CsvRow& value : layout->values) {
    if (!isValueName(platform::csvName(value.cell(0)))) fuzzing::fail("a value of no value name", bytes);
    for (std::size_t k = 2; k < value.cells.size(); ++k) {
      if (!blank(value.cells[k])) fuzzing::fail("a named value of two values", bytes);
    }
  }
  if (layout->hasTable()) {
    const platform::CsvTable& table = layout->table;
    if (table.header.cells.empty() || blank(table.header.cells.back())) fuzzing::fail("a header ending blank", bytes);
    long last = table.header.row;
    for (const platform::CsvRow& row : table.rows) {
      if (row.cells.size() != table.header.cells.size()) fuzzing::fail("a table's rows of another width", bytes);
      if (row.row <= last) fuzzing::fail("a table's rows out of order", bytes);
      last = row.row;
    }
  } else if (!layout->table.rows.empty()) {
    fuzzing::fail("rows of a table without a header", bytes);
  }
  return 0;
}
