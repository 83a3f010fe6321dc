/*
 * Draws the projection and the P/Z table on a scripted terminal and compares single screen rows,
 * counted from 0. The projection tests take a study with its trend already fitted and go through
 * projectionScreen; the table tests build their own console and supply the one key that the table
 * waits for. Studies computed from tubing pressures need computeBottomHolePressures before
 * computePzValues, because P/Z is worked from the bottom-hole pressure. Expected rows come mostly
 * from fixture helpers, so the column layout is held there.
 */
#include "gas/screens.h"

#include <gtest/gtest.h>

#include "gas/figures.h"
#include "gas/pressure.h"
#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using gas_testing::abandonmentLine;
using gas_testing::ConsoleOnScreen;
using gas_testing::kSwingingColumn;
using gas_testing::projectionRow;
using gas_testing::threePointStudy;
using gas_testing::tubingPoint;
using gas_testing::workedTubingStudy;
using testing_support::ScriptedConsole;
using testing_support::typed;

// The projection screen of the study.
std::unique_ptr<ConsoleOnScreen> projectionScreen(const GasWellStudy& study) {
  // The finished screen is handed back, so a test can read its rows after showProjection has
  // returned.
  auto screen = std::make_unique<ConsoleOnScreen>();
  showProjection(screen->console, study);
  return screen;
}

TEST(TarvoScreens, WorkedProjectionScreen) {
  // Rows run 1500, 1000, 500; the next step is 0, below abandonment. The row for 500 stands at
  // (500 - 3000) / -0.0005 = 5000000 mcf.
  const GasWellStudy study = threePointStudy(500, 114.65);
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(4), "                    Projected production at P/Z indicated");
  EXPECT_EQ(screen->row(5), "");
  EXPECT_EQ(screen->row(6), projectionRow("1500", "3000000"));
  EXPECT_EQ(screen->row(7), projectionRow("1000", "4000000"));
  EXPECT_EQ(screen->row(8), projectionRow("500", "5000000"));
  EXPECT_EQ(screen->row(9), "");
  EXPECT_EQ(screen->row(10), "");
  // (114.65 - 3000) / -0.0005
  EXPECT_EQ(screen->row(11), abandonmentLine("115", "5770700"));
  // The abandonment line is on row 11, so the cursor is left two rows below it.
  EXPECT_EQ(screen->screen.terminal.row(), 13);
}

TEST(TarvoScreens, AbandonmentFigureIsShownInSinglePrecision) {
  GasWellStudy study = threePointStudy(500, 114.65);
  // The exact figure, 19428255, is odd and above 16777216, where a float steps by 2, so the screen
  // shows 19428256. The printed report keeps double precision, and the two must not be made to
  // share one figure.
  study.trend = {-0.0002, 4000.301, TrendStatus::Fitted};
  study.points.rows[2].pz = 600;  // the first step, 100, is already below abandonment
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(6), "");
  EXPECT_EQ(screen->row(8), abandonmentLine("115", "19428256"));
  // (114.65 - 4000.301) / -0.0002 = 19428255 in double precision.
  EXPECT_EQ(format("%12.0f", abandonmentMcf(study)), "    19428255");
}

TEST(TarvoScreens, ProjectionWithoutRowsShowsOnlyTheHeadingAndTheAbandonmentLine) {
  // 1885.35 is the distance from the last P/Z, 2000, to abandonment. One more puts the first step
  // at 113.65, just below it, so no row is shown.
  const GasWellStudy study = threePointStudy(1885.35 + 1, 114.65);
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(6), "");
  EXPECT_EQ(screen->row(7), "");
  EXPECT_EQ(screen->row(8), abandonmentLine("115", "5770700"));
}

TEST(TarvoScreens, StoppedProjectionSaysSoAboveTheAbandonmentLine) {
  // Reaching 114.65 in steps of 0.001 would take about 1885350 rows, so the limit of 1000000 comes
  // first. The abandonment line does not depend on the rows and is still shown, three rows below
  // the message, here and in the stalled case alike.
  const GasWellStudy study = threePointStudy(0.001, 114.65);
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(19), "Stopped after 1000000 rows; a larger decrement reaches abandonment.");
  EXPECT_EQ(screen->row(22), abandonmentLine("115", "5770700"));
  // A decrement that does not change P/Z at all stops after the first row.
  const auto stalled = projectionScreen(threePointStudy(1e-300, 114.65));
  EXPECT_EQ(stalled->row(6), projectionRow("2000", "2000000"));
  EXPECT_EQ(stalled->row(7), "Stopped: a decrement this small does not change P/Z.");
  EXPECT_EQ(stalled->row(10), abandonmentLine("115", "5770700"));
}

