// A field's command line, its files split into wells, and the places of
// their faults, without the built programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/command_line.h"
#include "program/field_run.h"

namespace {

// Outcomes are flattened to one string, so accepted and refused lines share a table.
TEST(FieldCommandLine, TakesItsFilesThreadsAndDeckOrSaysWhyNot) {
  struct Case {
    std::vector<const char*> arguments;  // after the program name
    std::string taken;                   // "files | jobs | deck", or the refusal
  };
  // In the expected text 0 jobs stands for no -j at all, since -j 0 itself is refused. The
  // refusals at 0 and 1025 pin both ends of the range 1 to 1024, and after "--" even "-a.csv" is a
  // file.
  const std::vector<Case> cases = {
      {{"--field", "a.csv", "b.csv"}, "a.csv b.csv | 0 | "},
      {{"a.csv", "--field", "b.csv"}, "a.csv b.csv | 0 | "},
      {{"--field", "-j", "4", "a.csv", "--economics", "d.csv"}, "a.csv | 4 | d.csv"},
      {{"--field", "-j8", "--", "-a.csv"}, "-a.csv | 8 | "},
      {{"--field", "--economics=d.csv", "a.csv", "--csv", "out.csv"}, "a.csv | 0 | d.csv"},
      {{"--field"}, "option '--field' without a well file"},
      {{"--field", "-j", "0", "a.csv"}, "option '-j' needs a number of threads from 1 to 1024"},
      {{"--field", "-j", "1025", "a.csv"}, "option '-j' needs a number of threads from 1 to 1024"},
      {{"--field", "-j", "x", "a.csv"}, "option '-j' needs a number of threads from 1 to 1024"},
      {{"--field", "-j2", "-j", "3", "a.csv"}, "option '-j' given twice"},
      {{"--field", "--field", "a.csv"}, "option '--field' given twice"},
      {{"--field", "a.csv", "--load", "s"}, "option '--load' with '--field': a field is run without a dialogue"},
      {{"--field", "a.csv", "--well-name", "X"}, "option '--well-name' with '--field': a field is run without a dialogue"},
      {{"a.csv", "-j", "2"}, "option '-j' without '--field'"},
      {{"a.csv", "--economics", "d.csv"}, "option '--economics' without '--field'"},
  };
  for (const Case& c : cases) {
    // The first element fills the place of the program name, so the arguments of a case start at
    // index 1 as they do in main.
    std::vector<const char*> argv = {"belko"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const program::ParsedCommandLine parsed = program::parseCommandLine(static_cast<int>(argv.size()), argv.data(), true);
    std::string taken;
    if (!parsed) {
      taken = parsed.reason();
    } else {
      // Files are joined in the order they were given, whichever side of --field they stood on:
      // "a.csv --field b.csv" gives "a.csv b.csv | 0 | ".
      for (const std::string& file : parsed->fieldFiles) taken += (taken.empty() ? "" : " ") + file;
      taken += " | " + std::to_string(parsed->jobs) + " | " + parsed->economicsFile;
    }
    EXPECT_EQ(taken, c.taken) << c.arguments.size();
  }
}

// The suffix goes before the last dot of the file name: "a.b.csv" becomes "a.b-profile.csv". A dot
// in a folder's name or at the start of the file name begins no extension, and a backslash parts
// folders as a slash does.
TEST(FieldRun, PutsTheProfileBesideTheTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"field.csv", "field-profile.csv"}, {"out/field.csv", "out/field-profile.csv"},
      {"field", "field-profile"},         {"my.folder/field", "my.folder/field-profile"},
      {".hidden", ".hidden-profile"},     {"a.b.csv", "a.b-profile.csv"},
      {"c:\\x.y\\table", "c:\\x.y\\table-profile"},
  };
  for (const auto& [table, profile] : cases) EXPECT_EQ(program::profilePath(table), profile) << table;
}

// Each well of an export alone under the file's values and header, its rows
// in order wherever they stand, and a fault of its own file put back at its
// place in the export.
TEST(FieldRun, SplitsAnExportIntoItsWellsAndPlacesTheirFaults) {
  const std::string file =
      "operator;Acme\nWell;depth (ft);x\nA;1;a1\n\nB;2;b1\nA;1;a2\n# a note\nB;2;b2\n";
  // The function is given the column's name without its unit, "depth" for "depth (ft)". A column
  // it accepts is also written as a value line at the head of the well's own file.
  const std::vector<program::FieldWellFile> wells =
      program::splitWells(file, [](std::string_view name) { return name == "depth"; });
  ASSERT_EQ(wells.size(), 2u);
  EXPECT_EQ(wells[0].name, "A");
  EXPECT_EQ(program::wellFileBytes(wells[0]), "\"depth (ft)\";\"1\"\noperator;Acme\nWell;depth (ft);x\nA;1;a1\nA;1;a2\n");
  EXPECT_EQ(wells[0].rows, (std::vector<long>{3, 6}));
  EXPECT_EQ(program::wellFileBytes(wells[1]), "\"depth (ft)\";\"2\"\noperator;Acme\nWell;depth (ft);x\nB;2;b1\nB;2;b2\n");
  EXPECT_EQ(wells[1].firstRow, 5);
  struct Place {
    long row;
    std::size_t column;
    long fileRow;
    std::size_t fileColumn;
  };
  for (const Place& place : {Place{1, 2, 5, 2}, Place{2, 2, 1, 2}, Place{3, 0, 2, 0}, Place{4, 3, 5, 3},
                             Place{5, 1, 8, 1}, Place{0, 0, 0, 0}}) {
    const platform::WellFault fault = program::placeInFile(wells[1], {place.row, place.column, "x"});
    EXPECT_EQ(fault.row, place.fileRow) << place.row;
    EXPECT_EQ(fault.column, place.fileColumn) << place.row;
  }
  // Here "well" names a value line and not a column of the table, so there is nothing to split by
  // and the bytes come back unchanged.
  const std::vector<program::FieldWellFile> one = program::splitWells("well,Jones\nmonth,oil\n1990-01,5\n");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].headerRow, 0) << "a file without a well column is its own well file";
  EXPECT_EQ(program::wellFileBytes(one[0]), "well,Jones\nmonth,oil\n1990-01,5\n");
}

