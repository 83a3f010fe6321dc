#include "oil/csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "oil/dialogue.h"
#include "oil/number_text.h"
#include "oil/well_file.h"
#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;
using belko_testing::kWellToMenu;

using Record = std::vector<std::string>;

// A strict RFC 4180 reader: records end in CR LF, a field in double quotes
// may hold commas, CR, LF and doubled quotes, and a quote anywhere else, a
// bare CR or LF, or text after a closing quote is an error (nothing).
std::optional<std::vector<Record>> readCsv(std::string_view text) {
  // The loop collects characters in field, moves field into record at a comma, and moves record
  // into records at CR LF. Both are cleared after each move, so what is left in them at the end
  // shows an unfinished record.
  std::vector<Record> records;
  Record record;
  std::string field;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '"') {
      // A quote may only open a field; one met after plain characters, as in ab"c", is an error.
      if (!field.empty()) return std::nullopt;
      for (++at;; ++at) {
        if (at >= text.size()) return std::nullopt;
        if (text[at] == '"') {
          // Two quotes together stand for one quote inside the field and do not close it: "a""b"
          // reads as a"b. The second is skipped here, and the loop's own step passes the first.
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        field += text[at];
      }
      // The comma or CR after the closing quote is only looked at, not passed, so the next turn of
      // the outer loop ends the field by the same code as an unquoted one.
      if (at < text.size() && text[at] != ',' && text[at] != '\r') return std::nullopt;
      continue;
    }
    if (text[at] == ',') {
      record.push_back(field);
      field.clear();
      ++at;
    } else if (text[at] == '\r') {
      // CR LF ends the field and the record together, so a record has one field more than it has
      // separating commas, and an empty line is a record of one empty field.
      if (at + 1 >= text.size() || text[at + 1] != '\n') return std::nullopt;
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      at += 2;
    } else if (text[at] == '\n') {
      return std::nullopt;
    } else {
      field += text[at++];
    }
  }
  if (!field.empty() || !record.empty()) return std::nullopt;  // the last record has its CR LF
  return records;
}

// Reads the whole text as a float. Text that does not parse, or has characters left over, fails
// the running test but still returns a value, so the caller goes on to its own comparison.
float single(const std::string& text) {
  float value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size()) << "\"" << text << "\"";
  return value;
}

TEST(CsvField, QuotedOnlyWhereItMustBeWithItsQuotesDoubled) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"Y = a * e^(b * X)", "Y = a * e^(b * X)"},
      // Blanks at an end are quoted, so that reading the file keeps them.
      {" blanks kept ", "\" blanks kept \""},
      {"\tx", "\"\tx\""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"return\r", "\"return\r\""},
      {"Operator, Inc. \"North\"\r\n", "\"Operator, Inc. \"\"North\"\"\r\n\""},
  };
  for (const auto& [text, field] : cases) {
    EXPECT_EQ(csvField(text), field) << text;
    // Read back as the only field of a record, it is the text again.
    const std::optional<std::vector<Record>> records = readCsv(csvField(text) + "\r\n");
    ASSERT_TRUE(records.has_value()) << text;
    EXPECT_EQ(*records, std::vector<Record>{{text}}) << text;
  }
}

TEST(CsvNumber, EverySingleReadsBackAsItself) {
  // The list takes in the ends of the range: the largest float, the smallest normal one and the
  // smallest subnormal one, where a fixed number of decimals would lose the value.
  const float values[] = {0.0f, 1.0f, 0.1f, -0.25f, 16.625f, 0x1.ec199ap+3f, 1234567.0f, 16777216.0f, 1e38f,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(), -3.4e38f, 584.93933f};
  for (const float value : values) {
    const std::string text = exactNumber(value);
    // The bytes are compared, not the values, so not even the last bit may differ. Negative zero
    // is left to a check of its own below, since it is written as "0" and would come back with
    // another sign bit.
    EXPECT_EQ(std::memcmp(&value, &(const float&)single(text), sizeof value), 0) << text;
    EXPECT_EQ(text.find_first_not_of("-.0123456789"), std::string::npos) << text << ": no exponent";
  }
  EXPECT_EQ(exactNumber(0.1f), "0.1");
  EXPECT_EQ(exactNumber(16.625f), "16.625");
  EXPECT_EQ(exactNumber(1e6f), "1000000");
  // Values with no plain decimal form still give a readable number: infinity is written as the
  // largest float and NaN as 0.
  EXPECT_EQ(exactNumber(-0.0f), "0");
  EXPECT_EQ(exactNumber(std::numeric_limits<float>::infinity()), exactNumber(std::numeric_limits<float>::max()));
  EXPECT_EQ(exactNumber(std::nanf("")), "0");
}

