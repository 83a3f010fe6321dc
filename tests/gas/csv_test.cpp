/*
 * Checks the CSV tables a session writes against the figures its screens show. A small strict
 * parser turns the text back into records, and SessionTables runs a typed session and sorts those
 * records into tables by name. The main test then replays the same keys up to each screen and
 * compares it with the table row by row, rounding the table's figures as the screen does. Other
 * tests cover the quoting of a field, the writing of a number, the notes that replace missing
 * figures, and tables written straight from a prepared study.
 */
#include "gas/csv.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gas/figures.h"
#include "gas/pressure.h"
#include "tests/gas/fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvo {
namespace {

using gas_testing::abandonmentLine;
using gas_testing::kHeader;
using gas_testing::kPastStartScreens;
using gas_testing::projectionRow;
using gas_testing::runSession;
using gas_testing::sessionUpTo;
using gas_testing::tableRow;
using testing_support::RecordingPrinter;
using testing_support::ScriptedConsole;
using testing_support::typed;

using CsvRecord = std::vector<std::string>;

// The records of an RFC 4180 text: fields apart by commas, a record ended
// by CR LF, a quoted field with its quotes doubled. Anything else fails the
// test.
std::vector<CsvRecord> parseCsv(const std::string& text) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string field;
    // Inside quotes, commas and line ends are plain data, so this branch looks for nothing but the
    // closing quote.
    if (text[at] == '"') {
      for (++at;; ++at) {
        if (at >= text.size()) {
          ADD_FAILURE() << "a quoted field without its closing quote";
          return records;
        }
        if (text[at] == '"') {
          // Two quotes in a row stand for one: the field \"say \"\"when\"\"\" is read as say
          // \"when\". A single quote closes the field.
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
    } else {
      // Stops on the separator without taking it, so the code below decides between a further
      // field and the end of the record. An empty field comes out as an empty string.
      for (; at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n'; ++at) {
        if (text[at] == '"') ADD_FAILURE() << "a quote inside an unquoted field at byte " << at;
        field += text[at];
      }
    }
    record.push_back(field);
    // Goes round again for the next field of the same record: a,CRLF gives two fields, the second
    // empty.
    if (at < text.size() && text[at] == ',') {
      ++at;
      continue;
    }
    // At the very end of the text, compare sees an empty remainder and reports a difference, so a
    // last record without its CR LF fails too.
    if (text.compare(at, 2, "\r\n") != 0) {
      ADD_FAILURE() << "a record not ended by CR LF at byte " << at;
      return records;
    }
    at += 2;
    records.push_back(record);
    record.clear();
  }
  return records;
}

// A field's figure, or NaN for an empty field.
double figure(const std::string& field) {
  // NaN equals nothing, itself included, so an empty field fails any equality check made on its
  // figure.
  if (field.empty()) return std::nan("");
  // Receives how many characters were read; stod stops quietly at the first one it cannot use, so
  // 12abc would otherwise pass as 12.
  std::size_t used = 0;
  const double value = std::stod(field, &used);
  EXPECT_EQ(used, field.size()) << "a figure and nothing else: " << field;
  return value;
}

// On its own, %5.0f prints -0.3 as -0, so the value goes through noNegativeZero before it is
// formatted.
std::string shown(const char* conversion, double value) { return format(conversion, noNegativeZero(value, 0)); }

TEST(TarvoCsv, AFieldIsQuotedWhenItHoldsACommaAQuoteOrALineEnd) {
  // A lone CR or LF needs quotes just as the pair does, and the last case joins a comma, quotes
  // and a line end in one field.
  const std::pair<std::string, std::string> cases[] = {
      {"points pass 1", "points pass 1"},
      {"", ""},
      {"P\u00e9rez Hermanos", "P\u00e9rez Hermanos"},
      // Blanks at an end are quoted, so that reading the file keeps them.
      {" leading and trailing ", "\" leading and trailing \""},
      {"   ", "\"   \""},
      {"inner blanks", "inner blanks"},
      {"1,000", "\"1,000\""},
      {"say \"when\"", "\"say \"\"when\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {"crlf\r\n", "\"crlf\r\n\""},
      {"a, \"b\"\r\nc", "\"a, \"\"b\"\"\r\nc\""},
  };
  for (const auto& [text, field] : cases) {
    EXPECT_EQ(csvField(text), field) << text;
    // The field is written twice, so it is read back once before a comma and once before a line
    // end.
    const std::vector<CsvRecord> read = parseCsv(csvField(text) + "," + csvField(text) + "\r\n");
    ASSERT_EQ(read.size(), 1u) << text;
    EXPECT_EQ(read[0], (CsvRecord{text, text})) << "read back";
  }
}

TEST(TarvoCsv, AFigureIsWrittenInItsShortestExactFormAndNeverWithoutAValue) {
  // The cases take in large and small values that printf's %g would write with an exponent, a
  // negative zero that loses its sign, and infinities and NaN, which give an empty field.
  const std::pair<double, const char*> cases[] = {
      {5770700, "5770700"},
      {1000000, "1000000"},
      {3014.65, "3014.65"},
      {0.7, "0.7"},
      {114.65, "114.65"},
      {-0.0005, "-0.0005"},
      {1e22, "10000000000000000000000"},
      {1.5e-10, "0.00000000015"},
      {1.0 / 3, "0.3333333333333333"},
      {-0.0, "0"},
      {0, "0"},
      {std::numeric_limits<double>::infinity(), ""},
      {-std::numeric_limits<double>::infinity(), ""},
      {std::nan(""), ""},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(csvNumber(value), text) << value;
    if (std::isfinite(value)) {
      // The negative zero passes as well, because 0 and -0.0 compare equal.
      EXPECT_EQ(std::stod(csvNumber(value)), value) << "reads back the same";
    }
  }
}

// Every figure reads back as the same double, in no more significant
// digits than printf's "%.17g", and without an exponent.
TEST(TarvoCsv, EveryFigureReadsBackAsItselfWithoutAnExponent) {
  // A fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(23);
  // The range reaches below 1e-308 into the subnormal doubles and stops short of the largest
  // double, about 1.8e308.
  std::uniform_real_distribution<double> exponent(-320, 308);
  std::uniform_int_distribution<long> whole(-20000000, 20000000);
  int mismatches = 0;
  // Counts significant digits by dropping the sign, the point and the zeros at both ends: -0.00150
  // becomes 000150, then 150, then 15, which is two digits. A plain 0 leaves an empty text and
  // counts as none.
  auto significant = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    text.erase(0, text.find_first_not_of('0'));
    text.erase(text.find_last_not_of('0') + 1);
    return text.size();
  };
  for (int k = 0; k < 20000; ++k) {
    // Each round tries a value of random size with alternating sign, one in thousandths up to
    // 20,000 and one in halves up to 10 million, so 60,000 values in all.
    for (const double value : {std::pow(10.0, exponent(random)) * (k % 2 ? 1 : -1), whole(random) / 1000.0,
                               whole(random) * 0.5}) {
      const std::string text = csvNumber(value);
      char longest[40];
      std::snprintf(longest, sizeof longest, "%.17e", value);
      // Uses strtod because stod may throw for a subnormal result, where strtod still returns the
      // value.
      const bool exact = std::strtod(text.c_str(), nullptr) == value;
      const bool plain = text.find_first_not_of("-.0123456789") == std::string::npos;
      // The count goes up for each mismatch, but just the first ten are printed. The increment
      // sits last in the condition, so it runs for failing values alone.
      if ((!exact || !plain || significant(text) > 17) && ++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << value << ": " << text;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The sum is not the double nearest 0.3, so the shorter 0.3 would read back as another number.
  EXPECT_EQ(csvNumber(0.1 + 0.2), "0.30000000000000004") << "the fewest digits that are exact";
}

// After the well type 1 come four conditions, the third being the base pressure 14.65 and the
// fourth the number of readings. Each reading is pressure, temperature, cumulative production and
// gas gravity. The step and abandonment pressure are left for each test to add.
const std::string kFormationWell = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n3\n" +
                                   "3000\n60\n0\n0.7\n" + "2500\n60\n1000000\n0.7\n" + "2000\n60\n2500000\n0.7\n";

// The tables of a whole session by their first field, each record checked
// against the header row above it.
struct SessionTables {
  // Runs the session in the constructor, so the tables are ready as soon as the object exists.
  explicit SessionTables(const std::string& keys) {
    RecordingPrinter printer;
    ScriptedConsole console{typed(keys)};
    std::ostringstream stream;
    try {
      status = runTarvo(console.terminal, printer, {}, &stream);
    } catch (const testing_support::InputEnded&) {
      // Keys that stop in the middle of a session are allowed: the tables written up to that point
      // are still parsed below, and the status tells this ending from a normal one.
      status = gas_testing::kScriptRanOut;
    }
    text = stream.str();
    screenBytes = console.device.bytes;
    // The well's named values, then tables: a name row of one field, its
    // header row, its rows.
    const std::vector<CsvRecord> records = parseCsv(text);
    std::string table;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const CsvRecord& record = records[k];
      // A record of one field is taken as a table's name, so this reading holds as long as each
      // table has two columns or more.
      if (record.size() == 1) {
        table = record[0];
        EXPECT_LT(k + 1, records.size()) << "a header row after " << table;
        if (k + 1 < records.size()) headers[table] = records[++k];
        // Makes the entry even if no row follows, so an empty table still counts and can be looked
        // up.
        tables[table];
        continue;
      }
      // No name has been seen yet, so the record belongs to the well's values. It has at least two
      // fields here, since records of one field were dealt with above.
      if (table.empty()) {
        EXPECT_EQ(record.size(), 2u) << "a named value: " << record.at(0);
        values[record.at(0)] = record.at(1);
        continue;
      }
      // A row wider or narrower than its header would put figures under the wrong column names.
      EXPECT_EQ(record.size(), headers[table].size()) << table;
      tables[table].push_back(record);
    }
  }
  int status = -1;
  std::string text, screenBytes;
  std::map<std::string, std::vector<CsvRecord>> tables;
  std::map<std::string, CsvRecord> headers;
  std::map<std::string, std::string> values;
};

// A session of the table, its passes' keys in turn, and what was typed.
struct Session {
  const char* what;
  std::string well;
  std::vector<std::string> passes;  // the step and the abandonment pressure of each
  // In psig, as entered at the keyboard, one for each reading.
  std::vector<double> typedPressures;
  // The typed pressure plus the base of 14.65, one for each pass: 100 gives 114.65 and 50 gives
  // 64.65.
  std::vector<double> abandonmentPsia;
};

// This must stay below kFormationWell, which it copies while both are being set up. The Python
// test takes the README's example by its index 1, so the order counts as well.
const std::vector<Session> kSessions = {
    {"a formation well over two passes", kFormationWell, {"500\n100\n", "700\n200\n"}, {3000, 2500, 2000},
     {114.65, 214.65}},
    {"the README's example", kPastStartScreens + "Acme\nSmith #1\n\n\nTexas\n" + "1" + "5000\n150\n14.65\n3\n" +
         "3000\n70\n0\n0.7\n" + "2500\n70\n1000000\n0.7\n" + "2000\n70\n2000000\n0.7\n",
     {"500\n100\n"}, {3000, 2500, 2000}, {114.65}},
    {"a tubing well with liquids over two passes",
     kPastStartScreens + kHeader + "2y" + "5000\n150\n14.65\n3\n" + "1000\n70\n100000\n0.65\n50\n20000\n" +
         "800\n70\n400000\n0.65\n50\n20000\n" + "600\n70\n800000\n0.65\n50\n20000\n",
     {"200\n50\n", "200\n50\n"}, {1000, 800, 600}, {64.65, 64.65}},
};

// The tables of each pass against the screens that pass shows, row for row.
TEST(TarvoCsv, EachPassWritesItsTablesWithTheScreensFiguresInFullPrecision) {
  for (const Session& session : kSessions) {
    SCOPED_TRACE(session.what);
    std::string keys = session.well;
    // The first k leaves the P/Z table and the second the projection; n then declines the graph
    // and n the print out, which leads to the next pass.
    for (const std::string& pass : session.passes) keys += pass + "kknn";
    // A step of 0 ends the session, and the status is then 0.
    const SessionTables csv(keys + "0\n");
    ASSERT_EQ(csv.status, 0);
    // Four tables for each pass and one of readings: two passes give 9, one pass gives 5.
    EXPECT_EQ(csv.tables.size(), 4 * session.passes.size() + 1) << csv.text;
    // The well first, as typed: its readings.
    const auto& readings = csv.tables.at("readings");
    ASSERT_EQ(readings.size(), session.typedPressures.size());
    for (std::size_t k = 0; k < readings.size(); ++k) EXPECT_EQ(figure(readings[k][0]), session.typedPressures[k]);
    std::string passKeys = session.well;
    for (std::size_t pass = 1; pass <= session.passes.size(); ++pass) {
      SCOPED_TRACE("pass " + std::to_string(pass));
      const std::string name = " pass " + std::to_string(pass);
      // The screens are reached by replaying the keys from the start and letting them run out.
      // With the step and abandonment pressure added, the replay stops at this pass's P/Z table.
      passKeys += session.passes[pass - 1];
      // The P/Z table on the screen.
      const auto table = sessionUpTo(passKeys);
      const auto& points = csv.tables.at("points" + name);
      ASSERT_EQ(points.size(), session.typedPressures.size());
      for (std::size_t k = 0; k < points.size(); ++k) {
        const CsvRecord& point = points[k];
        EXPECT_EQ(point[0], std::to_string(pass));
        EXPECT_EQ(point[1], std::to_string(k + 1));
        EXPECT_EQ(figure(point[2]), session.typedPressures[k]);
        EXPECT_EQ(point[7], "yes");
        const std::string z = format("%3.3f", figure(point[4]));
        // The table holds psia while the screen shows gauge pressure, so 14.65 is taken off before
        // rounding. The first point stands on row 11.
        EXPECT_EQ(table->row(11 + static_cast<int>(k)),
                  tableRow(shown("%5.0f", figure(point[3]) - 14.65).c_str(), z.c_str(),
                           shown("%5.0f", figure(point[5])).c_str(), shown("%12.0f", figure(point[6])).c_str()));
        EXPECT_NEAR(figure(point[5]), figure(point[3]) / figure(point[4]), 1e-9) << "P/Z is psia over Z";
      }
      // The fitted line: P/Z 0 at the gas in place, and r squared below 1
      // for points off one line.
      const CsvRecord& line = csv.tables.at("line" + name).at(0);
      const double slope = figure(line[1]), intercept = figure(line[2]);
      // At P/Z 0 the line gives a cumulative of -intercept / slope, so putting the gas in place
      // back into the line must return to zero.
      EXPECT_NEAR(intercept + slope * figure(line[3]), 0, 1e-9);
      EXPECT_GT(figure(line[4]), 0.98);
      EXPECT_LT(figure(line[4]), 1);
      EXPECT_EQ(line[5], "");

      // The projection screen and its abandonment line.
      const auto projection = sessionUpTo(passKeys + "k");
      const auto& rows = csv.tables.at("projection" + name);
      ASSERT_FALSE(rows.empty());
      // Full precision: the first row is the last point's P/Z less the
      // step exactly, where the screen shows it rounded.
      EXPECT_EQ(figure(rows[0][2]), figure(points.back()[5]) - std::stod(session.passes[pass - 1]));
      for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][1], std::to_string(k + 1));
        EXPECT_EQ(rows[k][4], "");
        // The fitted line solved for production: cumulative = (P/Z - intercept) / slope.
        EXPECT_NEAR(figure(rows[k][3]), (figure(rows[k][2]) - intercept) / slope, 1e-6);
        // The projection starts on screen row 6, and its figures are rounded here as the screen
        // rounds them.
        EXPECT_EQ(projection->row(6 + static_cast<int>(k)),
                  projectionRow(shown("%4.0f", figure(rows[k][2])).c_str(),
                                shown("%12.0f", figure(rows[k][3])).c_str()));
      }
      const CsvRecord& abandonment = csv.tables.at("abandonment" + name).at(0);
      EXPECT_EQ(figure(abandonment[1]), session.abandonmentPsia[pass - 1]);
      // The screen shows the cumulative in single precision.
      EXPECT_EQ(projection->row(6 + static_cast<int>(rows.size()) + 2),
                abandonmentLine(shown("%4.0f", figure(abandonment[1])).c_str(),
                                shown("%12.0f", static_cast<float>(figure(abandonment[2]))).c_str()));
      EXPECT_EQ(abandonment[3], "");
      // Answers this pass's screens and questions, so the next replay carries on to the following
      // pass.
      passKeys += "kknn";
    }
  }
}

