/*
 * Turns CSV bytes into rows, and rows into named values and one table, with each refusal given as
 * text that says where and why. One reader does the byte-level work for both ways in: the rows may
 * be gathered first, or streamed to a callback without being held. Both ways then pass through the
 * same layout code, which sees just the current row and the one after it. The streamed way needs
 * the bytes checked beforehand, since it treats a reader's refusal as the end of the rows. The
 * last functions work on a single cell's text.
 */
#include "platform/tables/csv_reader.h"

#include "platform/base/utf8.h"
#include "platform/tables/well_groups.h"

namespace platform {

namespace {

// U+FEFF as UTF-8 writes it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// An empty cell counts as blank too.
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

// Cells are judged after their quotes are taken off, so a row that begins with a quoted "#" is
// passed over as well. A row whose first cell is blank but which holds something further on is
// kept.
bool passedOver(const CsvRow& row) {
  if (usedWidth(row) == 0) return true;
  const std::string_view first = row.cells[0];
  const std::size_t start = first.find_first_not_of(" \t");
  return start != std::string_view::npos && first[start] == '#';
}

// The separator: a semicolon when the first row that is not a comment holds
// more semicolons than commas outside quotes, a comma otherwise.
char findSeparator(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // The last line may have no line feed: find then gives npos, and min brings it back to the
    // text's end.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos || line[start] == '#') continue;
    long commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char c : line) {
      // A doubled quote inside a quoted cell flips this twice and so leaves it unchanged.
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == ',') ++commas;
      if (c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
  }
  return ',';
}

}  // namespace

std::string csvPlace(long row, std::size_t column) {
  std::string place = "row " + std::to_string(row);
  if (column > 0) place += ", column " + std::to_string(column);
  return place + ": ";
}

// Parentheses are tracked by depth, so nested ones go with their contents, and one never closed
// drops the rest of the text. The depth falls after the character is judged, which is what drops
// the closing parenthesis itself; one with no opening partner stays in the name.
std::string csvName(std::string_view text) {
  std::string name;
  int depth = 0;
  for (const char c : text) {
    if (c == '(') ++depth;
    if (depth == 0 && !isBlank(c) && c != '_') name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (c == ')' && depth > 0) --depth;
  }
  return name;
}

// The mark is cut off before anything is counted, so every CsvRow::at is an offset from the byte
// after it.
CsvRowReader::CsvRowReader(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  bytes_ = bytes;
  separator_ = findSeparator(bytes);
}

// No mark is looked for here. The place's offset counts from after any mark, so the bytes given
// must begin there too.
CsvRowReader::CsvRowReader(std::string_view bytes, char separator, Place from)
    : bytes_(bytes), separator_(separator), at_(from.at), row_(from.row) {}