TEST(CsvTables, EachTableHasANameRowAHeaderRowAndEndsWithItsTotalsAndEquation) {
  std::ostringstream out;
  CsvTables tables(out);
  EXPECT_EQ(out.str(), "") << "nothing before the well is typed";
  BelkoRecords records;
  records.economics.oilPrice = 18.5f;
  records.economics.annualPriceChange = 0.05f;
  records.economics.annualInterestRate = 0.1f;
  // The fit holds the natural logarithm of a, so 0 must come out as e^0 = 1 in the column of a.
  records.fit.exponentialLnA = 0;  // a = 1
  records.fit.exponentialRate = -0.5f;
  // Months count from 0, so 11 with year 99 gives both 1999-12 and the label Dec 99.
  records.history.monthIndex = 11;
  records.history.yearNumber = 99;
  records.projection.curveX = 4;
  records.projection.monthBarrels = 0.1f;
  // The float nearest to 1517.6894 is 1517.689453125. Both 1517.6894 and 1517.6895 read back as
  // it, but the second is closer, which is why the expected row ends in 5.
  records.projection.monthDollars = 1517.6894f;
  records.projection.monthDiscounted = 0;
  records.projection.cumBarrels = 2.5f;
  TableSink& sink = tables.startTable(DeclineCurve::Exponential, StoppingRule::EconomicLimit, records);
  sink.monthRow(records);
  // A period line leaves nothing in the CSV: the expected text goes straight from the month row to
  // the stop line.
  sink.periodLine(PeriodKind::Annual, {1, 2, 3});
  sink.stopLine({StopReason::LimitNotReached, 1200});
  tables.finishTable(records);
  // The price changes between the two tables to show that each projection writes its own economics
  // row from the records as they stand when it starts: 18.5 first, then 21.25.
  records.economics.oilPrice = 21.25f;
  // This table gets no month rows, yet it still ends with its totals and its equation. The
  // hyperbolic fit was never set, so its equation shows a = 1 and b = 0.
  tables.startTable(DeclineCurve::Hyperbolic, StoppingRule::Count, records);
  tables.finishTable(records);
  const std::string economicsHeader =
      "projection,oil price ($/bbl),annual price change,severance tax,monthly expense ($),annual expense change,"
      "division order interest,working interest,discount rate\r\n";
  const std::string header = "projection,month,label,month on the curve,barrels,net cash flow,discounted value,a,b\r\n";
  EXPECT_EQ(out.str(),
            "projection 1 economics\r\n" + economicsHeader + "1,18.5,0.05,0,0,0,0,0,0.1\r\n"
            "projection 1 economic limit exponential\r\n" + header +
            "1,1999-12,Dec 99,4,0.1,1517.6895,0,,\r\n"
            "1,,The economic limit was not reached within 100 years (1200 months).,,,,,,\r\n"
            "1,,total,,2.5,0,0,,\r\n"
            "1,,Y = a * e^(b * X),,,,,1,-0.5\r\n"
            "projection 2 economics\r\n" + economicsHeader + "2,21.25,0.05,0,0,0,0,0,0.1\r\n"
            "projection 2 hyperbolic\r\n" + header +
            "2,,total,,2.5,0,0,,\r\n"
            "2,,Y = a * X^b,,,,,1,0\r\n");
}

TEST(CsvMonth, IsAnIsoMonthWithTwoDigitYearsAsSpreadsheetsReadThem) {
  // Two-digit years below 30 fall in the 2000s and those from 30 on in the 1900s, while 2019 is
  // kept as it is. A fractional or negative year gives an empty text.
  EXPECT_EQ(isoMonth(0, 90), "1990-01");
  EXPECT_EQ(isoMonth(11, 29), "2029-12");
  EXPECT_EQ(isoMonth(5, 30), "1930-06");
  EXPECT_EQ(isoMonth(0, 0), "2000-01");
  EXPECT_EQ(isoMonth(2, 2019), "2019-03");
  EXPECT_EQ(isoMonth(2, 90.5f), "");
  EXPECT_EQ(isoMonth(2, -1), "");
}