// The README's example read by Python's csv module, as a spreadsheet would
// read it: its projection and abandonment figures, rounded as the screen
// rounds them, are the screen's.
TEST(TarvoCsv, PythonsCsvModuleReadsTheTablesWithTheScreensFigures) {
#if !defined(TARVO_TEST_PYTHON)
  GTEST_SKIP() << "no python3";
#else
  const Session& readme = kSessions.at(1);
  const SessionTables csv(readme.well + readme.passes.at(0) + "kknn" + "0\n");
  const testing_support::TempFolder folder("tarvo-csv");
  ASSERT_NE(folder.path(), "");
  const std::string path = folder.file("tables.csv");
  {
    // The inner block closes the file, and so writes out its buffer, before Python opens it.
    // Binary mode keeps each CR LF as it is.
    std::ofstream file(path, std::ios::binary);
    file << csv.text;
  }
  std::string printed;
  if (FILE* python = ::popen((std::string(TARVO_TEST_PYTHON) + " " + TARVO_CSV_CHECK + " " + path).c_str(), "r")) {
    char buffer[4096];
    // Reads until the pipe is empty before closing it, so the script can write all its output and
    // the exit status belongs to a finished run.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, python)) > 0;) printed.append(buffer, got);
    EXPECT_EQ(::pclose(python), 0) << printed;
  } else {
    ADD_FAILURE() << "python3 did not start";
  }

  const auto projection = sessionUpTo(readme.well + readme.passes.at(0) + "k");
  // The screen's figures by their columns: P/Z at 20 and the cumulative at
  // 49 of a row, the pressure at 33 and the cumulative at 45 of the
  // abandonment line two rows below the last.
  std::string expected;
  int r = 6;
  // Stops at the first blank row or the bottom of the screen, leaving r one past the last
  // projection row.
  for (; r < 25 && !projection->row(r).empty(); ++r) {
    // The figures are padded on the left with blanks, which stol skips. Going through a number and
    // back gives the plain digits the script prints.
    expected += "projection pass 1|" + std::to_string(std::stol(projection->row(r).substr(20, 4))) + "|" +
                std::to_string(std::stol(projection->row(r).substr(49))) + "\n";
  }
  // Rows 6 to 9 hold figures, so r ends at 10 and the abandonment line is read from row 12.
  EXPECT_EQ(r, 10) << "four rows";
  const std::string abandonment = projection->row(r + 2);
  expected += "abandonment pass 1|" + std::to_string(std::stol(abandonment.substr(33, 4))) + "|" +
              std::to_string(std::stol(abandonment.substr(45))) + "\n";
  EXPECT_EQ(printed, expected);
#endif
}

