/*
 * Checks the printed gas well report through the bytes a printer receives. Expected text comes
 * from two sources: one report written out in full, and a small renderer that repeats the layout
 * and its page counter without calling the report code, for reports of other lengths. Some tests
 * hand a built study straight to printReport; others type a whole session and look at the print
 * jobs or the screen. A layout change has to be made in the literal, in the renderer and in the
 * tests that count lines or columns.
 */
#include "gas/report.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <memory>

#include "platform/base/display_width.h"

#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using gas_testing::kHeader;
using gas_testing::kPastStartScreens;
using gas_testing::runSession;
using testing_support::RecordingPrinter;
using testing_support::ScriptedConsole;
using testing_support::typed;

// A printer that keeps each write of each job as it came.
class WriteRecordingPrinter : public platform::Printer {
 public:
  // Holds a reference to the printer's list, so the pieces outlast the job, but the printer must
  // outlive its jobs.
  class Job : public platform::PrintJob {
   public:
    explicit Job(std::vector<std::string>& writes) : writes_(writes) {}
    // Copies the bytes, since a view is only good while the caller's buffer stays unchanged.
    void write(std::string_view bytes) override { writes_.emplace_back(bytes); }
    platform::Status finish() override { return {}; }

   private:
    std::vector<std::string>& writes_;
  };
  std::unique_ptr<platform::PrintJob> startJob() override {
    ++jobs;
    return std::make_unique<Job>(writes);
  }
  // Succeeds but records nothing, so a report sent this way instead of through a job would fail
  // the count of jobs.
  platform::Status print(std::string_view) override { return {}; }
  std::string all() const {
    std::string bytes;
    for (const std::string& w : writes) bytes += w;
    return bytes;
  }
  int jobs = 0;
  std::vector<std::string> writes;
};

// A function that returns a value cannot use ASSERT, so when no job was made it hands back an
// empty string instead of reading the front of an empty list.
std::string printed(const GasWellStudy& study) {
  RecordingPrinter printer;
  const platform::Status outcome = printReport(printer, study);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(printer.jobs.size(), 1u) << "one report, one job";
  return printer.jobs.empty() ? std::string() : printer.jobs.front();
}

// The three worked points with their pressures and Z: P/Z 3000, 2500, 2000
// on the line 3000 - 0.0005 x mcf.
GasWellStudy workedReportStudy(double decrement, double abandonmentPsia) {
  // The pressures and Z are filled in after the fit and P/Z is not worked out again: (2600 +
  // 14.65) / 0.872 is 2998.45, while the report shows the fixture's 3000.
  GasWellStudy study = gas_testing::threePointStudy(decrement, abandonmentPsia);
  study.header = {"ACME GAS", "SMITH 1", "SEC 12 T3N R4W", "CADDO", "OK"};
  const double bhp[] = {2600, 2200, 1800}, z[] = {0.872, 0.886, 0.907};
  for (int k = 0; k < 3; ++k) {
    study.points.rows[k].bottomHolePressure = bhp[k];
    study.points.rows[k].z = z[k];
  }
  return study;
}

// The rows start one decrement below the last P/Z: 2000 - 500 = 1500, which gives (1500 - 3000) /
// -0.0005 = 3000000 mcf. The last line uses the unrounded 114.65, 2885.35 / 0.0005 = 5770700,
// though it prints 115.
const std::string kWorkedReport =
    "\n\n\n\n\n"
    "          ACME GAS\n"
    "          SMITH 1\n"
    "          SEC 12 T3N R4W\n"
    "          CADDO\n"
    "          OK\n"
    "\n\n"
    "                         Calculated parameters from data input\n"
    "\n"
    "                    BHP           Z           P/Z           Prod.mcf\n"
    "\n"
    "                    2600         0.872        3000                  0\n"
    "                    2200         0.886        2500            1000000\n"
    "                    1800         0.907        2000            2000000\n"
    "\n"
    "                         Projected production at P/Z indicated\n"
    "\n"
    "               P/Z= 1500                  Cumulative mcf=      3000000\n"
    "               P/Z= 1000                  Cumulative mcf=      4000000\n"
    "               P/Z=  500                  Cumulative mcf=      5000000\n"
    "\n"
    "\n"
    "                        Cumulative mcf at  115 psia =      5770700\n"
    "\f";

TEST(TarvoReport, WorkedReportByteForByte) {
  EXPECT_EQ(printed(workedReportStudy(500, 114.65)), kWorkedReport);
}

// The layout rendered apart from the program, straight from its formats and
// its line counter, for reports of any length.
std::string sprintfText(const char* pattern, ...) {
  // vsnprintf cuts a longer text to fit the buffer; the lines rendered here are far shorter.
  char text[512];
  std::va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text, sizeof text, pattern, arguments);
  va_end(arguments);
  return text;
}

