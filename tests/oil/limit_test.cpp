/*
 * Plays typed dialogues through the whole program and checks what the economic-limit part leaves
 * on the screen and on paper. A run takes its key strokes as one string, from the entry of a well
 * to the menu choices, and the test then reads the console rows, counted from 0, and the printer's
 * jobs. The first tests follow menu choices to the screens they open. The later ones check the
 * table down to its limiting month, the totals under it, and the 1200-month bound for a well that
 * never gets there.
 */
#include "oil/limit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;

using belko_testing::BelkoRun;
using belko_testing::expectScreen;
using belko_testing::kWellToMenu;
using belko_testing::paper;
using belko_testing::paperLines;

const std::string kLimitMenuTitle = "                        Economic Limit  Selection Menu";
// A finished report leads to the parameter menu, so this title on row 4 shows that the dialogue
// has gone on after printing.
const std::string kParameterTitle = "                          Select entry to change or n";
// A well whose first projected month is already below the limit, so a pass
// is short enough to leave its heading lines on the screen.
const std::string kUnpayingWell = "kkACME\nW1\nAUG\n89\n18.5\n0\n0.05\n90000\n0\n0.875\n1\n0.1\n3\n1000\n800\n640\n";

TEST(EconomicLimitMenu, TheMenuStandsAtItsRows) {
  BelkoRun run(kWellToMenu + "3\n");
  expectScreen(run.console, {
                                {3, kLimitMenuTitle},
                                {8, "                             0-Return to main menu"},
                                {9, "                             1-Hyperbolic projection"},
                                {10, "                             2-Exponential projection"},
                                {15, "Select"},
                            });
}

TEST(EconomicLimitMenu, ChoicesGoToTheMainMenuOrTheirCurve) {
  struct Case {
    const char* choice;
    const char* title;  // of the pass, or empty for the main menu
  };
  // Enter alone counts as 0 and goes back to the main menu. Among these choices only 2 gives the
  // exponential curve; 3, -1 and 0.5 are not refused but run the hyperbolic one.
  const Case cases[] = {
      {"0", ""}, {"", ""}, {"1", "Hyperbolic projection"}, {"2", "Exponential projection"},
      {"3", "Hyperbolic projection"}, {"-1", "Hyperbolic projection"}, {"0.5", "Hyperbolic projection"},
  };
  for (const Case& c : cases) {
    BelkoRun run(kUnpayingWell + "3\n" + c.choice + "\n");
    const std::string screen = run.console.screen();
    if (*c.title == 0) {
      EXPECT_EQ(run.console.row(4), "                             Selection Menu") << "\"" << c.choice << "\"\n" << screen;
      continue;
    }
    // The leading blanks are cut off because the two titles start one column apart.
    EXPECT_EQ(run.console.row(2).substr(run.console.row(2).find_first_not_of(' ')), c.title)
        << "\"" << c.choice << "\"\n" << screen;
    // The exponential pass takes three rows more, so its question stands on row 20 instead of 17.
    // One of the three is the second blank row above its column headings.
    EXPECT_EQ(run.console.row(17 + (c.title[0] == 'E' ? 3 : 0)), "Is a print out desired (Y/N)") << screen;
  }
}

// The limit menu can also be reached without choice 3 of the main menu: here 2 picks the
// exponential projection and 0 is its number of projections.
TEST(EconomicLimitMenu, AZeroCountInTheExponentialProjectionOpensIt) {
  BelkoRun run(kWellToMenu + "2\n0\n");
  EXPECT_EQ(run.console.row(3), kLimitMenuTitle) << run.console.screen();
  EXPECT_EQ(run.console.row(15), "Select") << run.console.screen();
  EXPECT_EQ(run.console.row(0), "") << "on a cleared screen";
}

// The table runs to the first month below one dollar, which is its last
// row; the heading lines have scrolled away above.
TEST(EconomicLimitScreen, TheTableRunsToTheLimitingMonth) {
  BelkoRun run(kWellToMenu + "3\n2\n");
  // Rows and sums are rounded down separately, from unrounded figures. The eight barrel figures
  // from Jan to Aug 90 add up to 1359 as printed, yet the Accrued line has 1363; likewise 921 and
  // 1363 make 2284, yet the total is 2285.
  expectScreen(run.console, {
      {0, "              Dec 89         409           5156          5071"},
      {2, "              Annual         921           11866         11726"},
      {4, "              Jan 90         327           3906          3810"},
      {5, "              Feb 90         262           2900          2806"},
      {6, "              Mar 90         209           2091          2006"},
      {7, "              Apr 90         167           1440          1370"},
      {8, "              May 90         134           916           864"},
      {9, "              Jun 90         107           494           462"},
      {10, "              Jul 90         85            154           143"},
      {11, "              Aug 90         68            0             0"},
      {13, "              Accrued        1363          11905         11464"},
      {16, "      Total projected cumulative production =            2285"},
      {18, "      Accrued Dollars to revenue interest   =            23771"},
      {20, "      Cum. to revenue interest discounted @ 10 %=        23191"},
      {24, "Is a print out desired (Y/N)"},
  });
  // The pass on the screen prints nothing by itself; paper needs a Y to the question on row 24.
  EXPECT_TRUE(run.printer.jobs.empty());
}