// The well's months follow one another as the well file reader wants them,
// across the turn of a two-digit year too, or are all left empty, and the
// well written reads back.
TEST(CsvTables, TheWellsMonthsGoOneByOneAcrossTheTurnOfATwoDigitYear) {
  struct Case {
    float firstYear;
    const char* firstMonth;
    std::size_t count;
    std::vector<std::string> months;
  };
  // The century is settled by the first month: after 2029-12 comes 2030-01, although isoMonth
  // alone reads year 30 as 1930. From December 9999 the second month would need a five-digit year,
  // so both months are left empty, not just the second.
  const Case cases[] = {
      {90, "Jan", 2, {"1990-01", "1990-02"}},
      {29, "Dec", 3, {"2029-12", "2030-01", "2030-02"}},
      {99, "Nov", 3, {"1999-11", "1999-12", "2000-01"}},
      {2019, "Dec", 2, {"2019-12", "2020-01"}},
      {9999, "Dec", 2, {"", ""}},
      {90.5f, "Jan", 2, {"", ""}},
  };
  for (const Case& c : cases) {
    BelkoRecords records;
    records.economics.operatorName = "Op";
    records.economics.wellName = "W";
    records.history.firstMonthText = c.firstMonth;
    records.history.firstYear = c.firstYear;
    records.history.barrels.assign(c.count, 100.0f);
    std::ostringstream out;
    CsvTables(out).writeWell(records);
    const std::optional<std::vector<Record>> read = readCsv(out.str());
    ASSERT_TRUE(read.has_value()) << out.str();
    std::vector<std::string> months;
    bool inTable = false;
    for (const Record& record : *read) {
      // The push comes before the flag is updated, so the header record that starts with "month"
      // switches collecting on without being collected itself. Every record after it counts as a
      // month row.
      if (inTable) months.push_back(record.at(0));
      inTable = inTable || (record.size() == 3 && record[0] == "month");
    }
    EXPECT_EQ(months, c.months) << c.firstYear << " " << c.firstMonth;
    // The same text must also satisfy the program's own reader, including the cases where the
    // month column is empty.
    const platform::WellAnswers again = readWellFile(out.str());
    EXPECT_TRUE(again.faults.empty()) << c.firstYear << " " << c.firstMonth << ": "
                                      << (again.faults.empty() ? "" : again.faults[0].reason);
  }
}

// A projection's month rows name each month afresh across the turn of a
// year, a two-digit year's wrap and a year that is no calendar year.
TEST(CsvTables, AProjectionsMonthsAreNamedAcrossTheTurnOfEveryYear) {
  struct Month {
    float index, year;
    const char* iso;
    const char* label;
  };
  const Month months[] = {
      {10, 99, "1999-11", "Nov 99"}, {11, 99, "1999-12", "Dec 99"}, {0, 100, "0100-01", "Jan 100"},
      {0, 0, "2000-01", "Jan 0"},    {11, 29, "2029-12", "Dec 29"}, {0, 30, "1930-01", "Jan 30"},
      {1, 30, "1930-02", "Feb 30"},  {1, 30.5f, "", "Feb 30.5"},    {2, 30.5f, "", "Mar 30.5"},
      {2, 30, "1930-03", "Mar 30"},  {3, -1, "", "Apr -1"},         {4, 2019, "2019-05", "May 2019"},
  };
  std::ostringstream out;
  CsvTables tables(out);
  BelkoRecords records;
  TableSink& sink = tables.startTable(DeclineCurve::Hyperbolic, StoppingRule::Count, records);
  for (const Month& month : months) {
    records.history.monthIndex = month.index;
    records.history.yearNumber = month.year;
    sink.monthRow(records);
  }
  tables.finishTable(records);
  const std::optional<std::vector<Record>> read = readCsv(out.str());
  ASSERT_TRUE(read.has_value()) << out.str();
  std::vector<Record> rows;  // after the table's header row, up to its total
  bool inTable = false;
  for (const Record& record : *read) {
    if (inTable && record.at(2) == "total") break;
    if (inTable) rows.push_back(record);
    inTable = inTable || (record.size() > 1 && record[1] == "month");
  }
  ASSERT_EQ(rows.size(), std::size(months)) << out.str();
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k][1], months[k].iso) << k;
    EXPECT_EQ(rows[k][2], months[k].label) << k;
  }
}

// --- A whole session: the CSV against the screen ---------------------------

// What the screen showed of each table, from the bytes the terminal sent: the
// month rows, the three totals of each pass and each equation line, in order.
struct ScreenTables {
  std::vector<std::vector<std::string>> rows;  // label, barrels, dollars, discounted
  std::vector<std::string> totals;
  std::vector<std::string> equations;          // "Y= 1014.155 *X^-.3971505"
  std::vector<std::string> stops;              // the lines of tables that stop early or at their bound
};