// An export read in pieces gives the wells it gives read as one, whatever
// line the pieces end at: rows of a well on both sides of a piece's end,
// blank and comment lines, CR LF, quoted cells, a mark, a last line without
// its end, and a row refused (its rows up to it, read as one).
TEST(FieldRun, SplitsAnExportInPiecesIntoTheWellsItHoldsReadWhole) {
  // The second file spells its wells "b " and "A " in places, which must still join B and A. The
  // third breaks a quoted cell over two lines, which is the row refused.
  const std::vector<std::string> files = {
      "Well,depth (ft),x\nA,1,a1\nB,2,b1\nA,1,a2\nC,3,c1\nB,2,b2\nA,1,a3\nC,3,c2\nD,4,d1\n",
      "\xEF\xBB\xBFoperator;Acme\r\nWell;depth (ft);x\r\nA;1;a1\r\n\r\n# a note\r\nB;2;b1\r\nb ;2;b2\r\n"
      "\"A\";\"1\";\"x;\"\"y\"\"\"\r\nA ;7;a3",
      "Well,depth (ft),x\nA,1,a1\nB,2,\"b\n1\"\nA,1,a2\nC,3,c1\n",
      "Well,depth (ft),x\nA,1,a1\nA,1,a2\n",
  };
  auto depth = [](std::string_view name) { return name == "depth"; };
  for (const std::string& file : files) {
    std::string wholeRefused;
    // One piece is the reference that the other splits are held against.
    const std::vector<program::FieldWellFile> whole = program::splitWells(file, depth, 1, wholeRefused);
    ASSERT_FALSE(whole.empty());
    // None of the files has more than nine lines, so twelve pieces also covers there being more
    // pieces than lines.
    for (std::size_t pieces = 2; pieces <= 12; ++pieces) {
      std::string refused;
      const std::vector<program::FieldWellFile> split = program::splitWells(file, depth, pieces, refused);
      // This has to stop the test on a difference, because the loop below indexes both lists by
      // the same number. That loop also holds the wells to the same order.
      ASSERT_EQ(split.size(), whole.size()) << file << " in " << pieces;
      EXPECT_EQ(refused, wholeRefused) << file << " in " << pieces;
      for (std::size_t w = 0; w < whole.size(); ++w) {
        EXPECT_EQ(split[w].name, whole[w].name) << file << " in " << pieces;
        EXPECT_EQ(program::wellFileBytes(split[w]), program::wellFileBytes(whole[w])) << file << " in " << pieces;
        EXPECT_EQ(split[w].rows, whole[w].rows) << file << " in " << pieces;
        EXPECT_EQ(split[w].firstRow, whole[w].firstRow) << file << " in " << pieces;
        EXPECT_EQ(split[w].headerRow, whole[w].headerRow) << file << " in " << pieces;
      }
    }
  }
  // The comparison above would pass if whole and split reading were wrong alike, so a few results
  // are checked against fixed values too.
  std::string refused;
  const std::vector<program::FieldWellFile> wells = program::splitWells(files[1], depth, 5, refused);
  EXPECT_EQ(refused, "");
  ASSERT_EQ(wells.size(), 2u);
  EXPECT_EQ(wells[0].rows, (std::vector<long>{3, 8, 9}));
  EXPECT_EQ(wells[1].name, "B");
  // The mark stays the very first bytes, ahead of the added depth line. That line ends in LF
  // alone, while the copied lines keep their CR LF and the spelling "b ".
  EXPECT_EQ(program::wellFileBytes(wells[1]), "\xEF\xBB\xBF\"depth (ft)\";\"2\"\noperator;Acme\r\nWell;depth (ft);x\r\nB;2;b1\r\nb ;2;b2\r\n");
  const std::vector<program::FieldWellFile> before = program::splitWells(files[2], depth, 3, refused);
  ASSERT_EQ(before.size(), 1u) << "the wells before the row refused";
  EXPECT_EQ(before[0].rows, (std::vector<long>{2}));
  // The place counts lines of the whole file, not of the piece in which the row was found.
  EXPECT_EQ(refused.rfind("row 3, column 3: ", 0), 0u) << refused;
}

}  // namespace