// Each turn of the outer loop reads one line, and goes on to another while lines are passed over.
// The position is stored only once a line is read without a refusal, so calling again after a
// refusal meets the same line and gives the same refusal.
Result<bool> CsvRowReader::next(CsvRow& row) {
  const std::string_view bytes = bytes_;
  const char separator = separator_;
  // Bytes that end in a line feed leave at_ at the end with ended_ still false. One more turn then
  // reads an empty line, which is passed over, and sets ended_.
  while (at_ < bytes.size() || !ended_) {
    row.row = row_;
    row.at = at_;
    row.cells.clear();
    std::string cell;
    bool quoted = false;       // inside a quoted cell
    bool afterQuote = false;   // a quoted cell closed, its separator to come
    bool cellStarted = false;  // anything of the current cell seen
    // The cells hold only the finished ones, so the cell being read is in column size + 1.
    auto place = [&] { return csvPlace(row.row, row.cells.size() + 1); };
    auto endCell = [&] {
      row.cells.push_back(std::move(cell));
      // A moved-from string has no promised content, so it is cleared before the next cell is
      // built in it.
      cell.clear();
      afterQuote = false;
      cellStarted = false;
    };
    bool lineEnded = false;
    std::size_t at = at_;
    // Plain text of a cell: its bytes taken as a run.
    auto plain = [separator](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '"' &&
             c != separator;
    };
    while (at < bytes.size() && !lineEnded) {
      const char c = bytes[at];
      // Inside quotes the run is not used, because a separator there is part of the cell.
      if (!quoted && !afterQuote && plain(c)) {
        std::size_t end = at + 1;
        while (end < bytes.size() && plain(bytes[end])) ++end;
        cell.append(bytes.substr(at, end - at));
        cellStarted = true;
        at = end;
        continue;
      }
      if (static_cast<unsigned char>(c) >= 0x80) {
        const Utf8Character character = utf8CharacterAt(bytes, at);
        if (character.length == 0) return Failure{place() + "the file is not UTF-8 text"};
        if (character.code == 0xFEFF) return Failure{place() + "a byte order mark after the start of the file"};
        cell.append(bytes.substr(at, static_cast<std::size_t>(character.length)));
        cellStarted = true;
        at += static_cast<std::size_t>(character.length);
        continue;
      }
      ++at;
      // Tested before the quoted branch, so a NUL byte is refused inside quotes as well.
      if (c == '\0') return Failure{place() + "the file is not text (a NUL byte)"};
      if (quoted) {
        if (c == '"') {
          // Two quotes in a row inside a quoted cell stand for one: "a""b" in the file gives a"b.
          if (at < bytes.size() && bytes[at] == '"') {
            cell += '"';
            ++at;
          } else {
            quoted = false;
            afterQuote = true;
          }
        } else if (c == '\n' || c == '\r') {
          return Failure{place() + "a cell holds a line break"};
        } else {
          cell += c;
        }
        continue;
      }
      if (c == '\r') {
        // The carriage return is dropped, and the line feed after it ends the line on the next
        // turn.
        if (at < bytes.size() && bytes[at] == '\n') continue;
        return Failure{place() + "a carriage return without its line feed"};
      }
      if (c == '\n') {
        lineEnded = true;
        continue;
      }
      // Comes before the afterQuote test, since a separator is what properly follows a closing
      // quote.
      if (c == separator) {
        endCell();
        continue;
      }
      if (afterQuote) {
        if (isBlank(c)) continue;
        return Failure{place() + "text after the closing quote of a cell"};
      }
      // A quote opens a quoted cell only when nothing but blanks came before it, and those blanks
      // are dropped. Further into the text it is an ordinary character, so 5" stays as written.
      if (c == '"' && blankCell(cell)) {
        cell.clear();
        quoted = true;
        cellStarted = true;
        continue;
      }
      cell += c;
      cellStarted = true;
    }
    // The bytes ran out before a line feed. A quote left open on an earlier line was already
    // refused at its line break, so only the last line can get here with one.
    if (!lineEnded) {
      if (quoted) return Failure{place() + "a quote that is not closed"};
      ended_ = true;
    }
    // A separator at the line's end leaves one more, empty cell: "1,2," gives three. A line with
    // nothing on it gives none.
    if (cellStarted || afterQuote || !row.cells.empty()) endCell();
    at_ = at;
    // Counted for lines passed over too, so that row numbers stay those of the file.
    ++row_;
    if (!passedOver(row)) return true;
  }
  return false;
}

Result<CsvRows> readCsvRows(std::string_view bytes) {
  CsvRowReader reader(bytes);
  CsvRows result;
  result.separator = reader.separator();
  for (;;) {
    CsvRow row;
    const Result<bool> read = reader.next(row);
    if (!read) return read.failure();
    if (!*read) break;
    result.rows.push_back(std::move(row));
  }
  if (result.rows.empty()) return Failure{"the file holds no rows"};
  return result;
}

// Gives the verdict that layoutCsv on bytes relies on, so it is to be called before that one.
Status checkCsvRows(std::string_view bytes) {
  CsvRowReader reader(bytes);
  CsvRow row;
  bool any = false;
  for (;;) {
    const Result<bool> read = reader.next(row);
    if (!read) return read.failure();
    if (!*read) break;
    any = true;
  }
  if (!any) return Failure{"the file holds no rows"};
  return {};
}

namespace {

// Rows one at a time with the one after in view, from a list or a reader.
class RowStream {
 public:
  virtual ~RowStream() = default;
  // The current row (ahead 0) or the one after it (ahead 1); nullptr past the end.
  virtual CsvRow* at(int ahead) = 0;
  // Pointers from at() are not to be used after this; ask for them again.
  virtual void advance() = 0;
};

class ListedRows : public RowStream {
 public:
  // Keeps a reference, so the list must outlive the stream.
  explicit ListedRows(const CsvRows& rows) : rows_(rows.rows) {}
  CsvRow* at(int ahead) override {
    const std::size_t k = next_ + static_cast<std::size_t>(ahead);
    if (k >= rows_.size()) return nullptr;
    if (ahead == 0) {
      // A fresh copy, because layoutRows resizes the cells of the current row and the caller's
      // list must stay as it is.
      current_ = rows_[k];
      return &current_;
    }
    // The row ahead is not copied, so it may only be read through this pointer.
    return const_cast<CsvRow*>(&rows_[k]);
  }
  void advance() override { ++next_; }

