#include "platform/tables/csv_tokens.h"

#include <array>

#include "platform/base/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Loops rather than find_first_not_of(" \t"), which looks each byte up in
// the set by a call of its own: these run on every cell of a long file.
bool blankCell(std::string_view cell) {
  for (const char c : cell) {
    if (!isBlank(c)) return false;
  }
  return true;
}

std::size_t firstNotBlank(std::string_view cell) {
  std::size_t at = 0;
  while (at < cell.size() && isBlank(cell[at])) ++at;
  return at;
}

// The number of cells that are not blank, counted to the last one.
std::size_t usedWidth(const CsvRow& row) {
  std::size_t width = row.cells.size();
  while (width > 0 && blankCell(row.cells[width - 1])) --width;
  return width;
}

bool passedOver(const CsvRow& row) {
  if (usedWidth(row) == 0) return true;
  const std::string_view first = row.cells[0];
  const std::size_t start = firstNotBlank(first);
  return start < first.size() && first[start] == '#';
}

// The cell put in the row's next place, reusing the text a cell read
// before held there, so that a long file's rows take no allocation each.
void putCell(CsvRow& row, std::size_t& cells, std::string_view text) {
  if (cells < row.cells.size()) {
    row.cells[cells].assign(text);
  } else {
    row.cells.emplace_back(text);
  }
  ++cells;
}

// Most rows of a file are plain: printable ASCII and tabs, no quote, ended
// by LF or CR LF. Their cells are cut at the separators here, in one look
// at each byte, and are the cells the reader's states would give: the text
// between separators as it is, none quoted, none at all for an empty line.
// False, for the reader's states to read the row, at any other byte (a
// quote, UTF-8, a control character, a lone CR, the end of the bytes
// without a line end) or for a row wider than kMostCells (their refusals
// are the reader's); the row's cells are then to be read again. Whether
// the row is passed over (passedOver) is told on the way: it holds
// nothing but blanks, or its first text is a '#' in its first cell.
bool readPlainRow(std::string_view bytes, std::size_t at, char separator, CsvRow& row, std::size_t& next,
                  bool& passed) {
  std::size_t cells = 0;
  std::size_t cellAt = at;
  std::size_t k = at;
  char firstText = 0;  // the row's first byte that is no blank, in its first cell
  bool anyText = false;
  for (; k < bytes.size(); ++k) {
    const char c = bytes[k];
    if (c == separator) {
      if (cells == kMostCells) return false;
      putCell(row, cells, bytes.substr(cellAt, k - cellAt));
      cellAt = k + 1;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x80 && c != '"') {
      if (!anyText && cells == 0) firstText = c;
      anyText = true;
      continue;
    }
    if (c == ' ' || c == '\t') continue;
    break;
  }
  if (k == bytes.size()) return false;
  if (bytes[k] == '\n') {
    next = k + 1;
  } else if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') {
    next = k + 2;
  } else {
    return false;
  }
  // An empty line holds no cell; a line of text, one more than its separators.
  if (k > at) {
    if (cells == kMostCells) return false;
    putCell(row, cells, bytes.substr(cellAt, k - cellAt));
  }
  row.cells.resize(cells);
  row.quoted.assign(cells, false);
  passed = !anyText || firstText == '#';
  return true;
}

}  // namespace

char csvSeparator(std::string_view text) {
  constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
  std::array<long, 3> alone = {0, 0, 0}, held = {0, 0, 0};
  std::size_t at = 0;
  // A line at a time, each byte looked at once (a long file is judged
  // before it is read).
  while (at < text.size()) {
    std::size_t start = at;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\r')) ++start;
    if (start == text.size() || text[start] == '\n' || text[start] == '#') {
      at = std::min(text.find('\n', start), text.size()) + 1;
      continue;
    }
    std::array<bool, 3> holds = {false, false, false};
    bool quoted = false;
    for (; at < text.size() && text[at] != '\n'; ++at) {
      switch (text[at]) {
        case '"': quoted = !quoted; break;
        case ',': holds[0] = holds[0] || !quoted; break;
        case ';': holds[1] = holds[1] || !quoted; break;
        case '\t': holds[2] = holds[2] || !quoted; break;
        default: break;
      }
    }
    ++at;
    const int count = int(holds[0]) + int(holds[1]) + int(holds[2]);
    for (std::size_t k = 0; k < kSeparators.size(); ++k) {
      held[k] += holds[k];
      alone[k] += holds[k] && count == 1;
    }
  }
  std::size_t best = 0;
  for (std::size_t k = 1; k < kSeparators.size(); ++k) {
    if (alone[k] > alone[best] || (alone[k] == alone[best] && held[k] > held[best])) best = k;
  }
  return kSeparators[best];
}

