/*
 * Checks how a fitted decline curve becomes a table of projected months: first the figures of one
 * month, then its printed row, then whole tables with their calendar, period lines and reasons for
 * stopping. The tests work on a BelkoRecords value that carries the fit, the economics, the
 * history and the running projection from step to step. Single months go straight to projectMonth,
 * while the table tests fill in the records, call startPass and then run the month loop into a
 * PrintStream, whose bytes are read back as lines or labels. The remaining tests type keys into a
 * whole dialogue and look at its screen and print jobs.
 */
#include "oil/projection.h"
#include "oil/month_loop.h"
#include "oil/month_step.h"
#include "oil/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;

// The month loop's table on a stream.
void writeTable(PrintStream& stream, BelkoRecords& records, DeclineCurve curve, StoppingRule rule) {
  // The records must already have been through startPass, which picks up the first projected month
  // and the point count; each caller below does that first.
  TableWriter table(stream);
  runMonthLoop(table, records, curve, rule);
}

using belko_testing::paperLines;
using belko_testing::zoneTwoLabels;

// A well whose month can be worked by hand: the hyperbolic curve Y = X^2
// (a = 1), so the month at X = 10 has 100 barrels; a net price of $20
// rising 12 % a year (1 % a month); $1000 a month rising 6 % a year; half
// the working interest; 12 % a year discounting.
BelkoRecords handWorkedWell() {
  BelkoRecords records;
  // The fit holds the logarithm of the factor, so 0 stands for a = e^0 = 1.
  records.fit.hyperbolicLnA = 0;
  records.fit.hyperbolicExponent = 2;
  records.fit.exponentialLnA = static_cast<float>(std::log(200.0));
  records.fit.exponentialRate = -0.5f;
  records.economics.netPrice = 20;
  records.economics.monthlyPriceChange = 0.01f;
  records.economics.monthlyExpense = 1000;
  records.economics.monthlyExpenseChange = 0.005f;
  records.economics.workingInterest = 0.5f;
  records.economics.monthlyInterestRate = 0.01f;
  return records;
}

TEST(ProjectMonth, OneMonthByHandWorkedFigures) {
  BelkoRecords records = handWorkedWell();
  ASSERT_TRUE(projectMonth(records, DeclineCurve::Hyperbolic, 1, 10));
  // A reference, not a copy, so the checks after the second projectMonth call below see that
  // call's results.
  const ProjectionState& p = records.projection;
  EXPECT_EQ(p.monthNumber, 1);
  EXPECT_EQ(p.curveX, 10);
  EXPECT_FLOAT_EQ(p.monthBarrels, 100.0f) << "1 x 10^2";
  EXPECT_FLOAT_EQ(p.currentNetPrice, 20.20202f) << "20 / 0.99";
  // The working interest halves the expense alone; the price is already net and goes into the
  // dollars whole, as 100 x 20.20202 less this figure.
  EXPECT_FLOAT_EQ(p.monthExpense, 502.51256f) << "1000 / 0.995 x 0.5";
  EXPECT_FLOAT_EQ(p.monthDollars, 1517.6894f) << "100 x 20.20202 - 502.51256";
  EXPECT_FLOAT_EQ(p.monthDiscounted, 1502.6628f) << "1517.6894 / 1.01";

  // The other curve overwrites the same month: at X = 2 the exponent is -1, and 200 / e is 73.58.
  ASSERT_TRUE(projectMonth(records, DeclineCurve::Exponential, 1, 2));
  EXPECT_FLOAT_EQ(p.monthBarrels, 73.575888f) << "200 x e^(-0.5 x 2)";
}

// The price and the expense grow by division: month 12 of a 12 % a year
// change is the base over 0.99^12, about 1.1282 times it, not 1.01^12 times.
TEST(ProjectMonth, EscalationDividesByOneLessTheChangeToTheMonthNumber) {
  BelkoRecords records = handWorkedWell();
  // The month number 12 drives price, expense and discounting, while X = 10 drives only the
  // barrels. The two are separate arguments because X also counts the months of history.
  ASSERT_TRUE(projectMonth(records, DeclineCurve::Hyperbolic, 12, 10));
  EXPECT_FLOAT_EQ(records.projection.currentNetPrice, static_cast<float>(20 / std::pow(0.99, 12)));
  // The tolerance is tight enough to tell the two rules apart: 1.01^12 would give 1.1268, some
  // 0.0014 too low.
  EXPECT_NEAR(records.projection.currentNetPrice / 20, 1.1282, 5e-5);
  EXPECT_FLOAT_EQ(records.projection.monthExpense, static_cast<float>(1000 / std::pow(0.995, 12) * 0.5));
  // Discounting, unlike the escalation, divides by one plus the rate. The expected value starts
  // from the stored monthDollars, so it carries the same rounding to single.
  EXPECT_FLOAT_EQ(records.projection.monthDiscounted,
                  static_cast<float>(records.projection.monthDollars / std::pow(1.01, 12)));
}

