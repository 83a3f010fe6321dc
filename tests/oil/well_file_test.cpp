#include "oil/well_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "oil/dialogue.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/shown_answers.h"
#include "tests/support/tried_within.h"

namespace {

using testing_support::shown;

// Opens the expected line of each file that is read; a refused file shows its faults alone,
// without it. It ends with the separator, so the first answer is appended directly. Being
// constexpr, it has its value before the tables below are built at program start. The tables wrap
// it in std::string because two C strings cannot be joined with +.
constexpr const char* kStart = "title screen< > | notice screen< > | ";

// One file and the single line it must give. The same struct serves both tables, which call the
// reader without a well's name.
struct Case {
  // Printed when the comparison fails; with all cases of a table in one loop, it is the quickest
  // way to tell which one broke.
  const char* what;
  // Built from a C literal unless a case joins strings, so the text ends at the first zero byte.
  // The first workbook case thus holds five bytes, those before its \x00; a case that needs a zero
  // byte inside has to give the length.
  std::string file;
  // Answers stand as wait=text and faults as "row R, column C: message", both joined by " | ".
  // Rows and columns count from 1, and column 0 marks a fault of a whole row or table rather than
  // of one cell. A fault of the whole file, such as an empty one, has no row at all.
  std::string expected;
};

// Limits are tried on both sides. 16384 commas make 16385 cells and are refused, while "oil" and
// 16383 commas make 16384 and are read. 1e-50 is zero as a single, so its month is shut in, but
// 1e-30 is still oil. The separator decides what a comma in a figure means: in a semicolon file
// "1,500" is 1.500 and "1.500,5" is 1500.5, while a comma file refuses "1,50" as a decimal comma.
// Rows that give 1990-01 and 1990-03 make three months, the second shut in.
const std::vector<Case> kCases = {
    {"the README well, as --csv writes it",
     "operator,Acme Oil\nwell,Smith #1\nfirst month,Jan\nfirst year,90\noil price ($/bbl),18.5\n"
     "annual price change,0.05\nseverance tax,0.07\nmonthly expense ($),1500\nannual expense change,0.03\n"
     "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\nproduction\nmonth,label,oil (bbl)\n"
     "1990-01,Jan 90,1000\n1990-02,Feb 90,800\n1990-03,Mar 90,640\n",
     std::string(kStart) +
         "operator=Acme Oil | well=Smith #1 | first month=Jan | first year=90 | oil price=18.5 | "
         "annual price change=0.05 | severance tax=0.07 | operating expense=1500 | annual expense change=0.03 | "
         "division order interest=0.875 | working interest fraction=1 | annual interest rate=0.1 | months=3 | "
         "month 1 oil=1000 | month 2 oil=800 | month 3 oil=640"},
    {"a production export, semicolons: the first month and year from its first date",
     "Date;Oil (bbl);Gas (mcf);Water (bbl)\n2019-12-31;100.5;7;\n2020-01-31;90;6;1\n",
     std::string(kStart) + "first month=Dec | first year=2019 | months=2 | month 1 oil=100.5 | "
                           "month 2 oil=90"},
    {"an export as Excel saves CSV UTF-8: its mark, CR LF",
     "\xEF\xBB\xBF" "Date,Oil (bbl)\r\n2019-12-31,100.5\r\n2020-01-31,90\r\n2020-02-29,80\r\n",
     std::string(kStart) + "first month=Dec | first year=2019 | months=3 | month 1 oil=100.5 | "
                           "month 2 oil=90 | month 3 oil=80"},
    {"dates as a spreadsheet writes them", "month,label,oil (bbl),,\n1990/01/01,Jan 90,5,,\n1990/02/01,Feb 90,4,,\n",
     std::string(kStart) + "first month=Jan | first year=1990 | months=2 | month 1 oil=5 | month 2 oil=4"},
    {"a column of months left empty, as --csv writes it for a year that is no calendar year",
     "first month,Jan\nfirst year,99.5\nproduction\nmonth,label,oil (bbl)\n,Jan 99,5\n , ,4\n",
     std::string(kStart) + "first month=Jan | first year=99.5 | months=2 | month 1 oil=5 | month 2 oil=4"},
    {"one month of a column left empty", "month,oil\n1990-01,5\n,4\n",
     "row 3, column 1: '' is no month; write 1990-01 or 1990-01-31"},
    {"a month missing is shut in", "month,oil\n1990-01,5\n1990-03,4\n",
     std::string(kStart) + "first month=Jan | first year=1990 | months=3 | month 1 oil=5 | month 2 oil=shut in | "
                           "month 3 oil=4"},
    {"months out of order are put in order", "date,oil\n2019-02-28,5\n2019-01-31,4\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=4 | month 2 oil=5"},
    {"a month of two digits missing", "month,oil\n2019-09,5\n2019-11,4\n",
     std::string(kStart) + "first month=Sep | first year=2019 | months=3 | month 1 oil=5 | month 2 oil=shut in | "
                           "month 3 oil=4"},
    {"months that run over the year's end", "month,oil\n2019-12,5\n2020-01,4\n",
     std::string(kStart) + "first month=Dec | first year=2019 | months=2 | month 1 oil=5 | month 2 oil=4"},
    {"a first year of two digits against the table's", "first month,Jan\nfirst year,19\nmonth,oil\n2019-01,5\n",
     std::string(kStart) + "first month=Jan | first year=19 | months=1 | month 1 oil=5"},
    {"a first year of another century", "first month,Jan\nfirst year,19\nmonth,oil\n1919-01,5\n",
     "row 1, column 2: the first month is not the table's first, 1919-01"},
    {"a quoted operator holding the separator", "operator,\"Acme Gas, Inc.\"\n",
     std::string(kStart) + "operator=Acme Gas, Inc."},
    {"not a month", "month,oil\nJanuary,5\n", "row 2, column 1: 'January' is no month; write 1990-01 or 1990-01-31"},
    {"the first month against the table", "first month,Feb\nfirst year,90\nmonth,oil\n1990-01,5\n",
     "row 1, column 2: the first month is not the table's first, 1990-01"},
    {"a first month that is none", "first month,Jum\n", "row 1, column 2: 'Jum' is no month; write Jan, Feb, ... Dec"},
    {"decimal commas and points between thousands in a semicolon file", "month;oil\n1990-01;1,500\n1990-02;1.500,5\n",
     std::string(kStart) + "first month=Jan | first year=1990 | months=2 | month 1 oil=1.500 | month 2 oil=1500.5"},
    {"thousands separators no file takes", "month,oil\n1990-01,1'500\n1990-02,\"1,50\"\n",
     "row 2, column 2: a number with a thousands separator; write it without | "
     "row 3, column 2: a decimal comma; write the decimal point as '.'"},
    {"no oil column", "date,gas\n2019-01-31,5\n",
     "row 1, column 0: the months have no column 'oil (bbl)' (its columns: 'date', 'gas')"},
    {"an export's units row under the header and its total row at the end",
     "Date,Oil,Gas,Water\n,BBL,MCF,BBL\n2019-01-31,100,7,1\n2019-02-28,90,6,1\nTotal,190,13,2\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=100 | month 2 oil=90"},
    {"units in parentheses on their row, a sum row", "month;oil (bbl)\n(yyyy-mm);(bbl)\n2019-01;5\n;\nSum:;5\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=1 | month 1 oil=5"},
    {"a total row that is not the last is a fault", "month,oil\n2019-01,5\nTotal,5\n2019-02,4\n",
     "row 3, column 1: 'Total' is no month; write 1990-01 or 1990-01-31"},
    {"a workbook, not CSV text", "PK\x03\x04\x14\x00\x06\x00", "a spreadsheet workbook: save it as CSV UTF-8 (comma or semicolon)"},
    {"an old workbook", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", "a spreadsheet workbook: save it as CSV UTF-8 (comma or semicolon)"},
    {"a row wider than a spreadsheet's", "oil\n" + std::string(16384, ',') + "\n",
     "row 2, column 16385: more than 16384 cells in a row"},
    {"a row as wide as a spreadsheet's", "oil" + std::string(16383, ',') + "\n5\n",
     std::string(kStart) + "months=1 | month 1 oil=5"},
    // A month of no oil is shut in, with or without dates: a zero in any
    // form, one too small for a single, or an empty cell.
    {"months of no oil, without dates", "oil,gas\n5,1\n0,1\n-0,1\n,1\n4,1\n1e-50,1\n0.0e0,1\n  ,1\n3,1\n",
     std::string(kStart) + "months=9 | month 1 oil=5 | month 2 oil=shut in | month 3 oil=shut in | "
                           "month 4 oil=shut in | month 5 oil=4 | month 6 oil=shut in | month 7 oil=shut in | "
                           "month 8 oil=shut in | month 9 oil=3"},
    {"a month shut in between dated months, and the first",
     "Date,Oil (bbl),Gas (mcf)\n2019-12-31,,7\n2020-01-31,90,6\n2020-02-29,0,0\n2020-03-31,80,5\n",
     std::string(kStart) + "first month=Dec | first year=2019 | months=4 | month 1 oil=shut in | month 2 oil=90 | "
                           "month 3 oil=shut in | month 4 oil=80"},
    {"a figure just above zero is a month of oil", "oil\n5\n1e-30\n",
     std::string(kStart) + "months=2 | month 1 oil=5 | month 2 oil=1e-30"},
    // A figure's sign is told from its digits where they show it, as the
    // dialogue would take the figure: zeros in every shape are shut in;
    // digits too small or too large for a single are taken as it takes them.
    {"figures told by their digits and figures parsed", "oil,gas\n+5,1\n5.,1\n.5,1\n0005,1\n.0,1\n-0.000,1\n+0,1\n"
     "0.0000000000000000000000000000001,1\n0.00000000000000000000000000000000000000000000000001,1\n"
     "0000000000000000000000000000009,1\n",
     std::string(kStart) + "months=10 | month 1 oil=+5 | month 2 oil=5. | month 3 oil=.5 | month 4 oil=0005 | "
                           "month 5 oil=shut in | month 6 oil=shut in | month 7 oil=shut in | "
                           "month 8 oil=0.0000000000000000000000000000001 | month 9 oil=shut in | "
                           "month 10 oil=0000000000000000000000000000009"},
    {"negative figures told by their digits and parsed", "oil\n5\n4\n-5.\n-.5\n-0000000000000000000000000000000000002\n",
     "row 4, column 1: '-5.' barrels: a month's oil cannot be negative | "
     "row 5, column 1: '-.5' barrels: a month's oil cannot be negative | "
     "row 6, column 1: '-0000000000000000000000000000000000002' barrels: a month's oil cannot be negative"},
    {"negative months, each at its row", "month,oil\n1990-01,5\n1990-02,-12\n1990-03,4\n1990-04,-0.5\n",
     "row 3, column 2: '-12' barrels: a month's oil cannot be negative | "
     "row 5, column 2: '-0.5' barrels: a month's oil cannot be negative"},
    {"every month shut in", "month,oil\n1990-01,0\n1990-02,\n",
     "row 1, column 0: every month is shut in (0 or empty); the fits need two months of oil at least"},
    {"one month of oil", "first month,Jan\noil\n0\n5\n0\n",
     "row 2, column 0: one month of oil, the others shut in (0 or empty); the fits need two months of oil at least"},
    {"an operator that ends", "operator,0\n", "row 1, column 2: an operator of 0 ends the program"},
    {"a row too wide", "month,oil\n1990-01,5,6\n", "row 2, column 3: a cell past the table's 2 columns"},
    {"empty file", "", "the file holds no rows"},
};

// EXPECT rather than ASSERT, so one failing file does not hide the results of those after it.
TEST(BelkoWellFile, GivesTheAnswersOrTheFaultsOfEachFile) {
  for (const Case& c : kCases) EXPECT_EQ(shown(belko::readWellFile(c.file)), c.expected) << c.what;
}

// Exports as agencies, databases and spreadsheets write them.
const std::vector<Case> kExports = {
    {"a database's newest-first export with timestamps",
     "PROD_DATE,OIL_BBL,GAS_MCF,WATER_BBL\n2019-03-31 00:00:00,80,9,1\n2019-02-28 00:00:00,90,9,1\n"
     "2019-01-31 00:00:00,100,9,1\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=3 | month 1 oil=100 | month 2 oil=90 | "
                           "month 3 oil=80"},
    {"US dates under Production Date", "Production Date,Oil Production (bbl)\n01/31/2019,100\n02/28/2019,90\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=100 | month 2 oil=90"},
    {"European dates, day first", "Prod Date;Oil Volume\n31.12.1999;100\n31.01.2000;90\n",
     std::string(kStart) + "first month=Dec | first year=1999 | months=2 | month 1 oil=100 | month 2 oil=90"},
    {"Mon-YYYY and YYYYMM", "Period,Monthly Oil\nJan-2019,100\nFeb-2019,90\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=100 | month 2 oil=90"},
    {"a year and a month column", "Year,Month,Oil Prod\n1995,11,100\n1995,12,90\n1996,1,80\n",
     std::string(kStart) + "first month=Nov | first year=1995 | months=3 | month 1 oil=100 | month 2 oil=90 | "
                           "month 3 oil=80"},
    {"a year that is not two digits stays whole", "Report Date,Oil\n2035-06,100\n2035-07,90\n",
     std::string(kStart) + "first month=Jun | first year=2035 | months=2 | month 1 oil=100 | month 2 oil=90"},
    {"oil in cubic metres", "Date,Oil (m3)\n2019-01,158.987294928\n2019-02,1.58987294928\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=1000 | month 2 oil=10"},
    {"oil in thousands of barrels", "Date,Oil (Mbbl)\n2019-01,1.25\n2019-02,0.5\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=1250 | month 2 oil=500"},
    {"a units row under the header", "Date,Oil,Gas,Water\n,m3,e3m3,m3\n2019-01,15.8987294928,1,1\n2019-02,1.58987294928,1,1\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=100 | month 2 oil=10"},
    {"a units row without dates", "first month,Jan\nfirst year,90\nOil\nMbbl\n1\n0.5\n",
     std::string(kStart) + "first month=Jan | first year=90 | months=2 | month 1 oil=1000 | month 2 oil=500"},
    {"a decimal comma's zero is shut in", "month;oil\n1990-01;5,5\n1990-02;0,0\n1990-03;4\n",
     std::string(kStart) + "first month=Jan | first year=1990 | months=3 | month 1 oil=5.5 | month 2 oil=shut in | "
                           "month 3 oil=4"},
    {"months left out count as shut in", "Date,Oil\n1990-01,5\n1990-05,0\n",
     "row 1, column 0: one month of oil, the others shut in (0 or empty); the fits need two months of oil at least"},
    {"a year and a month that are none", "Year,Month,Oil\n19,1,5\n2019,13,4\n2019,Jum,4\n",
     "row 2, column 1: '19' is no year; write it with four digits, 1990 | "
     "row 3, column 2: '13' is no month; write 1 .. 12 or Jan .. Dec | "
     "row 4, column 2: 'Jum' is no month; write 1 .. 12 or Jan .. Dec"},
    {"a line above an export's header", "Report,Monthly volumes\nProduction Date,Oil Volume\n2019-01,5\n2019-02,4\n",
     std::string(kStart) + "first month=Jan | first year=2019 | months=2 | month 1 oil=5 | month 2 oil=4"},
    {"a month twice", "Date,Oil\n2019-01-31,100\n2019-02-28,90\n2019-02-28,90\n",
     "row 4, column 1: 2019-02 twice (rows 3 and 4)"},
    {"a unit not known", "Date,Oil (bbl/d)\n2019-01,100\n2019-02,90\n",
     "row 1, column 2: 'bbl/d' is not a unit of oil volume this program knows; write bbl, Mbbl or m3"},
    {"a day the month lacks", "Date,Oil\n1990-01-31,100\n1990-02-31,90\n",
     "row 3, column 1: '1990-02-31' is no date: February 1990 has 28 days"},
    {"dates either way", "Date,Oil\n03/05/2019,100\n04/05/2019,90\n",
     "row 2, column 1: '03/05/2019' may be 2019-05-03, day first (d/m/y), or 2019-03-05, month first (m/d/y), and no "
     "date of the column tells which; write the dates as 2019-03-05"},
    {"the year 0 is no two-digit year", "month,oil\n0000-01,100\n0000-02,90\n",
     "row 2, column 1: the year 0000 is taken as 2000 by BELKO's two-digit years; it has no year before 100"},
    {"gas, water and days are not oil", "Date,Gas (mcf),Water (bbl),Days\n2019-01,1,2,31\n",
     "row 1, column 0: the months have no column 'oil (bbl)' (its columns: 'Date', 'Gas (mcf)', 'Water (bbl)', "
     "'Days')"},
};

// Units are converted to barrels: a barrel is 0.158987294928 m3, so 158.987294928 m3 must show as
// 1000, and 1.25 Mbbl as 1250. Slashed dates are settled by the column as a whole: 01/31/2019 can
// only be month first, since there is no month 31, but 03/05 and 04/05 fit either order and are
// refused. Months left out count like zeros: 1990-01 with oil and 1990-05 with 0 make a single
// month of oil, too few for the fits.
TEST(BelkoWellFile, ReadsExportsInTheirShapes) {
  for (const Case& c : kExports) EXPECT_EQ(shown(belko::readWellFile(c.file)), c.expected) << c.what;
}

// The line told before the first screen: which columns gave what, and what
// was converted or put in order; nothing when the file used BELKO's own
// names and units.
TEST(BelkoWellFile, SaysWhatItTookWhenNotItsOwnNames) {
  // Each pair is a file and its expected summary, whose parts are joined by commas. A date column
  // called Date is named only when its dates needed interpreting, as 01/31/2019 does. The two
  // notes on order differ: February before January is "newest first", while January, March,
  // February is merely put in time order.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"month,label,oil (bbl)\n1990-01,Jan 90,5\n1990-02,Feb 90,4\n", ""},
      {"Date;Oil (bbl);Gas (mcf)\n2019-01-31;5;1\n2019-02-28;4;1\n", ""},
      {"oil\n5\n4\n", ""},
      {"Production Date,Oil (m3)\n2019-01-31,5\n2019-02-28,4\n",
       "months from 'Production Date', oil from 'Oil (m3)' converted to bbl"},
      {"date,OIL_BBL\n2019-02-28,5\n2019-01-31,4\n",
       "oil from 'OIL_BBL', rows put in time order (the file is newest first)"},
      {"date,oil\n2019-01,5\n2019-03,4\n2019-02,4\n", "rows put in time order"},
      {"Date,Oil\n01/31/2019,5\n03/31/2019,4\n", "months from 'Date', read month first (m/d/y), 2019-02 is missing: shut in"},
      {"Year,Month,Oil\n2019,1,5\n2019,2,4\n", "months from 'Year' and 'Month'"},
      {"Date,Oil,Gas\n,bbl,mcf\n2019-01,5,1\n2019-02,4,1\n", "oil from 'Oil' in bbl (the row under the header)"},
  };
  for (const auto& [file, summary] : cases) {
    const platform::WellAnswers read = belko::readWellFile(file);
    // An expected summary may be empty, which by itself does not show that the file was read, so
    // the faults are checked too.
    EXPECT_TRUE(read.faults.empty()) << file;
    EXPECT_EQ(read.summary, summary) << file;
  }
}

// The century turns between 29 and 30, and both sides are pinned: 29 gives 2029 and 30 gives 1930.
// This is why a table that starts in 2035 must keep all four digits in its first year, as the
// export case above expects; cut to 35 it would fall in the 1900s.
TEST(BelkoWellFile, ReadsTwoDigitYearsAsSpreadsheetsDo) {
  EXPECT_EQ(belko::fullYear(90), 1990);
  EXPECT_EQ(belko::fullYear(30), 1930);
  EXPECT_EQ(belko::fullYear(29), 2029);
  // Year 0 means 2000, so a table dated 0000-01 cannot mean the year 0; the export cases expect it
  // to be refused.
  EXPECT_EQ(belko::fullYear(0), 2000);
  // A year already written in full comes back unchanged, so either form may be passed.
  EXPECT_EQ(belko::fullYear(2019), 2019);
}

}  // namespace

