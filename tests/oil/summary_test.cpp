/*
 * Checks the end of a projection: the summary on the screen, the print question and the way a
 * report reaches the printer. Most tests type a dialogue into BelkoRun and then read the screen
 * rows or the printer's jobs; where the keys stop decides which screen is left to read.
 * writeTotals and writeEquation are also called directly on a PrintStream without a terminal,
 * which gathers their bytes. The last test uses a printer that counts writes, because joined text
 * would not show the size of the pieces.
 */
#include "oil/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;

using belko_testing::BelkoRun;
using belko_testing::kWellToMenu;
using belko_testing::paper;
using belko_testing::paperLines;

TEST(PrintQuestion, OnlyALoneYOrYPrints) {
  const std::pair<const char*, bool> answers[] = {{"y", true},    {"Y", true},  {"yes", false}, {"Y ", false},
                                                  {" Y", false},  {"", false},  {"n", false},   {"N", false}};
  for (const auto& [answer, prints] : answers) {
    // The answer without characters becomes a bare Enter, which does not print.
    BelkoRun run(kWellToMenu + "1\n3\n" + answer + "\n");
    EXPECT_EQ(run.printer.jobs.size(), prints ? 1u : 0u) << "\"" << answer << "\"";
    EXPECT_EQ(run.console.row(4), "                          Select entry to change or n")
        << "\"" << answer << "\" leads to the parameter menu\n" << run.console.screen();
  }
}

TEST(PrintQuestion, AReportThatDoesNotGetThereIsToldAndTheParameterMenuFollows) {
  // The second argument makes the printer fail. The keys stop at the answer, so the notice is
  // still on the screen when it is read.
  BelkoRun notice(kWellToMenu + "2\n3\ny\n", true);
  EXPECT_TRUE(notice.printer.jobs.empty());
  EXPECT_NE(notice.console.screen().find(notice.printer.problem), std::string::npos) << notice.console.screen();

  // The extra k is the key that leaves the notice. The price of 18.50 on the menu shows that the
  // well's data outlive the failed print.
  BelkoRun after(kWellToMenu + "2\n3\ny\nk", true);
  EXPECT_EQ(after.console.row(4), "                          Select entry to change or n") << after.console.screen();
  EXPECT_EQ(after.console.row(7), "                       1-Price per barrel         18.50") << after.console.screen();
}

TEST(ScreenSummary, EquationAndTotalsFollowTheTableWithTheTotalsInColumn57) {
  // The keys end before the print question is answered, so the summary stays on the screen. The
  // blank that stands for a plus sign is in column 57 and the first digit of a total in column 58.
  BelkoRun run(kWellToMenu + "1\n3\n");
  belko_testing::expectScreen(run.console, {
      {1, "              Month-Yr      Bbls.         Dollars       Discounted"},
      {3, "              Nov 89         584           7835          7770"},
      {4, "              Dec 89         535           7107          6990"},
      {6, "              Annual         1119          14942         14760"},
      {8, "              Jan 90         497           6562          6400"},
      {10, "              Accrued        497           6562          6400"},
      {13, "              Hyperbolic decline equation:"},
      {14, "              Y= 1014.155 *X^-.3971505"},
      {16, "      Total projected cumulative production =            1617"},
      {18, "      Accrued Dollars to revenue interest   =            21504"},
      {20, "      Cum. to revenue interest discounted @ 10 %=        21161"},
      {22, "Is a print out desired (Y/N)"},
  });
}

// Two empty lines below the column headings and three above the question:
// the screen has scrolled up by one row.
TEST(ScreenSummary, TheExponentialSummaryHasItsOwnEmptyLines) {
  BelkoRun run(kWellToMenu + "2\n3\n");
  belko_testing::expectScreen(run.console, {
      {0, "              Month-Yr      Bbls.         Dollars       Discounted"},
      {3, "              Nov 89         512           6710          6654"},
      {4, "              Dec 89         409           5156          5071"},
      {6, "              Annual         921           11866         11726"},
      {8, "              Jan 90         327           3906          3810"},
      {10, "              Accrued        327           3906          3810"},
      {13, "              Exponential decline equation:"},
      {14, "              Y= 1249.998 *e^(-.2231426 *X)"},
      {16, "      Total projected cumulative production =            1249"},
      {18, "      Accrued Dollars to revenue interest   =            15772"},
      {20, "      Cum. to revenue interest discounted @ 10 %=        15536"},
      {24, "Is a print out desired (Y/N)"},
  });
}

// A count below zero is accepted and yields no months. The exact line count guards the indexes
// below and would also give away an extra line.
TEST(ScreenSummary, ANegativeCountShowsTheHeadingsAndZeroTotals) {
  BelkoRun run(kWellToMenu + "1\n-3\ny\n");
  ASSERT_EQ(run.printer.jobs.size(), 1u);
  const std::vector<std::string> lines = paperLines(run.printer.jobs[0]);
  ASSERT_EQ(lines.size(), 31u) << run.printer.jobs[0];
  EXPECT_EQ(lines[20], "              Month-Yr      Bbls.         Dollars       Discounted");
  EXPECT_EQ(lines[25], "      Total projected cumulative production =            0 ");
  EXPECT_EQ(lines[27], "      Accrued Dollars to revenue interest   =            0 ");
  EXPECT_EQ(lines[29], "      Cum. to revenue interest discounted @ 10 %=        0 ");
}