TEST(ProjectMonth, CashFlowsBelowOneDollarCountAsZero) {
  struct Case {
    float netPrice;
    float monthlyInterestRate;
    float dollars;
    float discounted;
    const char* what;
  };
  // 100 barrels; the expense is 10 dollars a month (half of 20).
  const Case cases[] = {
      {0.1099f, 0, 0, 0, "99 cents: both 0"},
      {0.11f, 0, 1, 1, "one dollar stays"},
      {0.05f, 0, 0, 0, "a loss: both 0"},
      {0.2f, 10, 10, 0, "ten dollars over 11: only the discounted value is 0"},
  };
  for (const Case& c : cases) {
    // The fields not set here count as 0: a zero exponent keeps the curve flat, so X = 3 still
    // gives 100 barrels, and price and expense do not change with the month.
    BelkoRecords records;
    records.fit.hyperbolicLnA = static_cast<float>(std::log(100.0));
    records.economics.netPrice = c.netPrice;
    records.economics.monthlyExpense = 20;
    records.economics.workingInterest = 0.5f;
    records.economics.monthlyInterestRate = c.monthlyInterestRate;
    ASSERT_TRUE(projectMonth(records, DeclineCurve::Hyperbolic, 1, 3));
    // The tolerance is absolute because some expected values are 0, and because e raised to the
    // rounded logarithm of 100 comes only close to 100.
    EXPECT_NEAR(records.projection.monthDollars, c.dollars, 1e-4) << c.what;
    EXPECT_NEAR(records.projection.monthDiscounted, c.discounted, 1e-4) << c.what;
  }
}

TEST(ProjectMonth, ValuesBeyondSinglePrecisionAreReported) {
  BelkoRecords records = handWorkedWell();
  records.fit.exponentialLnA = 0;
  records.fit.exponentialRate = 10;
  // The largest single is about 3.4e38, or e^88.7. The 5.5e34 barrels of e^80 leave room for the
  // price of about $20 as well, while e^90 is 1.2e39.
  EXPECT_TRUE(projectMonth(records, DeclineCurve::Exponential, 1, 8)) << "e^80 barrels still fit";
  EXPECT_FALSE(projectMonth(records, DeclineCurve::Exponential, 1, 9)) << "e^90 barrels do not";
  records = handWorkedWell();
  records.economics.netPrice = 3e38f;
  EXPECT_FALSE(projectMonth(records, DeclineCurve::Hyperbolic, 1, 10)) << "a price beyond the range after escalation";
  records = handWorkedWell();
  // One plus this rate is 0.001, so discounting multiplies the dollars by 1000 for each month:
  // about 1.7e33 in month 10, which fits, but beyond 1e60 in month 20.
  records.economics.monthlyInterestRate = -0.999f;
  EXPECT_TRUE(projectMonth(records, DeclineCurve::Hyperbolic, 10, 10));
  EXPECT_FALSE(projectMonth(records, DeclineCurve::Hyperbolic, 20, 10)) << "discounting by 0.001^20";
}

TEST(WholeBelow, RoundsTowardMinusInfinity) {
  // The negative fractions tell this from cutting the decimals off, which would give 0 for -0.5
  // and -2 for -2.5.
  const std::pair<float, float> cases[] = {{2.7f, 2}, {3, 3}, {0.5f, 0}, {-0.5f, -1}, {-2.5f, -3}, {-3, -3}};
  for (const auto& [value, whole] : cases) EXPECT_EQ(wholeBelow(value), whole) << value;
}