std::string renderedApart(const GasWellStudy& study) {
  std::string out = "\n\n\n\n\n";
  for (const std::string* text : {&study.header.operatorName, &study.header.wellName, &study.header.location,
                                  &study.header.county, &study.header.state})
    out += "          " + *text + "\n";
  out += "\n\n                         Calculated parameters from data input\n\n";
  out += "                    BHP           Z           P/Z           Prod.mcf\n\n";
  // The counter is not the number of line feeds: 16 have gone out by here. The second heading then
  // feeds three lines and counts one, which leaves the counter one ahead. Page breaks depend on
  // both figures.
  unsigned line = 19;
  // Runs before a row, never after one, so a full page is broken only when another row follows.
  // After a break the counter goes from 0 to 6 by blank lines, the top margin; on the first page
  // it is already past 6.
  auto pageTest = [&] {
    if (line > 58) {
      out += "\f";
      line = 0;
    }
    while (line < 6) {
      out += "\n";
      ++line;
    }
  };
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& p = study.points.rows[k];
    pageTest();
    out += sprintfText("                   %5.0f         %3.3f       %5.0f       %12.0f\n", p.bottomHolePressure, p.z,
                       p.pz, p.cumulativeMcf);
    ++line;
  }
  out += "\n                         Projected production at P/Z indicated\n\n";
  ++line;
  const PzTrendLine& trend = study.trend;
  const ProjectionRequest& request = study.request;
  // The value is lowered by repeated subtraction, so rounding builds up from row to row; start
  // minus k times the decrement could print other figures in a long report. A row equal to the
  // abandonment pressure is left out.
  for (double v = study.points.rows[study.points.count - 1].pz - request.pzDecrement; v > request.abandonmentPsia;
       v -= request.pzDecrement) {
    pageTest();
    out += sprintfText("               P/Z= %4.0f                  Cumulative mcf= %12.0f", v,
                       (v - trend.intercept) / trend.slope) +
           "\n";
    ++line;
  }
  // The closing lines have no page test: they follow the last row even when the page is full.
  out += "\n\n";
  out += sprintfText("                        Cumulative mcf at %4.0f psia = %12.0f\n", request.abandonmentPsia,
                     (request.abandonmentPsia - trend.intercept) / trend.slope);
  return out + "\f";
}

// n points falling 20 psia apart from 3000, 100000 mcf apart.
GasWellStudy manyPointStudy(int count, double decrement, double abandonmentPsia) {
  // The line through these points has slope -20 / 100000 = -0.0002 and intercept 3000. With 36
  // points the last P/Z is 3000 - 700 = 2300.
  GasWellStudy study;
  study.header = {"ACME GAS", "SMITH 1", "", "CADDO", "OK"};
  for (int k = 0; k < count; ++k) {
    PressurePoint& point = study.points.rows[k];
    point.pz = 3000 - 20 * k;
    point.z = 0.85 + 0.001 * k;
    // Worked back from P/Z and Z, so that the pressure plus the base of 14.65, divided by Z, gives
    // P/Z again.
    point.bottomHolePressure = point.pz * point.z - 14.65;
    point.cumulativeMcf = 100000.0 * k;
  }
  study.points.count = static_cast<std::uint16_t>(count);
  study.request = {decrement, abandonmentPsia};
  fitPzTrend(study);
  return study;
}

TEST(TarvoReport, MatchesTheLayoutRenderedApartPageByPage) {
  struct Case {
    int points;
    double decrement, abandonmentPsia;
  };
  // 3 points; 36 points with four projection rows; 36 points over many pages.
  const Case cases[] = {{3, 500, 114.65}, {36, 500, 114.65}, {36, 7, 114.65}, {2, 1, 100}};
  for (const Case& c : cases) {
    const GasWellStudy study = manyPointStudy(c.points, c.decrement, c.abandonmentPsia);
    EXPECT_EQ(printed(study), renderedApart(study))
        << c.points << " points, decrement " << c.decrement;
  }
  EXPECT_EQ(printed(workedReportStudy(500, 114.65)), renderedApart(workedReportStudy(500, 114.65)));
}