std::string csvPlace(long row, std::size_t column) {
  std::string place = "row " + std::to_string(row);
  if (column > 0) place += ", column " + std::to_string(column);
  return place + ": ";
}

// The places a reader gives are counted in the bytes as given, the byte
// order mark included, so that a reader resumed at one reads that row.
char csvSeparatorAfterMark(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  return csvSeparator(bytes);
}

CsvRowReader::CsvRowReader(std::string_view bytes) : CsvRowReader(bytes, csvSeparatorAfterMark(bytes)) {}

CsvRowReader::CsvRowReader(std::string_view bytes, char separator) : bytes_(bytes), separator_(separator) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) at_ = kByteOrderMark.size();
}

CsvRowReader::CsvRowReader(std::string_view bytes, char separator, Place from)
    : bytes_(bytes), separator_(separator), at_(from.at), row_(from.row) {}

Result<bool> CsvRowReader::next(CsvRow& row) {
  const std::string_view bytes = bytes_;
  const char separator = separator_;
  while (at_ < bytes.size() || !ended_) {
    row.row = row_;
    row.at = at_;
    std::size_t next = 0;
    bool passed = false;
    if (readPlainRow(bytes, at_, separator, row, next, passed)) {
      at_ = next;
      ++row_;
      if (!passed) return true;
      continue;
    }
    row.cells.clear();
    row.quoted.clear();
    std::string cell;
    bool quoted = false;       // inside a quoted cell
    bool afterQuote = false;   // a quoted cell closed, its separator to come
    bool cellStarted = false;  // anything of the current cell seen
    auto place = [&] { return csvPlace(row.row, row.cells.size() + 1); };
    auto endCell = [&] {
      if (row.cells.size() == kMostCells) return false;
      row.cells.push_back(std::move(cell));
      row.quoted.push_back(afterQuote || quoted);
      cell.clear();
      afterQuote = false;
      cellStarted = false;
      return true;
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
      if (c == '\0') return Failure{place() + "the file is not text (a NUL byte)"};
      if (quoted) {
        if (c == '"') {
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
        if (at < bytes.size() && bytes[at] == '\n') continue;
        return Failure{place() + "a carriage return without its line feed"};
      }
      if (c == '\n') {
        lineEnded = true;
        continue;
      }
      if (c == separator) {
        if (!endCell()) return Failure{place() + "more than " + std::to_string(kMostCells) + " cells in a row"};
        continue;
      }
      if (afterQuote) {
        if (isBlank(c)) continue;
        return Failure{place() + "text after the closing quote of a cell"};
      }
      if (c == '"' && blankCell(cell)) {
        cell.clear();
        quoted = true;
        cellStarted = true;
        continue;
      }
      cell += c;
      cellStarted = true;
    }
    if (!lineEnded) {
      if (quoted) return Failure{place() + "a quote that is not closed"};
      ended_ = true;
    }
    if ((cellStarted || afterQuote || !row.cells.empty()) && !endCell()) {
      return Failure{place() + "more than " + std::to_string(kMostCells) + " cells in a row"};
    }
    at_ = at;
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

Status checkCsvRows(std::string_view bytes) { return checkCsvRows(bytes, csvSeparatorAfterMark(bytes)); }

Status checkCsvRows(std::string_view bytes, char separator) {
  CsvRowReader reader(bytes, separator);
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

std::optional<std::string> windows1252AsUtf8(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return std::nullopt;
  bool utf8 = true;
  for (std::size_t at = 0; at < bytes.size() && utf8;) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Character character = utf8CharacterAt(bytes, at);
    if (character.length == 0) utf8 = false;
    at += character.length == 0 ? 1 : static_cast<std::size_t>(character.length);
  }
  if (utf8) return std::nullopt;
  // 0x80 to 0x9F as Windows-1252 has them; 0 for the five it leaves undefined.
  static constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
      continue;
    }
    const char32_t code = byte < 0xA0 ? kHigh[byte - 0x80] : char32_t(byte);
    if (code == 0) return std::nullopt;
    appendUtf8(text, code);
  }
  return text;
}

std::string csvQuoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

std::string_view csvTrimmed(std::string_view cell) {
  const std::size_t start = firstNotBlank(cell);
  if (start == cell.size()) return {};
  std::size_t end = cell.size();
  while (isBlank(cell[end - 1])) --end;
  return cell.substr(start, end - start);
}

bool csvBlank(std::string_view cell) { return blankCell(cell); }

}  // namespace platform
