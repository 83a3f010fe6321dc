#include "platform/tables/csv_layout.h"
#include "platform/tables/number_cell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::CsvRows;
using platform::readCsvRows;

// The rows as text: each row "N:a|b|c", rows joined by " / ".
std::string shown(const CsvRows& rows) {
  std::string text;
  for (const platform::CsvRow& row : rows.rows) {
    if (!text.empty()) text += " / ";
    text += std::to_string(row.row) + ":";
    for (std::size_t k = 0; k < row.cells.size(); ++k) text += (k ? "|" : "") + row.cells[k];
  }
  return text;
}

struct ReadCase {
  const char* what;
  std::string bytes;
  std::string rowsOrReason;  // the rows as shown, or the refusal
};

const std::vector<ReadCase> kReadCases = {
    {"plain LF", "a,b\n1,2\n", "1:a|b / 2:1|2"},
    {"CRLF and no last line end", "a,b\r\n1,2", "1:a|b / 2:1|2"},
    {"byte order mark", "\xEF\xBB\xBF" "a,b\n", "1:a|b"},
    {"semicolons, a decimal point", "depth (ft);5000.5\nx;y\n", "1:depth (ft)|5000.5 / 2:x|y"},
    {"semicolons with a comma in a cell", "a;\"1,5\";c\n", "1:a|1,5|c"},
    {"quotes and doubled quotes", "\"Smith, \"\"#1\"\"\",b\n", "1:Smith, \"#1\"|b"},
    {"empty quoted cell and empty cells", "\"\",,x\n", "1:||x"},
    {"blank and comment rows passed over, rows still counted", "# note\n\n,,\n  # indented\na,b\n",
     "5:a|b"},
    {"a hash later in a row is text", "a,#b\n", "1:a|#b"},
    {"UTF-8 text", "temperature (\xC2\xB0" "F),150\n", "1:temperature (\xC2\xB0" "F)|150"},
    {"not UTF-8", "a,b\n1,\xFF\n", "row 2, column 2: the file is not UTF-8 text"},
    {"Latin-1 degree sign", "t (\xB0" "F),1\n", "row 1, column 1: the file is not UTF-8 text"},
    {"byte order mark in the middle", "a,b\n\xEF\xBB\xBF" "c,d\n",
     "row 2, column 1: a byte order mark after the start of the file"},
    {"line break in a quoted cell", "a,\"two\nlines\"\n", "row 1, column 2: a cell holds a line break"},
    {"quote never closed", "a,\"open\n", "row 1, column 2: a cell holds a line break"},
    {"quote never closed at the end", "a,\"open", "row 1, column 2: a quote that is not closed"},
    {"text after a closing quote", "\"a\"b,c\n", "row 1, column 1: text after the closing quote of a cell"},
    {"lone carriage return", "a\rb\n", "row 1, column 1: a carriage return without its line feed"},
    {"NUL byte", std::string("a,\0b\n", 5), "row 1, column 2: the file is not text (a NUL byte)"},
    {"empty file", "", "the file holds no rows"},
    {"only a byte order mark", "\xEF\xBB\xBF", "the file holds no rows"},
    {"only comments", "# a\n#b\n\n", "the file holds no rows"},
};

TEST(CsvReader, ReadsOrRefusesEachFile) {
  for (const ReadCase& c : kReadCases) {
    const platform::Result<CsvRows> read = readCsvRows(c.bytes);
    const std::string got = read ? shown(*read) : read.reason();
    EXPECT_EQ(got, c.rowsOrReason) << c.what;
  }
}

TEST(CsvReader, TellsTheSeparatorFromTheFirstRowThatIsNotAComment) {
  EXPECT_EQ(readCsvRows("# a,b,c\nx;y\n")->separator, ';');
  EXPECT_EQ(readCsvRows("x,y\n")->separator, ',');
  EXPECT_EQ(readCsvRows("\"a;b\",c\n")->separator, ',');
}