TEST(MonthRow, RoundsDownAndKeepsTheSumsUnrounded) {
  BelkoRecords records = handWorkedWell();
  records.history.monthIndex = 0;
  records.history.yearNumber = 90;
  // The month's figures are set by hand, without projectMonth, so that their fractions are known:
  // 584.9 has to show as 584, where rounding to nearest would show 585.
  records.projection.monthBarrels = 584.9f;
  records.projection.monthDollars = 7336.99f;
  records.projection.monthDiscounted = 1;
  PrintStream paper;
  writeMonthRow(paper, records);
  // Each item starts on a 14-column zone, at columns 14, 28, 42 and 56 counted from 0; the blank
  // before a number is the place of its sign.
  EXPECT_EQ(paper.bytes(), std::string(14, ' ') + "Jan 90 " + std::string(7, ' ') + " 584 " + std::string(9, ' ') +
                               " 7336 " + std::string(8, ' ') + " 1 \r\n");
  // January closes no year, so no period line is due. The sums afterwards hold the month exactly
  // once and with its fraction: writing the row added nothing, and settleMonth took the unrounded
  // figures.
  EXPECT_EQ(settleMonth(records, false).kind, PeriodKind::None);
  EXPECT_EQ(records.projection.periodBarrels, 584.9f);
  EXPECT_EQ(records.projection.cumDollars, 7336.99f);
}

TEST(ColumnHeadings, StandInZonesTwoToFive) {
  PrintStream paper;
  writeColumnHeadings(paper);
  // The headings start at the same zone columns as the row's items, which puts them one column
  // left of the digits, since a number begins with its sign place.
  EXPECT_EQ(paper.bytes(), std::string(14, ' ') + "Month-Yr      Bbls.         Dollars       Discounted\r\n");
}

// The labels of the table's lines from the first projected month (index
// and year) on, as "Nov 89", "Annual", "" for an empty line.
std::vector<std::string> tableLabels(float monthIndex, float year, float count, StoppingRule rule = StoppingRule::Count) {
  BelkoRecords records = handWorkedWell();
  records.history.firstProjectedMonthIndex = monthIndex;
  records.history.firstProjectedYear = year;
  // Three points of history make X = 4 the first projected month.
  records.history.pointCount = 3;
  records.projection.projectionCount = count;
  // Comes after the history is filled in, because the pass starts from the first projected month
  // and year set there.
  startPass(records);
  PrintStream paper;
  writeTable(paper, records, DeclineCurve::Hyperbolic, rule);
  return zoneTwoLabels(paper.bytes());
}

std::vector<std::string> monthsOfYear(const char* year, int from, int to) {
  const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<std::string> labels;
  // Months count from 0 and both ends are included: 10 to 11 is Nov and Dec.
  for (int m = from; m <= to; ++m) labels.push_back(std::string(names[m]) + " " + year);
  return labels;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Calendar, FourteenMonthsFromNovemberCloseTwoYearsAndNoAccruedLine) {
  // Two months of 89 and twelve of 90 make the 14. The last one is a December, whose Annual line
  // leaves nothing over for an Accrued line.
  EXPECT_EQ(tableLabels(10, 89, 14),
            joined({monthsOfYear("89", 10, 11), {"", "Annual", ""}, monthsOfYear("90", 0, 11), {"", "Annual", ""}}));
}

TEST(Calendar, FiveMonthsFromNovemberEndWithTheAccruedLineOfTheNewYear) {
  // After the December two of the five months are used up, and the remaining three, Jan to Mar,
  // are what the Accrued line covers.
  EXPECT_EQ(tableLabels(10, 89, 5),
            joined({monthsOfYear("89", 10, 11), {"", "Annual", ""}, monthsOfYear("90", 0, 2), {"", "Accrued"}}));
}

TEST(Calendar, December99IsFollowedByJanuaryOfYear0) {
  EXPECT_EQ(tableLabels(11, 99, 2), joined({{"Dec 99", "", "Annual", ""}, {"Jan 0", "", "Accrued"}}));
}

TEST(Calendar, AFirstMonthInYear100ShowsItAndThenYear0) {
  // The year is shown as given and turns to 0 on the step to the next month, even in the middle of
  // a year, not only after a December.
  EXPECT_EQ(tableLabels(0, 100, 3), joined({{"Jan 100", "Feb 0", "Mar 0", "", "Accrued"}}));
}