ScreenTables screenTables(const std::string& bytes) {
  // Each escape sequence becomes a line break, so pieces of text placed by cursor movements end up
  // on lines of their own and can be matched from the first column.
  const std::string plain = std::regex_replace(bytes, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "\n");
  const std::string number = "(-?[0-9][0-9.E+-]*)";
  // A month row is 14 blanks, a label such as Dec 99, and three numbers. The patterns must match
  // the whole line, so prompts and headings that merely contain numbers are passed over.
  const std::regex row("^ {14}([A-Z][a-z]{2} -?[0-9.]+) +" + number + " +" + number + " +" + number + " *$");
  const std::regex total("^      (Total projected|Accrued Dollars|Cum\\. to revenue).*= +" + number + " *$");
  const std::regex equation("^ {14}(Y= .*[0-9)]) *$");
  ScreenTables tables;
  std::istringstream lines(plain);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      std::string label = m[1];
      tables.rows.push_back({label, m[2], m[3], m[4]});
    } else if (std::regex_match(line, m, total)) {
      tables.totals.push_back(m[2]);
    } else if (std::regex_match(line, m, equation)) {
      tables.equations.push_back(m[1]);
    } else if (line.rfind("The table stops here", 0) == 0 || line.rfind("The economic limit was not", 0) == 0) {
      tables.stops.push_back(line);
    }
  }
  return tables;
}