 private:
  const std::vector<CsvRow>& rows_;
  std::size_t next_ = 0;
  CsvRow current_;
};

// Rows read as they are needed; the bytes have been checked whole before
// (checkCsvRows), so a refusal here ends the rows.
class ReadRows : public RowStream {
 public:
  // Both rows are read at once, so that at(0) and at(1) answer before the first advance.
  explicit ReadRows(CsvRowReader& reader) : reader_(reader) {
    fill(0);
    fill(1);
  }
  CsvRow* at(int ahead) override { return has_[ahead] ? &rows_[ahead] : nullptr; }
  void advance() override {
    // The row ahead becomes the current one by a swap, and the old row's storage is used for the
    // next read.
    std::swap(rows_[0], rows_[1]);
    has_[0] = has_[1];
    fill(1);
  }

 private:
  void fill(int k) {
    const Result<bool> read = reader_.next(rows_[k]);
    has_[k] = read && *read;
  }
  CsvRowReader& reader_;
  CsvRow rows_[2];
  bool has_[2] = {false, false};
};

// Two loops share one stream. The first takes named values and stops without advancing, so the
// second begins at the very row that stopped it. That row, or the one under it, becomes the
// header, and the rows after it are handed to tableRow. Input with named values alone gives a
// layout without a table, not a refusal.
Result<CsvLayout> layoutRows(RowStream& rows, const std::function<bool(std::string_view)>& isValueName,
                             const std::function<bool(std::string_view)>& isResultTable,
                             const std::function<void(const CsvTable&, const CsvRow&)>& tableRow) {
  CsvLayout layout;
  for (; const CsvRow* row = rows.at(0); rows.advance()) {
    if (!isValueName(csvName(row->cell(0)))) break;
    // An export's header may begin with its well column ("Well,Date,Oil").
    if (usedWidth(*row) > 2 && isWellColumn(row->cell(0))) break;
    if (usedWidth(*row) > 2) {
      return Failure{csvPlace(row->row, usedWidth(*row)) + "a named value holds one value, in column 2"};
    }
    layout.values.push_back(*row);
  }
  bool resultTable = false;  // within a table of results, passed over
  std::string headerNames;   // the header's names, to tell it repeated
  // The '\x1f' after each name keeps the cell borders apart: "ab","c" and "a","bc" would otherwise
  // join to the same text.
  auto namesOf = [](const CsvRow& row) {
    std::string names;
    for (std::size_t column = 0; column < usedWidth(row); ++column) names += csvName(row.cells[column]) + '\x1f';
    return names;
  };
  auto secondTable = [&layout](const CsvRow& row) {
    return Failure{csvPlace(row.row, 0) + "a second table; a well file holds one, from row " +
                   std::to_string(layout.table.nameRow != 0 ? layout.table.nameRow : layout.table.header.row)};
  };
  for (; CsvRow* row = rows.at(0); rows.advance()) {
    const std::size_t width = usedWidth(*row);
    const CsvRow* next = rows.at(1);
    // Rows are numbered from 1, so a header row of 0 can stand for no table yet.
    if (!layout.hasTable()) {
      CsvTable& table = layout.table;
      // One cell over a row of several names the table; over a row of one
      // it is the header of a table of one column.
      if (width == 1 && next && usedWidth(*next) > 1) {
        table.nameRow = row->row;
        table.name = std::string(row->cell(0));
        // The stream has moved, so row is fetched again; next is stale from here on and is not
        // used before the continue.
        rows.advance();
        row = rows.at(0);
      }
      table.header = *row;
      // Blank cells at the header's end are cut, and the width left is the one each later row is
      // held to.
      table.header.cells.resize(usedWidth(table.header));
      headerNames = namesOf(table.header);
      continue;
    }
    if (width == 1 && isResultTable(csvName(row->cell(0)))) {
      // Stays set to the end of the rows, so what follows is skipped, apart from the checks for
      // the data table's header repeated.
      resultTable = true;
      if (next) rows.advance();  // its header
      continue;
    }
    // Stands before the skip of result rows, so a repeat of the header is refused even after a
    // table of results.
    if (namesOf(*row) == headerNames) return secondTable(*row);
    // With a name row over the repeated header, the refusal points at the name row, where the
    // second table begins.
    if (width == 1 && next && namesOf(*next) == headerNames) return secondTable(*row);
    if (resultTable) continue;
    const std::size_t header = layout.table.header.cells.size();
    if (width > header) {
      return Failure{csvPlace(row->row, width) + "a cell past the table's " + std::to_string(header) + " columns"};
    }
    // Counts cells as written, empty ones included: under three columns "2020,5," passes, while
    // "2020,5" is refused at column 3.
    if (row->cells.size() < header) {
      return Failure{csvPlace(row->row, row->cells.size() + 1) + "the row ends before the table's " +
                     std::to_string(header) + " columns"};
    }
    // Cuts the blank padding past the header, so tableRow gets exactly one cell for each column.
    row->cells.resize(header);
    tableRow(layout.table, *row);
  }
  return layout;
}

}  // namespace