// Both curves put "Economic Limit" in column 31.
TEST(EconomicLimitScreen, HeadingLinesAndAFirstMonthAlreadyBelowTheLimit) {
  BelkoRun run(kUnpayingWell + "3\n1\n");
  // The limiting month still counts its barrels. Here 584 barrels at about 15.38 dollars bring in
  // some 9000 against an expense of 90000, so the dollars are 0 while the 584 stays in the row and
  // the totals.
  expectScreen(run.console, {
      {1, "                              Economic Limit"},
      {2, "                           Hyperbolic projection"},
      {4, "              Month-Yr      Bbls.         Dollars       Discounted"},
      {6, "              Nov 89         584           0             0"},
      {8, "              Accrued        584           0             0"},
      {11, "      Total projected cumulative production =            584"},
      {13, "      Accrued Dollars to revenue interest   =            0"},
      {15, "      Cum. to revenue interest discounted @ 10 %=        0"},
      {17, "Is a print out desired (Y/N)"},
  });

  BelkoRun exponential(kUnpayingWell + "3\n2\n");
  EXPECT_EQ(exponential.console.row(1), "                              Economic Limit") << exponential.console.screen();
  EXPECT_EQ(exponential.console.row(2), "                          Exponential projection") << exponential.console.screen();
  EXPECT_EQ(exponential.console.row(3), "") << exponential.console.screen();
  EXPECT_EQ(exponential.console.row(4), "") << exponential.console.screen();
  EXPECT_EQ(exponential.console.row(5).substr(14, 8), "Month-Yr") << exponential.console.screen();
}

// Production that does not decline at a price that keeps ahead of the
// expense never reaches the limit: the pass stops after 100 years, on the
// screen and on paper, and the dialogue goes on.
TEST(EconomicLimitBound, AWellThatDoesNotDeclineStopsAt1200MonthsWithItsLineOnScreenAndPaper) {
  // Three equal figures give a flat curve of 100 barrels. At 20 dollars less 100 of expense,
  // neither of them changing, each month makes about 1900 dollars, so only the bound can end the
  // pass.
  const std::string rising = "kkACME\nW1\nJAN\n90\n20\n0\n0\n100\n0\n1\n1\n0.1\n3\n100\n100\n100\n";
  const std::string bound = "The economic limit was not reached within 100 years (1200 months).";
  BelkoRun screenPass(rising + "3\n2\n");
  const std::string screen = screenPass.console.screen();
  EXPECT_EQ(screenPass.console.row(9).substr(0, 20), "              Mar 90") << screen;
  EXPECT_EQ(screenPass.console.row(11).substr(0, 22), "              Accrued ") << screen;
  EXPECT_EQ(screenPass.console.row(13), bound) << screen;
  EXPECT_EQ(screenPass.console.row(24), "Is a print out desired (Y/N)") << screen;

  // The same pass with Y at the question, which repeats the table on paper.
  BelkoRun run(rising + "3\n2\ny\n");
  EXPECT_EQ(run.console.row(4), kParameterTitle) << run.console.screen();
  ASSERT_EQ(run.printer.jobs.size(), 1u);
  const std::vector<std::string> lines = paperLines(run.printer.jobs[0]);
  // The checks below count back from the end by up to 14 lines; with fewer lines the unsigned
  // subtraction would wrap round.
  ASSERT_GT(lines.size(), 14u);
  // Months from Apr 90: the 1200th is Mar 90, 100 years on, then its period
  // line, the bound's line, and the totals.
  EXPECT_EQ(lines[lines.size() - 14].substr(14, 6), "Mar 90");
  EXPECT_EQ(lines[lines.size() - 12].substr(14, 8), "Accrued ");
  EXPECT_EQ(lines[lines.size() - 10], bound);
  EXPECT_EQ(lines[lines.size() - 6].substr(0, 20), "      Total projecte");
  EXPECT_EQ(lines.back(), "\f");
}

}  // namespace