namespace {

// A text the file does not hold is given a stand-in when the values are
// tried, and only then: no rule depends on it.
TEST(BelkoWellFile, TriesTheValuesAfterATextTheFileDoesNotHold) {
  const platform::WellAnswers read = belko::readWellFile("date,oil\n2019-01-31,5\n");
  std::string trying;
  for (const platform::WellAnswer& answer : read.listed()) {
    if (answer.tryingOnly) trying += answer.wait + "=" + answer.text + " ";
  }
  EXPECT_EQ(trying,
            "operator=- well=- oil price=18.5 annual price change=0 severance tax=0 operating expense=1500 "
            "annual expense change=0 division order interest=1 working interest fraction=1 annual interest rate=0.1 ");
}

}  // namespace

namespace {

// A long history is held as the table's place in the file, not as an
// answer a month: the answers stay as few as a short file's, and the months
// are read from the bytes in order, each at its row.
TEST(BelkoWellFile, KeepsNoAnswerPerMonth) {
  // Three rows stand above the months: two values and the header. The row expected at the end
  // counts on this.
  std::string file = "first month;Jan\nfirst year;90\noil (bbl)\n";
  // Each month's figure is its own number, so a month skipped, repeated or misplaced would show.
  // Before every thousandth month comes a note line, five in all, which takes up a row of the file
  // but is no month. The parentheses are needed: + binds tighter than ?:, and without them the
  // number would be joined only to the empty string.
  for (int month = 1; month <= 5000; ++month) file += (month % 1000 == 0 ? "# a note\n" : "") + std::to_string(month) + "\n";
  const platform::WellAnswers read = belko::readWellFile(file);
  // ASSERT, because the checks below mean nothing for a file that was refused.
  ASSERT_TRUE(read.faults.empty());
  EXPECT_LT(std::count_if(read.answers.begin(), read.answers.end(),
                          [](const platform::WellAnswer& answer) { return !answer.tryingOnly; }),
            10);
  // The table's rows are months: the five notes inside it are not counted.
  EXPECT_EQ(read.series.table.rows, 5000u);
  const std::vector<platform::WellAnswer> all = read.listed();
  ASSERT_EQ(all.size(), read.answers.size() + 5000);
  EXPECT_EQ(all.back().wait, "month 5000 oil");
  EXPECT_EQ(all.back().text, "5000");
  // 5000 months, 3 rows above them and 5 notes, the last of which stands just before month 5000:
  // row 5008. Were the notes dropped from the count, a fault would be told at the wrong row.
  EXPECT_EQ(all.back().row, 5000 + 3 + 5);
  EXPECT_EQ(all.back().column, 1u);
}

}  // namespace

