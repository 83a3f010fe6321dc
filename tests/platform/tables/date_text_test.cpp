/*
 * Checks how a column of date texts is read into months and days, and which reasons are given for
 * the cells refused. Cells go into a DateColumn one after another and are read together, because a
 * slashed date such as 01/02/2019 may be settled by another cell of its column. shown() turns a
 * whole reading into one line of text, so a failure shows months, faults and order at once. The
 * last tests take a year and a month from separate cells and step from one month to the next.
 */
#include "platform/tables/date_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DateColumn;

// A column's months as text ("2019-01 2019-02"), a refused cell as "-",
// then each fault as " | cell N: reason", then " | order" when told.
std::string shown(const std::vector<std::string>& cells) {
  DateColumn column;
  for (const std::string& cell : cells) column.add(cell);
  const DateColumn::Reading reading = column.read();
  std::string text;
  for (std::size_t k = 0; k < reading.months.size(); ++k) {
    if (k) text += ' ';
    // A refused cell still has its entry in months, so k stays the cell's position; refused(k) is
    // asked first, or that entry would be printed as a month.
    text += reading.refused(k) ? "-" : platform::monthText(reading.months[k]);
  }
  for (const DateColumn::Fault& fault : reading.faults) {
    text += " | cell " + std::to_string(fault.cell) + ": " + fault.reason;
  }
  // The order is empty where the column needed none, as with ISO or dotted dates or 01/01/2019
  // beside 02/02/2019, and also where the order cannot be told.
  if (!reading.order.empty()) text += " | " + reading.order;
  return text;
}

struct ColumnCase {
  const char* what;
  std::vector<std::string> cells;
  std::string expected;
};

// The order of slashed dates comes from the cells together. In 01/02/2019 and 31/01/2019 the 31
// can be no month, so the day is first and the first cell is February. In 01/02, 01/03 and
// 01/04/2019 no number is above 12, but day first makes them the first days of three months in a
// row, and that decides. 03/05 with 01/06 fits neither pattern, so both cells are refused, with
// one fault, told at the first.
const std::vector<ColumnCase> kColumns = {
    {"ISO dates", {"2019-01-31", "2019-02-28"}, "2019-01 2019-02"},
    {"ISO months", {"2019-01", " 2019-02 "}, "2019-01 2019-02"},
    {"slashes in place of dashes", {"2019/01/31", "2019/02"}, "2019-01 2019-02"},
    {"unpadded month and day", {"2019-1-31", "2019-2-1"}, "2019-01 2019-02"},
    {"database timestamps", {"2019-01-31 00:00:00", "2019-02-28T00:00:00", "2019-03-31T23:59:59.250Z",
                            "2019-04-30T00:00:00+02:00", "2019-05-31 00:00"},
     "2019-01 2019-02 2019-03 2019-04 2019-05"},
    {"six and eight digits", {"201901", "20190228"}, "2019-01 2019-02"},
    {"month names", {"Jan-2019", "FEB 2019", "march 2019", "Apr/2019", "30-APR-2019"},
     "2019-01 2019-02 2019-03 2019-04 2019-04"},
    {"month and year", {"01/2019", "2/2019"}, "2019-01 2019-02"},
    {"day first with dots, even below 13", {"31.01.2019", "01.02.2019"}, "2019-01 2019-02"},
    {"month first told by a day above 12", {"01/31/2019", "02/01/2019", "03/01/2019"},
     "2019-01 2019-02 2019-03 | month first (m/d/y)"},
    {"day first told by a day above 12", {"01/02/2019", "31/01/2019"}, "2019-02 2019-01 | day first (d/m/y)"},
    {"day first with dashes", {"31-01-2019", "28-02-2019"}, "2019-01 2019-02 | day first (d/m/y)"},
    {"US spreadsheet's time after the date", {"1/31/2019 12:00:00 AM", "2/28/2019 0:00"},
     "2019-01 2019-02 | month first (m/d/y)"},
    {"first days of months tell the order", {"01/02/2019", "01/03/2019", "01/04/2019"},
     "2019-02 2019-03 2019-04 | day first (d/m/y)"},
    {"month-end days tell the order", {"04/30/2019", "05/31/2019", "06/30/2019"},
     "2019-04 2019-05 2019-06 | month first (m/d/y)"},
    {"no number above 12, days neither first nor last",
     {"03/05/2019", "01/06/2019"},
     "- - | cell 0: '03/05/2019' may be 2019-05-03, day first (d/m/y), or 2019-03-05, month first (m/d/y), and no "
     "date of the column tells which; write the dates as 2019-03-05"},
    {"the first of each month either way", {"01/01/2019", "02/02/2019"}, "2019-01 2019-02"},
    {"a column that puts both first",
     {"13/01/2019", "01/14/2019"},
     "2019-01 - | cell 1: '01/14/2019' puts the month first and '13/01/2019' the day: write the column's dates one "
     "way | day first (d/m/y)"},
    {"a day the month lacks", {"1990-02-31", "1990-02-29", "2000-02-29", "1900-02-29"},
     "- - 2000-02 - | cell 0: '1990-02-31' is no date: February 1990 has 28 days | cell 1: '1990-02-29' is no date: "
     "February 1990 has 28 days | cell 3: '1900-02-29' is no date: February 1900 has 28 days"},
    {"a slashed day the month lacks", {"02/30/2019", "01/31/2019"},
     "- 2019-01 | cell 0: '02/30/2019' is no date: February 2019 has 28 days | month first (m/d/y)"},
    {"the year 0 stays the year 0", {"0000-01", "0000-02-29", "0099-12"}, "0000-01 0000-02 0099-12"},
    {"months and days out of range", {"2019-13", "2019-00-10", "13/13/2019", "0/5/2019", "2019-12-32"},
     "- - - - - | cell 0: '2019-13' is no month; write 1990-01 or 1990-01-31 | cell 1: '2019-00-10' is no month; "
     "write 1990-01 or 1990-01-31 | cell 2: '13/13/2019' is no month; write 1990-01 or 1990-01-31 | cell 3: "
     "'0/5/2019' is no month; write 1990-01 or 1990-01-31 | cell 4: '2019-12-32' is no date: December 2019 has 31 "
     "days"},
    {"not dates",
     {"", "January", "19-01", "2019-01-31x", "2019-01-31 noon", "Janu-2019", "2019-01/31", "1/31/19", "12345"},
     "- - - - - - - - - | cell 0: '' is no month; write 1990-01 or 1990-01-31 | cell 1: 'January' is no month; write "
     "1990-01 or 1990-01-31 | cell 2: '19-01' is no month; write 1990-01 or 1990-01-31 | cell 3: '2019-01-31x' is no "
     "month; write 1990-01 or 1990-01-31 | cell 4: '2019-01-31 noon' is no month; write 1990-01 or 1990-01-31 | cell "
     "5: 'Janu-2019' is no month; write 1990-01 or 1990-01-31 | cell 6: '2019-01/31' is no month; write 1990-01 or "
     "1990-01-31 | cell 7: '1/31/19' has a year of two digits; write it with four | cell 8: '12345' is no month; "
     "write 1990-01 or 1990-01-31"},
    {"Excel's month and two-digit year", {"Jan-19", "31-Jan-19", "Jan-190"},
     "- - - | cell 0: 'Jan-19' has a year of two digits; write it with four | cell 1: '31-Jan-19' has a year of two "
     "digits; write it with four | cell 2: 'Jan-190' is no month; write 1990-01 or 1990-01-31"},
};