TEST(Calendar, AFourDigitYearCountsOnWithoutWrapping) {
  // Only the year 100 itself turns to 0. A remainder by 100, or a test for 100 and above, would
  // not show Jan 2000 here.
  EXPECT_EQ(tableLabels(11, 1999, 2), joined({{"Dec 1999", "", "Annual", ""}, {"Jan 2000", "", "Accrued"}}));
}

TEST(Calendar, AFractionalCountRunsItsWholeMonthsWithoutAnAccruedLine) {
  // Month 3 is past 2.5, so two rows come out. The Accrued line belongs to a month whose number
  // equals the count, and no whole month equals 2.5.
  EXPECT_EQ(tableLabels(0, 90, 2.5f), joined({{"Jan 90", "Feb 90"}}));
  EXPECT_EQ(tableLabels(0, 90, -3), std::vector<std::string>{});
  // Month 1 is already past the count, so there is not even a first row.
  EXPECT_EQ(tableLabels(0, 90, 0.5f), std::vector<std::string>{});
}

TEST(ProjectionCount, CountsAboveTheLastWholeSingleAreRefused) {
  // An empty text means the count is accepted. 16777216 is 2^24, up to which a single holds every
  // whole number; one more rounds back to the same value, so 16777218 is the next single and the
  // first one refused.
  EXPECT_EQ(projectionCountRefusal(16777216), "");
  EXPECT_EQ(projectionCountRefusal(-5), "");
  EXPECT_EQ(projectionCountRefusal(2.5f), "");
  EXPECT_EQ(projectionCountRefusal(16777218), "The number of projections must be at most 16777216");
  EXPECT_EQ(projectionCountRefusal(1e30f), "The number of projections must be at most 16777216");
}

TEST(ProjectionCount, ATooLargeCountGetsItsReasonAndThePromptAgain) {
  // The 1 picks the hyperbolic projection and 2e7 is the count. The keys end there, so the screen
  // stays as it is at the repeated prompt.
  belko_testing::BelkoRun run(belko_testing::kWellToMenu + "1\n2e7\n");
  belko_testing::expectScreen(run.console, {
      {0, std::string(27, ' ') + "Hyperbolic projection"},
      {8, "Number of projections 2e7"},
      {9, "The number of projections must be at most 16777216"},
      {10, "Number of projections"},
  });
}

// Enter alone is 0: the hyperbolic projection asks for the points again on a
// cleared screen, the exponential one opens the economic-limit menu.
TEST(ProjectionCount, ZeroGoesBackToThePointsOrOnToTheEconomicLimitMenu) {
  belko_testing::BelkoRun hyperbolic(belko_testing::kWellToMenu + "1\n\n");
  belko_testing::expectScreen(hyperbolic.console, {{0, "Enter data point  1 ?"}});
  // Three new figures are enough to reach the menu again: the count of points and the rest of the
  // well's data are kept, and nothing has been printed.
  belko_testing::BelkoRun again(belko_testing::kWellToMenu + "1\n0\n900\n800\n700\n");
  EXPECT_EQ(again.console.row(4), "                             Selection Menu") << again.console.screen();
  EXPECT_TRUE(again.printer.jobs.empty());
  belko_testing::BelkoRun exponential(belko_testing::kWellToMenu + "2\n\n");
  EXPECT_EQ(exponential.console.row(3), "                        Economic Limit  Selection Menu")
      << exponential.console.screen();
}