Result<CsvLayout> layoutCsv(const CsvRows& rows, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable) {
  ListedRows listed(rows);
  // layoutRows leaves table.rows empty, so the rows are gathered here and moved in once the whole
  // layout is accepted.
  std::vector<CsvRow> tableRows;
  Result<CsvLayout> layout = layoutRows(listed, isValueName, isResultTable,
                                        [&tableRows](const CsvTable&, const CsvRow& row) { tableRows.push_back(row); });
  if (layout) {
    layout->separator = rows.separator;
    layout->table.rows = std::move(tableRows);
  }
  return layout;
}

// A refusal by the reader does not show here: the rows would simply end at that point and the
// layout look complete. That is why the bytes must have passed checkCsvRows.
Result<CsvLayout> layoutCsv(std::string_view bytes, const std::function<bool(std::string_view)>& isValueName,
                            const std::function<bool(std::string_view)>& isResultTable,
                            const std::function<void(const CsvTable&, const CsvRow&)>& tableRow) {
  CsvRowReader reader(bytes);
  ReadRows read(reader);
  Result<CsvLayout> layout = layoutRows(read, isValueName, isResultTable, tableRow);
  if (layout) layout->separator = reader.separator();
  return layout;
}

}  // namespace platform


namespace platform {

// Quotes within the text are left as they are, not escaped.
std::string csvQuoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

// The result is a view into the cell's own text and lasts no longer than that.
std::string_view csvTrimmed(std::string_view cell) {
  const std::size_t start = cell.find_first_not_of(" \t");
  // Without this an all-blank cell would pass npos to substr, which throws.
  if (start == std::string_view::npos) return {};
  return cell.substr(start, cell.find_last_not_of(" \t") - start + 1);
}

// Works in two passes: the first looks for a separator between two digits, to give a more helpful
// reason than "not a number"; the second walks sign, digits, point and exponent, and must reach
// the end of the text.
Result<std::string> csvNumberCell(std::string_view cell) {
  const std::string_view text = csvTrimmed(cell);
  if (text.empty()) return Failure{"no value"};
  // False past the end, so the looks ahead below need no bounds checks of their own.
  auto digit = [&text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    const char c = text[at];
    if ((c == ',' || c == ' ' || c == '\'' || c == '_') && digit(at - 1) && digit(at + 1)) {
      // Exactly three digits after the mark make a group. In "1,000" the comma is at 1, index 4 is
      // a digit and index 5 is past the end, so it is a thousands separator; in "0,7" index 4 is
      // past the end, so it is a decimal comma.
      const bool grouped = digit(at + 3) && !digit(at + 4);
      if (c == ',' && !grouped) return Failure{"a decimal comma; write the decimal point as '.'"};
      return Failure{"a number with a thousands separator; write it without"};
    }
  }
  std::size_t at = 0;
  if (text[at] == '+' || text[at] == '-') ++at;
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." alone
  // does not.
  std::size_t digits = 0;
  for (; digit(at); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; digit(at); ++at) ++digits;
  }
  if (digits > 0 && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    // The exponent is taken only if it has a digit. For "1e" the position stays at the 'e', and
    // the end test below refuses the text.
    if (digit(exponent)) {
      while (digit(exponent)) ++exponent;
      at = exponent;
    }
  }
  if (digits == 0 || at != text.size()) return Failure{csvQuoted(text) + " is not a number"};
  // The text is returned as typed and not converted, so the number's size is not judged here.
  return std::string(text);
}

}  // namespace platform
