#include "platform/tables/well_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WellMapping;

const platform::WellNames kNames{[](std::string_view name) { return name == "depth" || name == "operator"; },
                                 [](std::string_view name) { return name.substr(0, 10) == "projection"; }, nullptr};

// Columns by name: case, blanks, underscores and the unit in parentheses
// do not count; the first of a name is taken; a name that only begins or
// ends as another is not it.
TEST(WellMapping, FindsColumnsByTheirNames) {
  struct Case {
    std::string header;
    std::vector<std::string_view> names;
    std::optional<std::size_t> column;
  };
  const std::vector<Case> cases = {
      {"Date,Oil (bbl),Gas (mcf)", {"oil (bbl)"}, 1},
      {"date,OIL_BBL", {"oil"}, std::nullopt},
      {"Date, Oil ,Gas", {"oil"}, 1},
      {"oil,Oil (m3)", {"oil (bbl)"}, 0},
      {"Month,Date", {"date", "month"}, 0},
      {"Gas,Oils,Soil", {"oil"}, std::nullopt},
      {"Gas Gravity,gas_gravity", {"gas gravity"}, 0},
      {"x;Formation temperature (\xC2\xB0" "F)", {"formation temperature"}, 1},
  };
  for (const Case& c : cases) {
    const platform::Result<WellMapping> read = WellMapping::read(c.header + "\n", kNames);
    ASSERT_TRUE(read) << c.header << ": " << read.reason();
    const std::optional<std::size_t> found =
        c.names.size() == 1 ? read->column(c.names[0]) : read->column({c.names[0], c.names[1]});
    EXPECT_EQ(found, c.column)
        << c.header;
  }
}

// Values with their places, the table's rows counted (a units row and a
// last row of totals passed over) and gone through again from the bytes.
TEST(WellMapping, KeepsValuesWithTheirPlacesAndGoesThroughTheRowsAgain) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;  // "values | rows", or the refusal
  };
  const std::vector<Case> cases = {
      {"values and rows", "Depth (ft),5000\noperator,\" A \"\nP,T\n1,2\n3,4\n",
       "depth=5000@1,2 operator= A @2,2 | 4:1|2 5:3|4"},
      {"a value given twice", "depth,1\nDEPTH,2\nP\n1\n", "depth=1@1,2 !row 2, column 1: 'DEPTH' given again (first in row 1) | 4:1"},
      {"a units row and a totals row", "P,T\npsig,F\n1,2\n\nTotal,2\n", " | 3:1|2"},
      {"a totals row not last", "P,T\n1,2\nSum,3\n4,5\n", " | 2:1|2 3:Sum|3 4:4|5"},
      {"a units row alone", "P,T\n(psig),(F)\n", " | "},
      {"a row of one text beside an empty cell is no units row", "P,T\n,shut\n1,2\n", " | 2:|shut 3:1|2"},
      {"padding cut to the header's width", "P,T,,\n1,2,,\n", " | 2:1|2"},
      {"rows before a result table", "P\n1\nprojection 1\nx,y\n5,6\n", " | 2:1"},
      {"a byte order mark and CR LF", "\xEF\xBB\xBF" "depth,1\r\nP\r\n7\r\n", "depth=1@1,2 | 3:7"},
      {"a workbook", "PK\x03\x04", "a spreadsheet workbook: save it as CSV UTF-8 (comma or semicolon)"},
      {"the reader's refusal", "P\n\"1\n", "row 2, column 1: a cell holds a line break"},
  };
  for (const Case& c : cases) {
    const platform::Result<WellMapping> read = WellMapping::read(c.bytes, kNames);
    std::string got;
    if (!read) {
      got = read.reason();
    } else {
      for (const std::string_view name : {"depth", "operator"}) {
        if (const platform::WellCell* cell = read->value(name)) {
          got += (got.empty() ? "" : " ") + std::string(name) + "=" + cell->text + "@" + std::to_string(cell->row) + "," +
                 std::to_string(cell->column);
        }
      }
      for (const platform::WellFault& fault : read->faults()) {
        got += " !row " + std::to_string(fault.row) + ", column " + std::to_string(fault.column) + ": " + fault.reason;
      }
      got += " |";
      std::size_t rows = 0;
      read->forEachRow([&](const platform::CsvRow& row) {
        ++rows;
        got += " " + std::to_string(row.row) + ":";
        for (std::size_t k = 0; k < row.cells.size(); ++k) got += (k ? "|" : "") + row.cells[k];
      });
      EXPECT_EQ(rows, read->rowCount()) << c.what;
      if (rows == 0) got += " ";
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// With the program's column names known, the rows of two cells above the
// first row that holds one are named values whatever their names, kept
// for --csv as written; a row of one cell right above it names the table;
// without such a row the first unknown row is the header, as before.
TEST(WellMapping, KeepsTheNamedValuesItDoesNotKnow) {
  const platform::WellNames names{kNames.isValueName, kNames.isResultTable,
                                  [](std::string_view name) { return name == "oil" || name == "date"; }};
  struct Case {
    std::string bytes;
    std::string expected;  // kept values "name=value" then "| header"
  };
  const std::vector<Case> cases = {
      {"API,42-123\nDepth,5000\nLease, Jones \nDate,Oil,Gas\n1,2,3\n", "API=42-123 Lease= Jones  | Date"},
      {"Exported by X\nproduction\nDate,Oil\n1,2\n", "Exported by X= | Date"},
      {"API,42-123\nGas,Water\n1,2\n", " | API"},
      {"a,b,c\n1,2,3\n", " | a"},
      {"a,b,c\nDate,Oil\n1,2\n", "row 2, column 3: the row ends before the table's 3 columns"},
  };
  for (const Case& c : cases) {
    const platform::Result<WellMapping> read = WellMapping::read(c.bytes, names);
    if (!read) {
      EXPECT_EQ(read.reason(), c.expected) << c.bytes;
      continue;
    }
    std::string got;
    for (const auto& [name, value] : read->kept({}).values) got += (got.empty() ? "" : " ") + name + "=" + value;
    got += " | " + read->table().header.cells.at(0);
    EXPECT_EQ(got, c.expected) << c.bytes;
  }
}

TEST(WellMapping, ListsTheColumnsFound) {
  const platform::Result<WellMapping> read = WellMapping::read("Date, Oil (m3) ,Gas\n", kNames);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->columnsFound(), "'Date', 'Oil (m3)', 'Gas'");
}

}  // namespace

namespace {

// The bytes are checked as the layout reads them: a fault of the bytes is
// told before the layout's own, wherever each is, and rows that end the
// file early leave no layout standing.
TEST(WellMapping, TellsAFaultOfTheBytesBeforeOneOfTheLayout) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"depth,5000,6000\nP,T\n1,2\n3,\"open", "row 4, column 2: a quote that is not closed"},
      {"P,T\n1,2,3\n4,5\n6,\xFF\n", "row 4, column 2: the file is not UTF-8 text"},
      {"P,T\n1,2\nmore\nP,T\n3,4\n\"a\"b\n", "row 6, column 1: text after the closing quote of a cell"},
      {"P,T\n1,\"2\nx\n", "row 2, column 2: a cell holds a line break"},
      {"depth,5000,6000\nP,T\n1,2\n", "row 1, column 3: a named value holds one value, in column 2"},
      {"# only a note\n\n", "the file holds no rows"},
  };
  for (const auto& [bytes, reason] : cases) {
    const platform::Result<platform::WellMapping> read = platform::WellMapping::read(bytes, kNames);
    EXPECT_EQ(read ? std::string("read") : read.reason(), reason) << bytes;
  }
}

}  // namespace