// A month beyond single precision ends the table before it, with a line that
// says so. The months shown since the last period line get their "Accrued "
// line first, unless there are none: the table stopped in its first month,
// or just after a December closed its year.
TEST(BeyondSinglePrecision, TheTableStopsAtTheLastMonthThatFitsAndSaysWhy) {
  struct Case {
    const char* what;
    DeclineCurve curve;
    float firstMonthIndex;
    // X is this count plus the month number, so 3 points reach X = 9 in month 6 and 8 points reach
    // it in month 1.
    float pointCount;
    // Counted from the first projected month, not from January. In the last case one month of 90,
    // twelve each of 91 and 92 and nine of 93 make 34 rows, about 3.4e38 barrels, and the 35th
    // would pass the range.
    float stopMonth;
    std::vector<std::string> labels;  // in zone 2, "" for an empty line
  };
  const std::vector<std::string> closedYear = {"", "Annual", ""};
  // Exponential: e^(10 X), so X = 9 is beyond the single range. Hyperbolic:
  // 1e37 barrels every month, so 35 months would be beyond it in the sums.
  const Case cases[] = {
      {"the curve, in the sixth month", DeclineCurve::Exponential, 0, 3, 6,
       joined({monthsOfYear("90", 0, 4), {"", "Accrued", ""}})},
      {"the curve, in the first month", DeclineCurve::Exponential, 5, 8, 1, {""}},
      {"the curve, after a December", DeclineCurve::Exponential, 7, 3, 6,
       joined({monthsOfYear("90", 7, 11), closedYear, {""}})},
      {"the sums, in the 35th month", DeclineCurve::Hyperbolic, 11, 3, 35,
       joined({monthsOfYear("90", 11, 11), closedYear, monthsOfYear("91", 0, 11), closedYear,
               monthsOfYear("92", 0, 11), closedYear, monthsOfYear("93", 0, 8), {"", "Accrued", ""}})},
  };
  for (const Case& c : cases) {
    BelkoRecords records = handWorkedWell();
    records.fit.exponentialLnA = 0;
    records.fit.exponentialRate = 10;
    records.fit.hyperbolicLnA = static_cast<float>(std::log(1e37));
    records.fit.hyperbolicExponent = 0;
    // At about $20 a barrel the dollars would leave the single range in the second month. With no
    // price each month is a loss and counts as 0, so the sum of the barrels decides.
    if (c.curve == DeclineCurve::Hyperbolic) records.economics.netPrice = 0;
    records.history.pointCount = c.pointCount;
    records.history.firstProjectedMonthIndex = c.firstMonthIndex;
    records.history.firstProjectedYear = 90;
    // More than any stopMonth above, so the count never ends the table first.
    records.projection.projectionCount = 100;
    startPass(records);
    PrintStream paper;
    writeTable(paper, records, c.curve, StoppingRule::Count);

    // The closing sentence does not stand in zone 2 and gives no label; the empty line before it
    // does, which is why a stop in the first month leaves a single empty label.
    EXPECT_EQ(zoneTwoLabels(paper.bytes()), c.labels) << c.what << "\n" << paper.bytes();
    const std::vector<std::string> lines = paperLines(paper.bytes());
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines.back(), "The table stops here: month " + std::to_string(static_cast<int>(c.stopMonth)) +
                                " is beyond single precision.")
        << c.what;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("inf"), std::string::npos) << c.what << ": " << line;
      EXPECT_EQ(line.find("nan"), std::string::npos) << c.what << ": " << line;
    }
    // The month that does not fit is left out of the sums, so they still hold the total of the
    // rows shown.
    EXPECT_TRUE(std::isfinite(records.projection.cumDollars)) << c.what;
    EXPECT_LT(records.projection.cumBarrels, 3.4e38f) << c.what;
  }
}

TEST(EconomicLimitLoop, AWellThatNeverReachesTheLimitStopsAfter1200Months) {
  BelkoRecords records = handWorkedWell();
  records.fit.hyperbolicExponent = 0;  // a flat curve: one barrel a month
  records.economics.netPrice = 2;
  records.economics.monthlyPriceChange = 0;
  records.economics.monthlyExpense = 2;
  records.economics.monthlyExpenseChange = 0;
  records.economics.monthlyInterestRate = 0;  // exactly one dollar a month, which is not below the limit
  records.history.firstProjectedMonthIndex = 3;
  records.history.firstProjectedYear = 90;
  startPass(records);
  PrintStream paper;
  writeTable(paper, records, DeclineCurve::Hyperbolic, StoppingRule::EconomicLimit);
  const std::vector<std::string> labels = zoneTwoLabels(paper.bytes());
  int rows = 0;
  // A month label has a blank after its three letters, as in "Apr 90"; "Annual" and "Accrued" have
  // a letter there. The length is tested first because empty lines give empty labels.
  for (const std::string& label : labels) rows += label.size() > 3 && label[3] == ' ';
  EXPECT_EQ(rows, 1200);
  EXPECT_EQ(records.projection.cumDollars, 1200);
  const std::vector<std::string> lines = paperLines(paper.bytes());
  ASSERT_GE(lines.size(), 5u);
  // 1200 months from April 90 end in the March a hundred years later, and with the year going from
  // 99 to 0 on the way that is 90 again.
  EXPECT_EQ(lines[lines.size() - 5], std::string(14, ' ') + "Mar 90 " + std::string(7, ' ') + " 1 " +
                                         std::string(11, ' ') + " 1 " + std::string(11, ' ') + " 1 ");
  EXPECT_EQ(lines[lines.size() - 4], "");
  EXPECT_EQ(lines[lines.size() - 3].substr(0, 22), std::string(14, ' ') + "Accrued ");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "The economic limit was not reached within 100 years (1200 months).");
}