TEST(TarvoScreens, NoTrendLineIsSaidInPlaceOfTheRows) {
  struct Case {
    double cumulative[3], pz[3];
    const char* line;
  };
  // One case for each reason. Equal productions leave no slope to fit; equal P/Z values give a
  // slope of zero, which cannot be divided by. Productions of 1e200 overflow a double when
  // squared. Productions near 1e43 can be fitted in double, but their projections lie past the
  // largest float, about 3.4e38, and this screen shows single precision.
  const Case cases[] = {
      {{5e5, 5e5, 5e5}, {3000, 2500, 2000}, "No trend line: every point has the same cumulative production."},
      {{0, 1e6, 2e6}, {2000, 2000, 2000}, "No trend line: P/Z does not change with production."},
      {{0, 1e200, 2e200}, {3000, 2500, 2000}, "No trend line: these productions are too large or too close together to fit."},
      {{0, 5e42, 1e43}, {3000, 2500, 2000}, "No projection: the production it gives is too large to show."},
  };
  for (const Case& c : cases) {
    GasWellStudy study = threePointStudy(500, 114.65);
    for (int k = 0; k < 3; ++k) {
      study.points.rows[k].cumulativeMcf = c.cumulative[k];
      study.points.rows[k].pz = c.pz[k];
    }
    // Needed after the points are changed, as the study still holds the fixture's trend and
    // status.
    fitPzTrend(study);
    const auto screen = projectionScreen(study);
    EXPECT_EQ(screen->row(6), c.line);
    EXPECT_EQ(screen->row(7), "");
    EXPECT_EQ(screen->row(8), "") << "no abandonment line";
  }
}

TEST(TarvoScreens, NegativeZeroShowsAsZeroInTheTableAndTheProjection) {
  GasWellStudy study = threePointStudy(500, 114.65);
  study.points.rows[0].bottomHolePressure = -0.0;     // typed "-0"
  study.points.rows[0].cumulativeMcf = -1e-320;       // typed "-1e-320"
  study.points.rows[1].bottomHolePressure = -0.3;     // rounds to 0
  ScriptedConsole table{typed("k")};
  Console console(table.terminal);
  showPzTable(console, study);
  // Z was not computed for this fixture, hence 0.000.
  EXPECT_EQ(table.row(11), gas_testing::tableRow("0", "0.000", "3000", "0")) << table.screen();
  EXPECT_EQ(table.row(12), gas_testing::tableRow("0", "0.000", "2500", "1000000")) << table.screen();

  // A line through P/Z 3000 at 0 mcf: the row at 3000 has a computed -0.
  study.trend = {-0.0005, 3000, TrendStatus::Fitted};
  // The first step is 3500 - 500 = 3000, and (3000 - 3000) / -0.0005 is a zero with a minus sign.
  // The abandonment pressure is a negative zero as well, so both the rows and the last line are
  // tried.
  study.points.rows[2].pz = 3500;
  study.request.abandonmentPsia = -0.0;
  study.request.pzDecrement = 500;
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(6), projectionRow("3000", "0")) << screen->screen.screen();
  EXPECT_EQ(screen->screen.screen().find("-0"), std::string::npos) << screen->screen.screen();
}

TEST(TarvoScreens, TableShowsTheHeaderTitlesAndTheWorkedRow) {
  GasWellStudy study = workedTubingStudy();
  computeBottomHolePressures(study);
  computePzValues(study);
  ScriptedConsole screen{typed("k")};
  Console console(screen.terminal);
  showPzTable(console, study);
  EXPECT_EQ(screen.keys.remaining(), 0u) << "the table waits for a key";
  const char* header[] = {"ACME GAS", "SMITH 1", "SEC 12 T3N R4W", "CADDO", "OK"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(screen.row(r), header[r]);
  EXPECT_EQ(screen.row(7), "                    Calculated parameters from data input");
  EXPECT_EQ(screen.row(9), "              BHP            Z           P/Z           Prod.mcf");
  // 13 blanks, " 1132", 10 blanks, "0.882", 6 blanks, " 1299", 7 blanks, "     1234567"
  EXPECT_EQ(screen.row(11), std::string(14, ' ') + "1132" + std::string(10, ' ') + "0.882" + std::string(7, ' ') + "1299" +
                                std::string(12, ' ') + "1234567");
  EXPECT_EQ(screen.row(14), "Enter any key to continue");
  // The prompt is 25 characters long and the cursor waits at column 26.
  EXPECT_EQ(screen.terminal.column(), 26);
}

TEST(TarvoScreens, TableNotesAPointThatDidNotSettle) {
  GasWellStudy study = workedTubingStudy();
  // The study's depth and formation temperature must agree with those the two tubing points are
  // built for, since the computation uses both.
  study.conditions.formationTempF = 110;
  study.conditions.depthFt = 9000;
  study.points.rows[0] = tubingPoint({1000, 0.65, 90, 9000, 14.65}, 110, 0);
  study.points.rows[1] = tubingPoint(kSwingingColumn, 110, 500000);
  study.points.count = 2;
  computeBottomHolePressures(study);
  computePzValues(study);
  EXPECT_TRUE(study.points.rows[0].bottomHoleSettled);
  EXPECT_FALSE(study.points.rows[1].bottomHoleSettled);
  ScriptedConsole screen{typed("k")};
  Console console(screen.terminal);
  showPzTable(console, study);
  // The swinging column: 4105 psig, Z 0.852, P/Z 4833 at 110 F.
  EXPECT_EQ(screen.row(12), std::string(14, ' ') + "4105" + std::string(10, ' ') + "0.852" + std::string(7, ' ') + "4833" +
                                std::string(13, ' ') + "500000");
  // The note stands directly below its own row and counts points from 1, so rows[1] is No. 2. The
  // second point and the note together push the prompt from row 14 to row 16.
  EXPECT_EQ(screen.row(13), "Point No. 2 did not settle in 100 rounds; its BHP is the last estimate.");
  EXPECT_EQ(screen.row(16), "Enter any key to continue");
}

}  // namespace
}  // namespace tarvo
