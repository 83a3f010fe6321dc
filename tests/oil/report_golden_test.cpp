// Every printed report of the well, byte for byte: the counted projection
// of each curve and the pass of each curve to the economic limit. After each
// report the parameter menu follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/oil/dialogue_driver.h"

namespace {

using belko_testing::BelkoRun;
using belko_testing::kWellToMenu;
using belko_testing::paper;

// The well of kWellToMenu with a steady price and $6000 a month: the
// hyperbolic pass reaches the economic limit within a year.
const std::string kCostlyWell = "kkACME\nW1\nAUG\n89\n18.5\n0\n0.05\n6000\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n";

// One dialogue and what it must leave on paper. The two strings own their text because they are
// joined from shared pieces at run time; name points at a literal.
struct GoldenReport {
  const char* name;
  // The whole dialogue in typing order: the well's data, the menu choice, then the month count or
  // the curve, and the answer to the print question. In the keys 2, 3, Y the 2 picks the
  // exponential projection and 3 is the number of months; in 3, 2, y the 3 picks the economic
  // limit and 2 the exponential curve.
  std::string keys;
  // The single job expected, control bytes and line ends included, so a changed trailing blank
  // already fails the test.
  std::string bytes;
};

// googletest finds this overload through the argument's namespace when it has to describe a
// parameter; without it the struct would be shown as a dump of raw bytes.
void PrintTo(const GoldenReport& report, std::ostream* out) { *out << report.name; }

// The entries join std::string values, so they are built on call: googletest evaluates the
// generator while it is being initialised, after the strings of this translation unit exist. The
// layouts are not uniform. The exponential reports write Production with a capital and have one
// empty line below the column headings where the hyperbolic ones have two, so the texts cannot be
// merged into one template.
std::vector<GoldenReport> goldenReports() {
  // Fractions are dropped when a figure is printed, not when it is added, so printed columns need
  // not add up: 1119 and 497 barrels give a total of 1617. Discounting uses a twelfth of the
  // yearly rate per month: 2977 and a fraction, divided by 1 + 0.1 / 12, gives 2953. A pass to the
  // economic limit ends with the first month that earns 0 dollars, and that month's barrels still
  // count, as the 68 of Aug 90 do in the 1363 accrued.
  return {
    {"HyperbolicProjection", kWellToMenu + "1\n3\ny\n",
     paper({
          "\x1bN\x06",
          "",
          "                                  Hyperbolic projection",
          "",
          "",
      }) + belko_testing::parameterBlock() + paper({
          "",
          "              Hyperbolic decline equation:",
          "              Y= 1014.155 *X^-.3971505 ",
          "",
          "              Month-Yr      Bbls.         Dollars       Discounted",
          "",
          "",
          "              Nov 89         584           7835          7770 ",
          "              Dec 89         535           7107          6990 ",
          "",
          "              Annual         1119          14942         14760 ",
          "",
          "              Jan 90         497           6562          6400 ",
          "",
          "              Accrued        497           6562          6400 ",
          "",
          "",
          "      Total projected cumulative production =            1617 ",
          "",
          "      Accrued Dollars to revenue interest   =            21504 ",
          "",
          "      Cum. to revenue interest discounted @ 10 %=        21161 ",
          "\f",
      })},
    {"ExponentialProjection", kWellToMenu + "2\n3\nY\n",
     paper({
          "\x1bN\x06",
          "",
          "                                  Exponential projection",
          "",
          "",
      }) + belko_testing::parameterBlock() + paper({
          "",
          "              Exponential decline equation:",
          "              Y= 1249.998 *e^(-.2231426 *X)",
          "",
          "              Month-Yr      Bbls.         Dollars       Discounted",
          "",
          "              Nov 89         512           6710          6654 ",
          "              Dec 89         409           5156          5071 ",
          "",
          "              Annual         921           11866         11726 ",
          "",
          "              Jan 90         327           3906          3810 ",
          "",
          "              Accrued        327           3906          3810 ",
          "",
          "",
          "",
          "      Total projected cumulative Production =            1249 ",
          "",
          "      Accrued Dollars to revenue interest   =            15772 ",
          "",
          "      Cum. to revenue interest discounted @ 10 %=        15536 ",
          "\f",
      })},
    {"ExponentialToTheEconomicLimit", kWellToMenu + "3\n2\ny\n",
     paper({
          "\x1bN\x06",
          "",
          "",
          "",
          "                                      Economic Limit",
          "                                  Exponential projection",
          "",
          "",
      }) + belko_testing::parameterBlock() + paper({
          "",
          "",
          "              Month-Yr      Bbls.         Dollars       Discounted",
          "",
          "              Nov 89         512           6710          6654 ",
          "              Dec 89         409           5156          5071 ",
          "",
          "              Annual         921           11866         11726 ",
          "",
          "              Jan 90         327           3906          3810 ",
          "              Feb 90         262           2900          2806 ",
          "              Mar 90         209           2091          2006 ",
          "              Apr 90         167           1440          1370 ",
          "              May 90         134           916           864 ",
          "              Jun 90         107           494           462 ",
          "              Jul 90         85            154           143 ",
          "              Aug 90         68            0             0 ",
          "",
          "              Accrued        1363          11905         11464 ",
          "",
          "",
          "",
          "      Total projected cumulative Production =            2285 ",
          "",
          "      Accrued Dollars to revenue interest   =            23771 ",
          "",
          "      Cum. to revenue interest discounted @ 10 %=        23191 ",
          "\f",
      })},
    {"HyperbolicToTheEconomicLimit", kCostlyWell + "3\n1\ny\n",
     paper({
          "\x1bN\x06",
          "",
          "",
          "",
          "                                     Economic Limit",
          "                                  Hyperbolic projection",
          "",
          "",
      }) + belko_testing::parameterBlock("   0.0000", "6000.00") + paper({
          "",
          "",
          "              Month-Yr      Bbls.         Dollars       Discounted",
          "",
          "",
          "              Nov 89         584           2977          2953 ",
          "              Dec 89         535           2200          2163 ",
          "",
          "              Annual         1119          5177          5117 ",
          "",
          "              Jan 90         497           1610          1570 ",
          "              Feb 90         468           1140          1103 ",
          "              Mar 90         444           753           722 ",
          "              Apr 90         423           425           405 ",
          "              May 90         406           143           135 ",
          "              Jun 90         391           0             0 ",
          "",
          "              Accrued        2631          4073          3937 ",
          "",
          "",
          "      Total projected cumulative production =            3751 ",
          "",
          "      Accrued Dollars to revenue interest   =            9251 ",
          "",
          "      Cum. to revenue interest discounted @ 10 %=        9054 ",
          "\f",
      })},
  };
}

// Holds no state; it ties the parameter type to the suite name that the two macros below refer to.
class PrintedReportBytes : public testing::TestWithParam<GoldenReport> {};

TEST_P(PrintedReportBytes, ByteForByte) {
  const GoldenReport& report = GetParam();
  BelkoRun run(report.keys);
  // A fatal check, since jobs[0] is read next; it also catches a report split over two jobs.
  ASSERT_EQ(run.printer.jobs.size(), 1u);
  EXPECT_EQ(run.printer.jobs[0], report.bytes);
  // The keys end with the print answer, so the program is still waiting at the menu when the
  // screen is read.
  EXPECT_EQ(run.console.row(4), "                          Select entry to change or n") << run.console.screen();
}

// The last argument names each instance after its report in place of a bare index. googletest
// takes only letters, digits and underscores there and needs the names to be distinct.
INSTANTIATE_TEST_SUITE_P(Golden, PrintedReportBytes, testing::ValuesIn(goldenReports()),
                         [](const testing::TestParamInfo<GoldenReport>& info) { return std::string(info.param.name); });

}  // namespace