// The rate is stored as a fraction and shown times 100. Totals lose their fraction without
// rounding, 1617.9 becoming 1617. The label with 7.5 is one column longer than with 10, and the
// blanks after it shrink from 8 to 7, so the number keeps its column.
TEST(Totals, TheDiscountRateIsWrittenAsAPercentage) {
  BelkoRecords records;
  records.economics.annualInterestRate = 0.075f;
  records.projection.cumBarrels = 1617.9f;
  records.projection.cumDollars = 21504.5f;
  records.projection.cumDiscounted = 21161;
  PrintStream stream;
  // The first two labels come from the caller; the third is built inside because it holds the
  // rate.
  writeTotals(stream, records, {"      Total projected cumulative production = ", "      Accrued Dollars to revenue interest   = "});
  EXPECT_EQ(stream.bytes(), paper({
                                "      Total projected cumulative production =            1617 ",
                                "",
                                "      Accrued Dollars to revenue interest   =            21504 ",
                                "",
                                "      Cum. to revenue interest discounted @ 7.5 %=       21161 ",
                            }));
}

TEST(Equation, FactorAndSlopeOfEachCurve) {
  DeclineFit fit;
  // The fit keeps the logarithm of the factor as a single, so writing the equation raises e to it.
  // The hyperbolic line ends in its number's trailing blank, the exponential one in a parenthesis.
  fit.hyperbolicLnA = static_cast<float>(std::log(1234.567));
  fit.hyperbolicExponent = -0.4321f;
  fit.exponentialLnA = static_cast<float>(std::log(812.5));
  fit.exponentialRate = -0.0123f;
  PrintStream hyperbolic;
  writeEquation(hyperbolic, fit, DeclineCurve::Hyperbolic);
  EXPECT_EQ(hyperbolic.bytes(), "Y= 1234.567 *X^-.4321 \r\n");
  PrintStream exponential;
  writeEquation(exponential, fit, DeclineCurve::Exponential);
  // e raised to the single nearest ln 812.5, not 812.5 itself.
  EXPECT_EQ(exponential.bytes(), "Y= 812.4998 *e^(-.0123 *X)\r\n");
}

// What a printer's jobs were handed: how much in each write, and whether the
// job was finished.
struct JobCounts {
  int writes = 0;
  size_t total = 0;
  size_t largest = 0;
  bool finished = false;
};

// Counts into a struct owned by the printer, because the program owns the job and may destroy it
// before the test reads the figures. The printer must therefore outlive its jobs.
class CountingJob : public platform::PrintJob {
 public:
  explicit CountingJob(JobCounts& counts) : counts_(counts) {}
  void write(std::string_view bytes) override {
    ++counts_.writes;
    counts_.total += bytes.size();
    counts_.largest = std::max(counts_.largest, bytes.size());
  }
  platform::Status finish() override {
    counts_.finished = true;
    return {};
  }

 private:
  JobCounts& counts_;
};

class CountingPrinter : public platform::Printer {
 public:
  std::unique_ptr<platform::PrintJob> startJob() override { return std::make_unique<CountingJob>(counts); }
  // Not counted: a report handed over whole through this call would leave writes at 0 and fail the
  // test.
  platform::Status print(std::string_view) override { return {}; }
  JobCounts counts;
};

TEST(PrintedReport, ALongReportGoesToItsJobAChunkAtATime) {
  // No escalation, so 100,000 months stay within single precision.
  const std::string flatWell = "kkACME\nW1\nAUG\n89\n18.5\n0\n0.05\n1200\n0\n0.875\n1\n0.1\n3\n1000\n800\n640\n";
  testing_support::ScriptedConsole console{testing_support::typed(flatWell + "1\n100000\ny\n")};
  CountingPrinter printer;
  // The dialogue stops by running out of keys: after the report the program asks for the next
  // input and the scripted console throws.
  EXPECT_THROW(runBelko(console.terminal, printer), testing_support::InputEnded);
  EXPECT_TRUE(printer.counts.finished);
  // A month's line is a little over 60 bytes, so 100,000 of them pass six million.
  EXPECT_GT(printer.counts.total, 6'000'000u);
  EXPECT_GT(printer.counts.writes, 90);
  // The allowance of 100 leaves room for a line that carries the chunk past its limit: 80 columns
  // and a line end are 82 bytes.
  EXPECT_LE(printer.counts.largest, PrintStream::kPrinterChunk + 100) << "never much more than one chunk at a time";
  // The screen got the long table in pieces too, not in one send at the end.
  EXPECT_GT(console.device.sends, 90);
}

}  // namespace