// A file that is not UTF-8 is read as Windows-1252 (of which Latin-1's
// printable characters are a part) unless it holds a byte that code page
// leaves undefined; UTF-8 and a file with a byte order mark are left as
// they are.
TEST(CsvReader, ReadsWindows1252TextThatIsNotUtf8) {
  struct Case {
    std::string bytes;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {"temperature (\xB0" "F);150\n", "temperature (\xC2\xB0" "F);150\n"},
      {"\x80 \x9F \xFF \xE9", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF \xC3\xA9"},
      {"temperature (\xC2\xB0" "F),150\n", std::nullopt},
      {"plain,ascii\n", std::nullopt},
      {"\xEF\xBB\xBF" "a,\xB0\n", std::nullopt},
      {"a,\xB0\x81\n", std::nullopt},
      {"a,\x8D", std::nullopt},
      {"a,\x8F", std::nullopt},
      {"a,\x90", std::nullopt},
      {"a,\x9D", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::windows1252AsUtf8(c.bytes), c.text) << c.bytes;
}

// The separator is judged from the whole file: the rows that hold one
// alone decide, then the rows that hold it at all.
TEST(CsvReader, TellsTheSeparatorFromTheWholeFile) {
  const std::vector<std::pair<std::string, char>> cases = {
      {"operator;Acme, Inc.\nwell;W\nmonth;oil\n1990-01;5\n", ';'},
      {"operator,\"Acme; Inc.\"\nwell,W\n", ','},
      {"a\tb\n1,5\t2\nx\ty\n", '\t'},
      {"month;oil\n1990-01;1,5\n1990-02;2,5\n", ';'},
      {"a,b;c\n", ','},
      {"one cell\n", ','},
  };
  for (const auto& [bytes, separator] : cases) EXPECT_EQ(readCsvRows(bytes)->separator, separator) << bytes;
  EXPECT_EQ(shown(*readCsvRows("operator;Acme, Inc.\nwell;W\n")), "1:operator|Acme, Inc. / 2:well|W");
}

TEST(CsvReader, NamesIgnoreCaseBlanksAndUnits) {
  EXPECT_EQ(platform::csvName("Depth (ft)"), "depth");
  EXPECT_EQ(platform::csvName(" Gas_Gravity "), "gasgravity");
  EXPECT_EQ(platform::csvName("Oil (bbl)"), "oil");
  EXPECT_EQ(platform::csvName("Formation temperature (\xC2\xB0" "F)"), "formationtemperature");
}

struct LayoutCase {
  const char* what;
  std::string bytes;
  std::string layoutOrReason;  // "values=N table=NAME@ROW rows=N", or the refusal
};

const std::vector<LayoutCase> kLayoutCases = {
    {"values then an unnamed table", "depth,5000\nP,T\n1,2\n3,4\n", "values=1 table=@2 rows=2"},
    {"named table", "depth,5000\nreadings\nP,T\n1,2\n", "values=1 table=readings@2 rows=1"},
    {"only a table, padded rows", "Date,Oil,Gas\n2019-01-31,5,\n2019-02-28,6,,,\n", "values=0 table=@1 rows=2"},
    {"values padded by a spreadsheet", "depth,5000,,\nP,T,\n1,2,\n", "values=1 table=@2 rows=1"},
    {"result tables passed over", "P,T\n1,2\npoints pass 1\nx,y,z\n1,2,3\nline pass 1\nq\n9\n",
     "values=0 table=@1 rows=1"},
    {"a value with two cells", "depth,5000,6000\n", "row 1, column 3: a named value holds one value, in column 2"},
    {"a row too wide", "P,T\n1,2\n1,2,3\n", "row 3, column 3: a cell past the table's 2 columns"},
    {"a row too short", "P,T,Q\n1,2\n", "row 2, column 3: the row ends before the table's 3 columns"},
    {"second table by a name row", "readings\nP,T\n1,2\nmore\nP,T\n3,4\n",
     "row 4: a second table; a well file holds one, from row 1"},
    {"second table by a repeated header", "P,T\n1,2\n\np,t\n3,4\n",
     "row 4: a second table; a well file holds one, from row 1"},
};

TEST(CsvReader, LaysOutValuesAndOneTable) {
  const auto isValue = [](std::string_view name) { return name == "depth"; };
  const auto isResult = [](std::string_view name) { return name.substr(0, 6) == "points" || name == "linepass1"; };
  for (const LayoutCase& c : kLayoutCases) {
    const platform::Result<CsvRows> read = readCsvRows(c.bytes);
    ASSERT_TRUE(read) << c.what << ": " << read.reason();
    const platform::Result<platform::CsvLayout> layout = platform::layoutCsv(*read, isValue, isResult);
    const std::string got =
        layout ? "values=" + std::to_string(layout->values.size()) + " table=" + layout->table.name + "@" +
                     std::to_string(layout->table.nameRow ? layout->table.nameRow : layout->table.header.row) +
                     " rows=" + std::to_string(layout->table.rows.size())
               : layout.reason();
    EXPECT_EQ(got, c.layoutOrReason) << c.what;
  }
}

// Laid out from the bytes, the table's rows handed over one by one: the
// same layout, the same rows in the same order, the same refusals.
TEST(CsvReader, LaysOutFromTheBytesAsFromTheRows) {
  const auto isValue = [](std::string_view name) { return name == "depth"; };
  const auto isResult = [](std::string_view name) { return name.substr(0, 6) == "points" || name == "linepass1"; };
  for (const LayoutCase& c : kLayoutCases) {
    const platform::Result<platform::CsvLayout> listed = platform::layoutCsv(*readCsvRows(c.bytes), isValue, isResult);
    CsvRows handed;
    const platform::Result<platform::CsvLayout> streamed = platform::layoutCsv(
        c.bytes, isValue, isResult,
        [&handed](const platform::CsvTable&, const platform::CsvRow& row) { handed.rows.push_back(row); });
    ASSERT_EQ(bool(streamed), bool(listed)) << c.what;
    if (!listed) {
      EXPECT_EQ(streamed.reason(), listed.reason()) << c.what;
      continue;
    }
    EXPECT_TRUE(streamed->table.rows.empty()) << c.what;
    CsvRows kept;
    kept.rows = listed->table.rows;
    EXPECT_EQ(shown(handed), shown(kept)) << c.what;
    EXPECT_EQ(streamed->values.size(), listed->values.size()) << c.what;
    EXPECT_EQ(streamed->table.header.row, listed->table.header.row) << c.what;
  }
}

// A reader started at a row that another found reads on from there as the
// first did: the row numbers counted on, comment rows passed over.
TEST(CsvReader, ARowReaderStartsAgainAtARowsPlace) {
  const std::string bytes = "\xEF\xBB\xBF" "a;b\r\n1;2\n# note\n\n3;\"4\"\n5;6";
  platform::CsvRowReader first(bytes);
  platform::CsvRow row;
  ASSERT_TRUE(*first.next(row));
  ASSERT_TRUE(*first.next(row));
  ASSERT_EQ(row.row, 2);
  // The place is counted in the bytes as given, the byte order mark
  // included: the resumed reader is given them whole.
  EXPECT_EQ(bytes.substr(row.at, 4), "1;2\n");
  platform::CsvRowReader again(bytes, first.separator(), {row.at, row.row});
  CsvRows rest;
  while (*again.next(row)) rest.rows.push_back(row);
  EXPECT_EQ(shown(rest), "2:1|2 / 5:3|4 / 6:5|6");
  EXPECT_EQ(platform::checkCsvRows(bytes).ok(), true);
  EXPECT_EQ(platform::checkCsvRows("a,b\n\"c").reason(), "row 2, column 1: a quote that is not closed");
}

// The rows as a reader gives them with their places: "N@AT:a|b" each, a
// quoted cell in brackets.
std::string readWithPlaces(std::string_view bytes, char separator) {
  platform::CsvRowReader reader(bytes, separator);
  platform::CsvRow row;
  std::string text;
  for (platform::Result<bool> read = reader.next(row); read && *read; read = reader.next(row)) {
    text += std::to_string(row.row) + "@" + std::to_string(row.at) + ":";
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      text += (k ? "|" : "") + (row.cellQuoted(k) ? "[" + row.cells[k] + "]" : row.cells[k]);
    }
    text += " / ";
  }
  return text;
}

// A row of plain text ended by its line end is cut by a path of its own;
// the same row as the last of the bytes, without a line end, by the
// reader's states. Each row of each file is read both ways, at the same
// place, and must give the same cells, quotes, places and rows passed over.
TEST(CsvReader, ReadsARowAlikeWithAndWithoutItsLineEnd) {
  struct Case {
    const char* what;
    char separator;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"blanks kept in cells, empty and trailing cells", ',',
       {"a, b ,,c", " lead,trail ", ",", ",,", "a,", ",a", "x"}},
      {"quotes, a separator and a doubled quote inside them", ',',
       {"\"Acme, Inc.\",\"12,450\"", "\"say \"\"hi\"\"\",b", "  \"q\"  ,x", "\"\",", "ab\"c,d"}},
      {"blank and comment rows passed over, a hash later kept", ',',
       {"", "   ", "\t", " , ,", "# note", "  # indented", ",# not a comment", "a,#b", "#"}},
      {"tabs and odd printable bytes in a comma file", ',', {"a\tb,c", "\x7F,~", "\t a \t,b"}},
      {"semicolons, decimal commas, a comma in a cell", ';', {"depth;5000,5", "a;\"1,5\";c", "x;;", ";"}},
      {"tabs as the separator", '\t', {"a\tb\t", "\t\t", " a \t b ", "\"x\ty\"\tz"}},
      {"UTF-8 beside plain cells", ',', {"temperature (\xC2\xB0" "F),150", "plain,row"}},
      {"a byte order mark before the first row", ',', {"\xEF\xBB\xBF" "a,b", "1,2"}},
      {"a byte order mark before a comment", ',', {"\xEF\xBB\xBF# note", "1,2"}},
  };
  for (const Case& c : cases) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
      std::string whole;
      for (const std::string& row : c.rows) whole += row + lineEnd;
      const std::string all = readWithPlaces(whole, c.separator);
      std::string prefix;
      for (std::size_t k = 0; k < c.rows.size(); ++k) {
        // Rows 1 .. k, the k-th without its line end, against those rows of the whole.
        const std::string upTo = readWithPlaces(prefix + c.rows[k], c.separator);
        prefix += c.rows[k] + lineEnd;
        const std::string ofWhole = readWithPlaces(prefix, c.separator);
        EXPECT_EQ(upTo, ofWhole) << c.what << ", row " << k + 1 << (lineEnd == "\n" ? " (LF)" : " (CR LF)");
        EXPECT_EQ(all.substr(0, ofWhole.size()), ofWhole) << c.what;
      }
    }
  }
  // A plain row's refusals are the reader's own, at the same places.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"a,b\n1,2\rx\n", "row 2, column 2: a carriage return without its line feed"},
      {std::string("a,b\n1,\x01") + '\0' + "\n", "row 2, column 2: the file is not text (a NUL byte)"},
      {"a,b\n" + std::string(platform::kMostCells, ',') + "\n", "row 2, column 16385: more than 16384 cells in a row"},
      {"a,b\n" + std::string(platform::kMostCells + 1, ',') + "\n",
       "row 2, column 16385: more than 16384 cells in a row"},
  };
  for (const auto& [bytes, reason] : refused) EXPECT_EQ(platform::checkCsvRows(bytes, ',').reason(), reason);
  std::string widest = "a,b\n" + std::string(platform::kMostCells - 1, ',') + "\n";
  EXPECT_TRUE(platform::checkCsvRows(widest, ',').ok());
}

}  // namespace

namespace {

TEST(CsvReader, NumberCellsAreNumbersAsTyped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" 3014.65 ", "3014.65"},
      {"-2", "-2"},
      {"1e6", "1e6"},
      {".5", ".5"},
      {"1,000,000", "1000000"},
      {"1 000", "a number with a thousands separator; write it without"},
      {"1'000", "a number with a thousands separator; write it without"},
      {"0,7", "a decimal comma; write the decimal point as '.'"},
      {"", "no value"},
      {"abc", "'abc' is not a number"},
      {"12 psig", "'12 psig' is not a number"},
      {"1.2.3", "'1.2.3' is not a number"},
  };
  for (const auto& [cell, expected] : cases) {
    const platform::Result<std::string> number = platform::csvNumberCell(cell);
    EXPECT_EQ(number ? *number : number.reason(), expected) << "cell '" << cell << "'";
  }
}

}  // namespace