TEST(TarvoCsv, EveryTableHasItsHeaderRow) {
  // Two passes, so that the names carry the pass number and the order of the tables across passes
  // can be checked.
  const SessionTables csv(kFormationWell + "500\n100\nkknn" + "700\n200\nkknn" + "0\n");
  EXPECT_EQ(csv.headers.at("points pass 1"),
            (CsvRecord{"pass", "point", "measured pressure psig", "bottom-hole pressure psia", "Z", "P/Z psia",
                       "cumulative mcf", "settled"}));
  EXPECT_EQ(csv.headers.at("line pass 2"),
            (CsvRecord{"pass", "slope psia per mcf", "intercept psia", "gas in place mcf", "r squared", "note"}));
  EXPECT_EQ(csv.headers.at("projection pass 1"), (CsvRecord{"pass", "row", "P/Z psia", "cumulative mcf", "note"}));
  EXPECT_EQ(csv.headers.at("abandonment pass 2"),
            (CsvRecord{"pass", "abandonment pressure psia", "cumulative mcf", "note"}));
  // The literal is split before the F because a hex escape takes in each hex digit that follows,
  // and F is one.
  EXPECT_EQ(csv.headers.at("readings"),
            (CsvRecord{"pressure (psig)", "temperature (\xC2\xB0" "F)", "cumulative production (mcf)", "gas gravity"}));
  // Each table under its name row, in the order shown, the well's first.
  const std::vector<CsvRecord> records = parseCsv(csv.text);
  std::vector<std::string> order;
  for (const CsvRecord& record : records)
    if (record.size() == 1) order.push_back(record[0]);
  // The order in the text is checked from the parsed records, since the map in SessionTables sorts
  // its tables by name.
  EXPECT_EQ(order, (std::vector<std::string>{"readings", "points pass 1", "line pass 1", "projection pass 1", "abandonment pass 1",
                                             "points pass 2", "line pass 2", "projection pass 2",
                                             "abandonment pass 2"}));
}