// The counter stands at 19 + 36 = 55 after the points and at 56 after the heading. Three rows take
// 56, 57 and 58; the fourth finds 59 and goes to a new page.
TEST(TarvoReport, ThirtySixPointsFitThreeProjectionRowsOnTheFirstPage) {
  const std::string report = printed(manyPointStudy(36, 500, 114.65));
  // The last point, 2300 psia: P/Z 1800, 1300, 800 and 300 follow it.
  const std::size_t pageBreak = report.find('\f');
  ASSERT_NE(pageBreak, std::string::npos);
  const std::string firstPage = report.substr(0, pageBreak);
  for (const char* pz : {"P/Z= 1800", "P/Z= 1300", "P/Z=  800"}) {
    EXPECT_NE(firstPage.find(pz), std::string::npos) << pz << " on page one:\n" << firstPage;
  }
  // 16 line feeds down to the column headings, 36 points, 3 around the second heading and 3 rows
  // make 58.
  EXPECT_EQ(std::count(firstPage.begin(), firstPage.end(), '\n'), 58) << "lines 0 to 58 less the top one";
  // One form feed and six line feeds, 15 blanks, then the four characters of the label.
  EXPECT_EQ(report.substr(pageBreak, 7 + 15 + 4), "\f\n\n\n\n\n\n" + std::string(15, ' ') + "P/Z=") << "the fourth row";
  EXPECT_NE(report.find("P/Z=  300", pageBreak), std::string::npos);
}

// The first row would be 2000 - 1900 = 100, already below 114.65, so none is printed.
TEST(TarvoReport, ProjectionWithoutRowsKeepsTheHeadingAndTheAbandonmentLine) {
  const std::string report = printed(workedReportStudy(1900, 114.65));
  const std::string tail =
      "                    1800         0.907        2000            2000000\n"
      "\n"
      "                         Projected production at P/Z indicated\n"
      "\n"
      "\n"
      "\n"
      "                        Cumulative mcf at  115 psia =      5770700\n"
      "\f";
  // Must hold before the subtraction below, which would wrap round for a report shorter than the
  // tail.
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST(TarvoReport, AbandonmentLineIsInDoublePrecision) {
  GasWellStudy study = workedReportStudy(500, 114.65);
  // (114.65 - 4000.301) / -0.0002 = 19428255. Above 16777216 a float holds only even whole
  // numbers, so this odd figure cannot come out of single precision.
  study.trend = {-0.0002, 4000.301, TrendStatus::Fitted};
  // Brings the first row to 600 - 500 = 100, below abandonment, so the closing line stands alone.
  study.points.rows[2].pz = 600;
  const std::string report = printed(study);
  EXPECT_NE(report.find("Cumulative mcf at  115 psia =     19428255\n\f"), std::string::npos) << report;
}

TEST(TarvoReport, GoesToTheJobInPiecesFlushedBeforeAndAfterTheAbandonmentLine) {
  WriteRecordingPrinter small;
  EXPECT_TRUE(printReport(small, workedReportStudy(500, 114.65)).ok());
  ASSERT_EQ(small.jobs, 1);
  // One piece runs up to the last row, the other holds the closing line and the form feed.
  ASSERT_EQ(small.writes.size(), 2u);
  EXPECT_EQ(small.writes[1], "\n\n                        Cumulative mcf at  115 psia =      5770700\n\f");
  EXPECT_EQ(small.all(), kWorkedReport);

  // About 190000 rows: many pieces, none much over 64 KiB, nothing lost.
  WriteRecordingPrinter large;
  const GasWellStudy study = workedReportStudy(0.01, 114.65);
  EXPECT_TRUE(printReport(large, study).ok());
  EXPECT_EQ(large.jobs, 1);
  // About 188500 rows of 71 bytes are some 13.4 million bytes, or about 204 pieces of 64 KiB.
  EXPECT_GT(large.writes.size(), 100u);
  // The 200 bytes leave room for the row that crosses the mark, with a page break before it.
  for (const std::string& piece : large.writes) EXPECT_LE(piece.size(), 65536u + 200u);
  EXPECT_EQ(large.all(), renderedApart(study));
}

// With no decimals, printf gives "-0" for each of these three values. The renderer above would do
// so too, so this report is checked by searching it.
TEST(TarvoReport, NegativeZeroIsPrintedAsZero) {
  GasWellStudy study = workedReportStudy(500, 114.65);
  study.points.rows[0].bottomHolePressure = -0.0;
  study.points.rows[0].cumulativeMcf = -1e-320;
  study.points.rows[1].bottomHolePressure = -0.4;
  const std::string report = printed(study);
  EXPECT_EQ(report.find("-0"), std::string::npos) << report;
  EXPECT_NE(report.find(std::string(23, ' ') + "0         0.872        3000                  0\n"), std::string::npos)
      << report;
}

// Equal production leaves no slope to divide by. The message says "cumulative" in small letters,
// so the search for "Cumulative mcf" finds only the lines that must be absent.
TEST(TarvoReport, NoTrendLineIsSaidInPlaceOfTheRowsAndTheAbandonmentLine) {
  GasWellStudy study = workedReportStudy(500, 114.65);
  for (int k = 0; k < 3; ++k) study.points.rows[k].cumulativeMcf = 250000;
  fitPzTrend(study);
  const std::string report = printed(study);
  EXPECT_NE(report.find("                         Projected production at P/Z indicated\n\n"
                        "No trend line: every point has the same cumulative production.\n\f"),
            std::string::npos)
      << report;
  for (const char* bad : {"nan", "inf", "Cumulative mcf"}) EXPECT_EQ(report.find(bad), std::string::npos) << bad;
}

// Stops after the third point, so that each test adds its own passes. In those passes the y that
// ends "kkny" asks for the printed report.
const std::string kFormationWell = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n3\n" +
                                   "3000\n60\n0\n0.7\n" + "2500\n60\n1000000\n0.7\n" + "2000\n60\n2500000\n0.7\n";

// Both passes start from the same last P/Z, about 2402: less 500 it gives 1902, less 700 it gives
// 1702. The typed abandonment pressure of 200 is printed as 215 because the base of 14.65 is
// added.
TEST(TarvoReport, TwoPassesPrintTwoReportsThatFollowPageByPage) {
  RecordingPrinter printer;
  ScriptedConsole console{typed(kFormationWell + "500\n100\n" + "kkny" + "700\n200\n" + "kkny" + "0\n")};
  EXPECT_EQ(runSession(console, printer), 0);
  ASSERT_EQ(printer.jobs.size(), 2u);
  for (const std::string& job : printer.jobs) {
    EXPECT_EQ(job.substr(0, 19), "\n\n\n\n\n          ACME");
    EXPECT_EQ(job.back(), '\f');
    EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
  }
  EXPECT_NE(printer.jobs[0].find("P/Z= 1902"), std::string::npos);
  EXPECT_NE(printer.jobs[1].find("P/Z= 1702"), std::string::npos);
  EXPECT_NE(printer.jobs[1].find("Cumulative mcf at  215 psia"), std::string::npos);
}

// The widest line of each report by the columns it takes on paper.
int widestLine(const std::string& report) {
  // Measures columns, not bytes, as one wide character takes several bytes but two columns. Text
  // after the last line feed, here the closing form feed, is not measured.
  int widest = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
    widest = std::max(widest, platform::displayWidth(report.substr(start, end - start)));
  }
  return widest;
}