namespace {

// An export of several wells: one is read by its name, its months alone
// (so that another well's months never run on into its own), and its name
// is the well's; without a name the file is refused naming the wells.
TEST(BelkoWellFile, ReadsOneWellOfAnExportOfSeveral) {
  // Smith 2 starts in March, right after the February of Jones 1, so the dates alone show no seam
  // between the wells. Jones 1 then has a March of its own further down, with 420 against Smith's
  // 900, so mixing up the rows would change the figures.
  const std::string twoWells =
      "Well Name,Date,Oil (bbl)\nJones 1,2019-01-31,500\nJones 1,2019-02-28,450\n"
      "Smith 2,2019-03-31,900\nSmith 2,2019-04-30,850\nJones 1,2019-03-31,420\n";
  // Like Case, with the name of the well to pick.
  struct WellCase {
    const char* what;
    std::string file;
    // Empty means that no name was given. Otherwise it is matched without regard to case or
    // blanks, so "SMITH2" finds 'Smith 2', and the answer keeps the file's spelling.
    const char* wellName;
    std::string expected;
  };
  // With no name, a file is read only if its column holds one well. A name that cannot be matched
  // is refused, even where no column names the wells, and such a fault has no row because it
  // concerns the name and not a cell. In the last case X has 1990-01 and 1990-03, and Y alone has
  // 1990-02: X gets three months with the second shut in, not Y's 5.
  const std::vector<WellCase> cases = {
      {"no name: refused naming both", twoWells, "",
       "row 4, column 1: the file holds 2 wells, 'Jones 1' (row 2) and 'Smith 2' (row 4); pick one with --well-name NAME"},
      {"the second well, case and blanks aside", twoWells, "SMITH2",
       std::string(kStart) + "well=Smith 2 | first month=Mar | first year=2019 | months=2 | month 1 oil=900 | "
                             "month 2 oil=850"},
      {"the first well, its rows on both sides of the other's", twoWells, "jones 1",
       std::string(kStart) + "well=Jones 1 | first month=Jan | first year=2019 | months=3 | month 1 oil=500 | "
                             "month 2 oil=450 | month 3 oil=420"},
      {"a well the file does not hold", twoWells, "Brown 3",
       "no well 'Brown 3' in the file; it holds 'Jones 1' (row 2) and 'Smith 2' (row 4)"},
      {"a name but no well column", "date,oil\n2019-01-31,5\n", "Jones 1",
       "no column names the wells (Well, Well Name, Lease, API, UWI or Entity) to pick 'Jones 1' from"},
      {"one well: read without a name, its name from the column",
       "month,oil,API\n1990-01,5,42-001\n1990-02,4,42-001\n", "",
       std::string(kStart) + "well=42-001 | first month=Jan | first year=1990 | months=2 | month 1 oil=5 | "
                             "month 2 oil=4"},
      {"the file's own well value wins over the column", "well,Jones #1\nLEASE,date,oil\nJones,2019-01-31,5\n", "",
       std::string(kStart) + "well=Jones #1 | first month=Jan | first year=2019 | months=1 | month 1 oil=5"},
      {"months that run on across two leases are two wells",
       "Lease;Date;Oil\nA;2019-01-31;5\nA;2019-02-28;4\nB;2019-03-31;9\n", "",
       "row 4, column 1: the file holds 2 wells, 'A' (row 2) and 'B' (row 4); pick one with --well-name NAME"},
      {"a picked well's month that only another well gives is shut in, never the other's",
       "UWI,month,oil\nX,1990-01,5\nY,1990-02,5\nX,1990-03,4\n", "x",
       std::string(kStart) + "well=X | first month=Jan | first year=1990 | months=3 | month 1 oil=5 | "
                             "month 2 oil=shut in | month 3 oil=4"},
  };
  for (const WellCase& c : cases) EXPECT_EQ(shown(belko::readWellFile(c.file, c.wellName)), c.expected) << c.what;
}

// The run that tries a well's values returns wherever its answers end: at
// every wait the well leaves unanswered, at one asked again after its answer
// is refused, and at the first month, whose figures were tried as the file
// was read (a month the dialogue would refuse is told at its row by then).
TEST(BelkoWellFile, TheRunThatTriesTheValuesReturnsWhereverTheAnswersEnd) {
  const std::string file =
      "operator,Acme Oil\nwell,Smith #1\nfirst month,Jan\nfirst year,90\noil price ($/bbl),18.5\n"
      "annual price change,0.05\nseverance tax,0.07\nmonthly expense ($),1500\nannual expense change,0.03\n"
      "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\nmonth,oil (bbl)\n"
      "1990-01,1000\n1990-02,\n1990-03,640\n1990-04,1e39\n";
  const platform::WellAnswers refused = belko::readWellFile(file, "");
  // 1e39 is a proper number but above the largest single, about 3.4e38, so it is refused when the
  // values are tried and not when the cell is parsed. The fault still names the cell it came from.
  EXPECT_EQ(shown(refused), "row 17, column 2: '1e39' is refused: Redo from start");
  // The same text cut just before its last row, which leaves three months and the line end of the
  // third. rfind finds the last place where the date stands, here the only one.
  const platform::WellAnswers whole = belko::readWellFile(file.substr(0, file.rfind("1990-04")), "");
  // ASSERT, since the runs below need a complete set of answers; on failure the faults are
  // printed.
  ASSERT_TRUE(whole.faults.empty()) << shown(whole);
  // Declared before the lambda, which holds it by reference, so it outlives each run. The runs
  // share this one printer.
  testing_support::RecordingPrinter printer;
  // Binds the printer, so that the helper has only a terminal to supply for each run.
  const auto dialogue = [&printer](platform::Terminal& terminal) { runBelko(terminal, printer); };
  testing_support::expectReturnsWhereverTheAnswersEnd(whole, dialogue, "x,y");
}

}  // namespace