TEST(TarvoCsv, TheScreensAndTheReportAreTheSameWithTheTablesAsWithout) {
  // This pass declines the graph and accepts the print out, so there is a printed report to
  // compare as well as the screens.
  const std::string keys = kFormationWell + "500\n100\n" + "kkny" + "0\n";
  RecordingPrinter withPrinter, withoutPrinter;
  ScriptedConsole with{typed(keys)}, without{typed(keys)};
  std::ostringstream csv;
  EXPECT_EQ(runTarvo(with.terminal, withPrinter, {}, &csv), 0);
  EXPECT_EQ(runSession(without, withoutPrinter), 0);
  // Shows that tables were in fact written; without them the two runs would agree for no good
  // reason.
  EXPECT_FALSE(csv.str().empty());
  EXPECT_EQ(with.device.bytes, without.device.bytes);
  EXPECT_EQ(withPrinter.jobs, withoutPrinter.jobs);
}

// Where the screen shows a text in place of figures, the fields are empty
// and the text is the note; no field is ever a number without a value.
TEST(TarvoCsv, ATextInPlaceOfFiguresLeavesTheFieldsEmptyAndStandsAsTheNote) {
  struct Case {
    const char* what;
    std::string keys;
    const char* note;
    bool lineShown;
  };
  // With one production for all three readings the points stand above each other, and a line of
  // P/Z against production has no finite slope.
  const std::string sameProduction = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n3\n" +
                                     "3000\n60\n5e5\n0.7\n" + "2500\n60\n5e5\n0.7\n" + "2000\n60\n5e5\n0.7\n";
  // 5e42 is far beyond the largest float, about 3.4e38, but well inside the range of a double, so
  // the line can be fitted while its projection cannot be shown.
  const std::string beyondRange = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n3\n" +
                                  "3000\n60\n0\n0.7\n" + "2500\n60\n5e42\n0.7\n" + "2000\n60\n1e43\n0.7\n";
  // The keys stop at the projection screen, so these sessions end by running out of input, after
  // the pass's tables have been written.
  const Case cases[] = {
      {"equal productions", sameProduction + "500\n100\nk", "No trend line: every point has the same cumulative production.",
       false},
      {"a projection too large", beyondRange + "500\n100\nk", "No projection: the production it gives is too large to show.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionTables csv(c.keys);
    const CsvRecord& line = csv.tables.at("line pass 1").at(0);
    EXPECT_EQ(line[5], c.note);
    // Fields 1 to 4 are slope, intercept, gas in place and r squared; they are filled or empty
    // together, according to whether there is a line.
    for (int field = 1; field <= 4; ++field) EXPECT_EQ(line[field].empty(), !c.lineShown) << "field " << field;
    EXPECT_EQ(csv.tables.at("projection pass 1"), (std::vector<CsvRecord>{{"1", "", "", "", c.note}}));
    // The abandonment pressure was typed, 100 + 14.65, so it stays even though no production can
    // be given for it.
    EXPECT_EQ(csv.tables.at("abandonment pass 1"), (std::vector<CsvRecord>{{"1", "114.65", "", c.note}}));
    for (const char* undefined : {"inf", "nan", "INF", "NAN"}) EXPECT_EQ(csv.text.find(undefined), std::string::npos);
  }

  // A step too small to lower P/Z: one row, then the stop text as a note.
  const SessionTables stalled(kFormationWell + "1e-300\n100\nk");
  const auto& rows = stalled.tables.at("projection pass 1");
  // Stops here on another size, because both rows are read by index next.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "1");
  EXPECT_EQ(rows[1], (CsvRecord{"1", "", "", "", "Stopped: a decrement this small does not change P/Z."}));
  EXPECT_FALSE(stalled.tables.at("abandonment pass 1").at(0)[2].empty()) << "the abandonment figure still follows";
}

// The screen shows 19428256 here, in single precision.
TEST(TarvoCsv, TheAbandonmentFigureIsInDoublePrecision) {
  GasWellStudy study = gas_testing::threePointStudy(500, 114.65);
  // Replaces the fitted line with one chosen to give an odd whole number above 2^24. Floats there
  // are 2 apart, so 19428255 can be held by a double but becomes 19428256 as a float.
  study.trend = {-0.0002, 4000.301, TrendStatus::Fitted};
  study.points.rows[2].pz = 600;
  std::ostringstream stream;
  writePassTables(stream, study, 1);
  const std::vector<CsvRecord> records = parseCsv(stream.str());
  ASSERT_GE(records.size(), 3u);
  // The abandonment table comes last, with its name, header and one row, so its name is third from
  // the end.
  EXPECT_EQ(records[records.size() - 3], CsvRecord{"abandonment pass 1"});
  EXPECT_NEAR(figure(records.back()[2]), 19428255, 1e-6);  // (114.65 - 4000.301) / -0.0002
}

TEST(TarvoCsv, ATubingPointGivesItsTubingPressureAndWhetherItsColumnSettled) {
  GasWellStudy study = gas_testing::workedTubingStudy();
  // The conditions are set to the same formation temperature and depth as the points made below,
  // 110 and 9000.
  study.conditions.formationTempF = 110;
  study.conditions.depthFt = 9000;
  study.points.rows[0] = gas_testing::tubingPoint({1000, 0.65, 90, 9000, 14.65}, 110, 0);
  // This column starts from a tubing pressure of 3100 and does not settle. Its production of
  // 500000 differs from the first point's 0, which gives the trend two separate points.
  study.points.rows[1] = gas_testing::tubingPoint(gas_testing::kSwingingColumn, 110, 500000);
  study.points.count = 2;
  // The order matters: P/Z is worked out from the bottom-hole pressure, and the trend from the P/Z
  // values.
  computeBottomHolePressures(study);
  computePzValues(study);
  fitPzTrend(study);
  std::ostringstream stream;
  // The pass number is the caller's, so 3 appears in the table names and in the first column
  // without two earlier passes.
  writePassTables(stream, study, 3);
  const std::vector<CsvRecord> records = parseCsv(stream.str());
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0], CsvRecord{"points pass 3"});
  // Record 0 is the table's name and record 1 its header, so the two points are records 2 and 3.
  EXPECT_EQ(records[2][0], "3");
  EXPECT_EQ(records[2][2], "1000");
  // The study keeps the bottom-hole pressure as gauge, and the table gives it as psia with the
  // base pressure added.
  EXPECT_EQ(figure(records[2][3]), study.points.rows[0].bottomHolePressure + 14.65);
  EXPECT_EQ(records[2][7], "yes");
  EXPECT_EQ(records[3][2], "3100");
  // An unsettled point is still written with its figures; the last column is what marks it.
  EXPECT_EQ(records[3][7], "no") << "the swinging column";
}

}  // namespace
}  // namespace tarvo