// Of 61 wide characters, 30 are kept: they take 60 columns, and one more would make 62, past the
// 61 that the ASCII name fills. With the 10 blanks that is 70 columns against 71.
TEST(TarvoReport, AHeaderOfWideCharactersMakesNoLineWiderThanOneOfSixtyOneAsciiCharacters) {
  std::string wide;
  for (int k = 0; k < 61; ++k) wide += "\u65e5";
  const std::string ascii(61, 'A');
  // Puts another operator name into the script by skipping the start screens and the first header
  // line, so it relies on kHeader beginning with "ACME GAS".
  auto reportOf = [](const std::string& operatorName) {
    RecordingPrinter printer;
    ScriptedConsole console{typed(kPastStartScreens + operatorName + "\n" + kFormationWell.substr(
                                      kPastStartScreens.size() + std::string("ACME GAS\n").size()) +
                                  "500\n100\n" + "kkny" + "0\n")};
    EXPECT_EQ(runSession(console, printer), 0);
    return printer.jobs.empty() ? std::string() : printer.jobs.front();
  };
  const std::string asciiReport = reportOf(ascii), wideReport = reportOf(wide);
  ASSERT_NE(asciiReport.find("          " + ascii + "\n"), std::string::npos) << asciiReport;
  EXPECT_EQ(widestLine(asciiReport), 71) << "10 blanks and the 61 characters";
  std::string kept;
  for (int k = 0; k < 30; ++k) kept += "\u65e5";
  EXPECT_NE(wideReport.find("          " + kept + "\n"), std::string::npos) << wideReport;
  EXPECT_LE(widestLine(wideReport), widestLine(asciiReport)) << wideReport;
}

// Neither script types the closing zero, so the screen stays as it was when the keys ran out, and
// the session's result is not checked. The first stops at the message; the second has one key
// more, which leads to the next pass although the printer still refuses.
TEST(TarvoReport, AReportThatCannotBePrintedIsToldAndTheNextPassFollows) {
  RecordingPrinter printer;
  printer.refuse = true;
  ScriptedConsole told{typed(kFormationWell + "500\n100\n" + "kkny")};
  runSession(told, printer);
  EXPECT_EQ(told.row(10), printer.problem) << told.screen();
  EXPECT_EQ(told.row(12), "Nothing was printed. Press any key to continue.");

  ScriptedConsole goesOn{typed(kFormationWell + "500\n100\n" + "kkny" + "k")};
  runSession(goesOn, printer);
  EXPECT_EQ(goesOn.row(6), "Enter a zero to exit") << goesOn.screen();
  EXPECT_EQ(goesOn.row(8), "Enter P/Z projection decrements (psi)        :");
}

}  // namespace
}  // namespace tarvo