TEST(EconomicLimitLoop, TheFirstMonthBelowTheLimitIsTheLastRow) {
  BelkoRecords records = handWorkedWell();
  records.fit.hyperbolicExponent = -1;  // 1/X barrels: 1/4, 1/5 ... at $20 less $500
  records.economics.netPrice = 2000;
  records.economics.monthlyPriceChange = 0;
  records.economics.monthlyExpenseChange = 0;
  records.history.pointCount = 3;
  records.history.firstProjectedMonthIndex = 10;
  records.history.firstProjectedYear = 90;
  startPass(records);
  PrintStream paper;
  writeTable(paper, records, DeclineCurve::Hyperbolic, StoppingRule::EconomicLimit);
  // 2000/X - 500: X = 4 pays nothing: the first month is the last.
  EXPECT_EQ(zoneTwoLabels(paper.bytes()), joined({{"Nov 90", "", "Accrued"}}));
  EXPECT_EQ(records.projection.cumDollars, 0);
  // The last row's barrels count although it earned nothing: 1/4 at X = 4.
  EXPECT_EQ(records.projection.cumBarrels, 0.25f);

  // With X = j: 1500, 500, 166.67, then 0 in the fourth month, a December.
  records.history.pointCount = 0;
  // Index 8 is September, which makes the fourth and last month a December. Its Annual line closes
  // the period, so no Accrued line follows.
  records.history.firstProjectedMonthIndex = 8;
  // A new pass is needed to take up the changed history before the same records are used for a
  // second table.
  startPass(records);
  PrintStream december;
  writeTable(december, records, DeclineCurve::Hyperbolic, StoppingRule::EconomicLimit);
  EXPECT_EQ(zoneTwoLabels(december.bytes()), joined({{"Sep 90", "Oct 90", "Nov 90", "Dec 90", "", "Annual", ""}}));
}

}  // namespace

namespace {

// Months shut in keep their places: October 89 to February 90 with March
// and February shut in (X = 1, 2, 4 of oil: 1000 * 0.8^(X - 1), so the
// curve is 1250 * 0.8^X), and the projection starts in March 90, the month
// after the last, at X = 6: 327.68, 262.14 and 209.72 barrels. The dollars
// worked by hand for the first: 327.68 x 15.378125 / 0.995 - 1200 / 0.9975.
TEST(Calendar, AProjectionStartsAfterTheLastMonthShutInOrNot) {
  // Of the five months typed, three have figures. The net price in the sum above is 18.5 x 0.95 x
  // 0.875 = 15.378125, and the divisors take a twelfth of each yearly rate: 1 - 0.06 / 12 = 0.995
  // and 1 - 0.03 / 12 = 0.9975.
  belko_testing::BelkoRun run(
      "kkACME\nW1\nOCT\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n5\n1000\n800\nshut in\n512\nshut in\n"
      "2\n3\ny\n");
  ASSERT_EQ(run.printer.jobs.size(), 1u) << run.console.screen();
  std::vector<std::string> rows;
  for (const std::string& line : paperLines(run.printer.jobs[0])) {
    // Accrued counts only where it starts at column 14, the second zone, as the table writes it.
    if (line.find(" 90 ") != std::string::npos || line.find("Accrued ") == 14) rows.push_back(line);
  }
  // The Accrued line adds the unrounded months: 327.68 + 262.14 + 209.72 = 799.54 shows as 799,
  // though the rows as printed add up to 798.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "              Mar 90         327           3861          3829 ",
                      "              Apr 90         262           2865          2818 ",
                      "              May 90         209           2064          2014 ",
                      "              Accrued        799           8792          8662 ",
                  }));
  // The rate is ln 0.8 to within single rounding. It comes out only if the months shut in keep
  // their X: with the oil at X = 1, 2, 3 the three points would give another curve.
  EXPECT_NE(run.printer.jobs[0].find("Y= 1250.001 *e^(-.2231437 *X)"), std::string::npos) << run.printer.jobs[0];
}

}  // namespace