TEST(DateText, ReadsEachColumnOrRefusesItsCells) {
  for (const ColumnCase& c : kColumns) {
    EXPECT_EQ(shown(c.cells), c.expected) << c.what;
  }
}

// Mixes the forms in one column: the slashed 04/30/2019 can only be month first, since 30 is no
// month, while the dotted 30.04.2019 beside it keeps its day first.
TEST(DateText, KeepsTheDayWhereOneIsWritten) {
  DateColumn column;
  for (const char* cell : {"2019-01-05", "2019-01", "04/30/2019", "30.04.2019", "5-Jan-2019", "20190131"}) column.add(cell);
  const DateColumn::Reading reading = column.read();
  const std::vector<int> days(reading.days.begin(), reading.days.end());
  // A month written without a day gives day 0, which no real date has, so it can be told from the
  // first of the month.
  EXPECT_EQ(days, (std::vector<int>{5, 0, 30, 30, 5, 31}));
}

// The list of faults stops at ten but the refusals do not: cell 49 has no fault of its own and
// still counts as refused, so the length of the list is not the number of bad cells.
TEST(DateText, TellsAtMostTenFaults) {
  DateColumn column;
  for (int k = 0; k < 50; ++k) column.add("x");
  const DateColumn::Reading reading = column.read();
  EXPECT_EQ(reading.faults.size(), 10u);
  EXPECT_EQ(reading.months.size(), 50u);
  EXPECT_TRUE(reading.refused(49));
}

struct YearAndMonthCase {
  const char* year;
  const char* month;
  std::string monthOrReason;
};

const std::vector<YearAndMonthCase> kYearsAndMonths = {
    {"2019", "1", "2019-01"},
    {" 2019 ", "01", "2019-01"},
    {"2019", "Dec", "2019-12"},
    {"0000", "february", "0000-02"},
    {"19", "1", "'19' is no year; write it with four digits, 1990"},
    {"2019", "13", "'13' is no month; write 1 .. 12 or Jan .. Dec"},
    {"2019", "0", "'0' is no month; write 1 .. 12 or Jan .. Dec"},
    {"2019", "", "'' is no month; write 1 .. 12 or Jan .. Dec"},
};

TEST(DateText, ReadsAYearAndAMonthColumn) {
  for (const YearAndMonthCase& c : kYearsAndMonths) {
    const platform::Result<platform::CalendarMonth> month = platform::monthOfYearAndMonth(c.year, c.month);
    // The Result is tested before it is read, giving the month where it holds one and the reason
    // otherwise, so one expected text serves both outcomes.
    EXPECT_EQ(month ? platform::monthText(*month) : month.reason(), c.monthOrReason) << c.year << " " << c.month;
  }
}

TEST(DateText, StepsMonthsAcrossTheYear) {
  EXPECT_EQ(platform::monthText(platform::nextMonth({1990, 12})), "1991-01");
  EXPECT_EQ(platform::monthText(platform::nextMonth({0, 1})), "0000-02");
  // Ordinals count months on one scale, so December 1990 and January 1991 differ by 1 although the
  // month number falls from 12 to 1.
  EXPECT_EQ(platform::CalendarMonth({1991, 1}).ordinal() - platform::CalendarMonth({1990, 12}).ordinal(), 1);
}

}  // namespace
