/*
 * Checks how number cells are read when the meaning of a comma or a point depends on the file's
 * separator and on other cells. A NumberColumn is first shown its cells with see(), may be told of
 * the rest of the file with seeFile(), and then turns each cell into a number text or a reason for
 * refusing it. The evidence has to be in before read(), since it decides what a cell such as 1.250
 * means.
 */
#include "platform/tables/number_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A column of cells in a file of a separator, each cell read after the
// column has been seen whole: the numbers as typed joined by " | ", a
// refusal in their place.
std::string readColumn(char separator, const std::vector<std::string>& cells) {
  platform::NumberColumn column(separator);
  // Every cell is seen before the first is read, because a later one can decide an earlier: in a
  // semicolon file 14.65 is refused on account of the 3,5 after it.
  for (const std::string& cell : cells) column.see(cell);
  std::string text;
  for (const std::string& cell : cells) {
    const platform::Result<std::string> number = column.read(cell);
    text += (text.empty() ? "" : " | ") + (number ? *number : number.reason());
  }
  return text;
}

struct Case {
  const char* what;
  char separator;
  std::vector<std::string> cells;
  std::string expected;
};

// In a comma file a comma is taken only between groups of three digits, so 12,450 is 12450 and
// 1,5000 is refused. In a semicolon file a comma is the decimal mark and the column decides the
// point: beside 5000.5, 1.250 stays 1.250, beside 3,5 it becomes 1250, and beside 7 it is refused
// as doubtful. A tab file leaves the comma open too until a cell settles it: 14,65 shows a decimal
// comma, 12,450.5 a comma between thousands.
const std::vector<Case> kCases = {
    {"plain numbers stay as written", ',', {" 3014.65 ", "-2", "1e6", ".5", "+7"}, "3014.65 | -2 | 1e6 | .5 | +7"},
    {"a comma file's quoted thousands", ',', {"12,450", "1,000,000.5", "-1,250"}, "12450 | 1000000.5 | -1250"},
    {"a comma that is no thousands' group", ',', {"0,7", "1,5000", "12,45", "1,2,3", "1234,567"},
     "a decimal comma; write the decimal point as '.' | a decimal comma; write the decimal point as '.' | "
     "a decimal comma; write the decimal point as '.' | "
     "a decimal comma; write the decimal point as '.' | a decimal comma; write the decimal point as '.'"},
    {"groups of other marks", ',', {"1 000", "1'000", "1_000"},
     "a number with a thousands separator; write it without | a number with a thousands separator; write it "
     "without | a number with a thousands separator; write it without"},
    {"words and nothing", ',', {"", "abc", "12 psig", "1.2.3", "-", "1e"},
     "no value | 'abc' is not a number | '12 psig' is not a number | '1.2.3' is not a number | '-' is not a number | "
     "'1e' is not a number"},
    {"a semicolon file's decimal commas", ';', {"14,65", "0,7", "-2,5"}, "14.65 | 0.7 | -2.5"},
    {"points between thousands where the column shows a decimal comma", ';', {"1.250.000", "1.250", "1.250,5", "3,5"},
     "1250000 | 1250 | 1250.5 | 3.5"},
    {"points between thousands where a cell holds two", ';', {"1.250.000", "1.250"}, "1250000 | 1250"},
    {"a point is a decimal point where the column leaves doubt", ';', {"5000.5", "1.250"}, "5000.5 | 1.250"},
    {"blanks between thousands", ';', {"1 250 000", "1 250,5", "12 5"},
     "1250000 | 1250.5 | '12 5' is not a number"},
    {"a decimal point in a column of decimal commas", ';', {"14.65", "3,5"},
     "'14.65' is not a number (the column writes a decimal comma and '.' between thousands) | 3.5"},
    {"a tab file shows decimal commas", '\t', {"14,65", "1.250"}, "14.65 | 1250"},
    {"a tab file shows commas between thousands", '\t', {"12,450.5", "1,250"}, "12450.5 | 1250"},
    {"a tab file whose commas could be either", '\t', {"12,450", "7"},
     "'12,450' could be 12450 or 12.450; write it without the comma, or with a decimal point | 7"},
    {"a tab file without commas", '\t', {"5000.5", "1.250"}, "5000.5 | 1.250"},
    // A European export of whole barrels (1.250 is 1250) and one of
    // decimal points (1.250 is 1.25) look alike: neither reading is taken.
    {"a semicolon file's point that could be either", ';', {"1.250", "-1.100", "7"},
     "'1.250' could be 1250 or 1.250; write it without the point, or with a decimal comma | "
     "'-1.100' could be -1100 or -1.100; write it without the point, or with a decimal comma | 7"},
    {"a tab file's point that could be either", '\t', {"1.250", "980"},
     "'1.250' could be 1250 or 1.250; write it without the point, or with a decimal comma | 980"},
};

TEST(NumberCell, ReadsEachColumnByItsFileAndItsCells) {
  for (const Case& c : kCases) EXPECT_EQ(readColumn(c.separator, c.cells), c.expected) << c.what;
}

// A file writes one decimal mark: a semicolon file's decimal comma in one
// column or value makes a point between thousands in another; a text with
// a comma is no number and tells nothing; two points (a date's) stay the
// column's own.
TEST(NumberCell, TheFilesOtherCellsTellItsDecimalMark) {
  struct Case {
    const char* what;
    std::vector<std::string> elsewhere;
    std::string cell, expected;
  };
  // 18,5 elsewhere makes the point in 1.500 a thousands mark, giving 1500, while 2400.5 makes it a
  // decimal point, leaving 1.500. Beside 18,5 the cell 0.650 can be neither: its point is not the
  // decimal mark, and a number grouped in thousands does not begin with 0.
  const std::vector<Case> cases = {
      {"a decimal comma elsewhere", {"18,5"}, "1.500", "1500"},
      {"no number elsewhere", {"Acme, Inc.", "Smith #1, upper zone"}, "1.500",
       "'1.500' could be 1500 or 1.500; write it without the point, or with a decimal comma"},
      {"a date elsewhere", {"31.01.2019"}, "1.500", "'1.500' could be 1500 or 1.500; write it without the point, or with a decimal comma"},
      {"a decimal point elsewhere", {"2400.5"}, "1.500", "1.500"},
      {"a leading zero is no group", {"18,5"}, "0.650",
       "'0.650' is not a number (the column writes a decimal comma and '.' between thousands)"},
  };
  for (const Case& c : cases) {
    platform::NumberColumn file(';');
    for (const std::string& cell : c.elsewhere) file.see(cell);
    platform::NumberColumn column(';');
    column.see(c.cell);
    // Joins the evidence of the file's other cells to the column's own, so it has to come before
    // read().
    column.seeFile(file);
    const platform::Result<std::string> number = column.read(c.cell);
    EXPECT_EQ(number ? *number : number.reason(), c.expected) << c.what;
  }
}

// With no column to judge by, a comma can only stand between thousands: 12,450 has three digits
// after it and passes, 0,5 has one and is refused.
TEST(NumberCell, ACellAloneIsReadAsAQuotedCellOfACommaFile) {
  EXPECT_EQ(*platform::csvNumberCell("12,450"), "12450");
  EXPECT_EQ(platform::csvNumberCell("0,5").reason(), "a decimal comma; write the decimal point as '.'");
}

}  // namespace