// A figure as the screen shows it: rounded down, by the program's number text.
std::string shown(const std::string& exact) {
  // floor goes towards minus infinity, so 1517.6895 shows as 1517 and -2.5 as -3; cutting off the
  // decimals would give -2. The blanks that numberText may put around the figure are then removed.
  std::string text = numberText(std::floor(single(exact)));
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The same trimming without the rounding, for the a and b of an equation, which the screen shows
// with their decimals.
std::string trimmedNumber(float value) {
  std::string text = numberText(value);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A session of every kind of table: a hyperbolic projection of 30 months
// (more than a screenful), a price change, an exponential one of 14
// months, both passes to the economic limit, the first of them printed as
// well, and the end. Only what the screen shows goes to the CSV.
const std::string kSession = kWellToMenu +
                             "1\n30\nn\n"
                             "1\n21.25\nn\n"
                             "2\n14\ny\nn\n"
                             "3\n2\ny\nn\n"
                             "3\n1\nn\nn\n"
                             "0\n";

TEST(CsvSession, EveryScreenTableIsInTheCsvWithTheScreensFiguresAtFullPrecision) {
  testing_support::ScriptedConsole console{testing_support::typed(kSession)};
  testing_support::RecordingPrinter printer;
  std::ostringstream csv;
  ASSERT_EQ(runBelko(console.terminal, printer, &csv), 0);
  // Two of the session's tables are answered with y at the print question, hence two jobs.
  ASSERT_EQ(printer.jobs.size(), 2u);

  const std::optional<std::vector<Record>> records = readCsv(csv.str());
  ASSERT_TRUE(records.has_value()) << csv.str();
  ASSERT_FALSE(records->empty());
  // The well first: its named values, then its table of months.
  EXPECT_EQ(records->front(), (Record{"operator", "ACME"}));
  const Record header{"projection", "month", "label", "month on the curve", "barrels", "net cash flow",
                      "discounted value", "a", "b"};

  const ScreenTables screen = screenTables(console.device.bytes);
  std::vector<std::string> names;
  // Each of these four indexes points at the next unread entry of one list in screen. They only
  // move forward, so a table missing or out of order in the CSV makes the later comparisons fail.
  size_t row = 0;
  size_t total = 0;
  size_t equation = 0;
  size_t stop = 0;
  std::string table;  // the name of the table the records are of
  for (size_t k = 0; k < records->size(); ++k) {
    const Record& r = (*records)[k];
    // A record of one field is the name of a table. Only projection tables are put in names; an
    // economics table precedes each one and must not raise the count.
    if (r.size() == 1) {
      table = r[0];
      ASSERT_LT(k + 1, records->size());
      if (table.rfind("projection", 0) == 0 && table.find("economics") == std::string::npos) {
        names.push_back(table);
        EXPECT_EQ((*records)[k + 1], header) << table;
      }
      ++k;  // the header row
      continue;
    }
    // The well's named values, its production table and the economics rows are skipped, as none of
    // them is among the tables collected from the screen.
    if (table.empty() || table == "production" || table.find("economics") != std::string::npos) continue;
    ASSERT_EQ(r.size(), 9u) << k;
    // The name was added when the table began, so the size of names is the number of the current
    // projection, counted from 1.
    EXPECT_EQ(r[0], std::to_string(names.size())) << "the projection's number";
    if (r[2] == "total") {
      // Three entries are read below, so the last of them, at total + 2, must exist before the
      // first is used.
      ASSERT_LT(total + 2, screen.totals.size());
      EXPECT_EQ(shown(r[4]), screen.totals[total++]) << table;
      EXPECT_EQ(shown(r[5]), screen.totals[total++]) << table;
      EXPECT_EQ(shown(r[6]), screen.totals[total++]) << table;
    } else if (r[2].rfind("Y = ", 0) == 0) {
      // The economic-limit passes show no equation on the screen.
      if (table.find("economic limit") != std::string::npos) continue;
      ASSERT_LT(equation, screen.equations.size());
      const bool hyperbolic = r[2] == "Y = a * X^b";
      // Rebuilds the screen's line from the exact coefficients: "Y= a *X^b" for the hyperbolic
      // curve, "Y= a *e^(b *X)" for the exponential one.
      const std::string expected = "Y= " + trimmedNumber(single(r[7])) + (hyperbolic ? " *X^" : " *e^(") +
                                   trimmedNumber(single(r[8])) + (hyperbolic ? "" : " *X)");
      EXPECT_EQ(screen.equations[equation++], expected) << table;
    } else if (r[2].rfind("The ", 0) == 0) {
      ASSERT_LT(stop, screen.stops.size()) << table;
      EXPECT_EQ(r[2], screen.stops[stop++]) << table;
    } else {
      // Whatever is not a total, an equation or a stop line is a month row, and it is paired with
      // the next row of the screen.
      ASSERT_LT(row, screen.rows.size()) << table << " " << r[2];
      const std::vector<std::string>& shownRow = screen.rows[row++];
      EXPECT_EQ(r[2], shownRow[0]) << table;
      // Seven characters are the length of yyyy-mm, so an empty month fails here.
      EXPECT_EQ(r[1].size(), 7u) << "an ISO month beside " << r[2];
      EXPECT_EQ(shown(r[4]), shownRow[1]) << table << " " << r[2];
      EXPECT_EQ(shown(r[5]), shownRow[2]) << table << " " << r[2];
      EXPECT_EQ(shown(r[6]), shownRow[3]) << table << " " << r[2];
      // The month on the curve has no column on the screen, so it can only be checked for being
      // there.
      EXPECT_FALSE(r[3].empty());
    }
  }
  // With the indexes at the ends of their lists, nothing on the screen is missing from the CSV;
  // the loop itself only proves the other direction.
  EXPECT_EQ(row, screen.rows.size()) << "every month row of the screen is in the CSV, and no printed one";
  EXPECT_EQ(total, screen.totals.size());
  EXPECT_EQ(equation, screen.equations.size());
  EXPECT_EQ(stop, screen.stops.size());
  EXPECT_EQ(stop, 1u) << "the hyperbolic pass at the higher price does not reach the limit in 100 years";
  EXPECT_EQ(names, (std::vector<std::string>{"projection 1 hyperbolic", "projection 2 exponential",
                                             "projection 3 economic limit exponential",
                                             "projection 4 economic limit hyperbolic"}));
  EXPECT_GT(screen.rows.size(), 44u) << "30 + 14 counted months and the passes to the limit";
}

// Without a CSV stream the run is the same, screen and paper.
TEST(CsvSession, TheTablesGoToTheCsvWithoutChangingTheScreenOrThePaper) {
  // Both runs get the same keys and differ only in the CSV stream passed to runBelko. The terminal
  // output is compared byte for byte, control sequences included.
  testing_support::ScriptedConsole plain{testing_support::typed(kSession)};
  testing_support::RecordingPrinter plainPrinter;
  ASSERT_EQ(runBelko(plain.terminal, plainPrinter), 0);
  testing_support::ScriptedConsole withCsv{testing_support::typed(kSession)};
  testing_support::RecordingPrinter csvPrinter;
  std::ostringstream csv;
  ASSERT_EQ(runBelko(withCsv.terminal, csvPrinter, &csv), 0);
  EXPECT_EQ(withCsv.device.bytes, plain.device.bytes);
  EXPECT_EQ(csvPrinter.jobs, plainPrinter.jobs);
}

}  // namespace
