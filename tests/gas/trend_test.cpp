#include "gas/trend.h"

#include <cfloat>
#include <gtest/gtest.h>

#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using gas_testing::abandonmentLine;
using gas_testing::ConsoleOnScreen;
using gas_testing::projectionRow;
using gas_testing::threePointStudy;

// The projection screen of the study.
std::unique_ptr<ConsoleOnScreen> projectionScreen(const GasWellStudy& study) {
  auto screen = std::make_unique<ConsoleOnScreen>();
  showProjection(screen->console, study);
  return screen;
}

TEST(TarvoTrend, ThreeWorkedPointsGiveTheWorkedLine) {
  const GasWellStudy study = threePointStudy(500, 114.65);
  EXPECT_EQ(study.trend.status, TrendStatus::Fitted);
  EXPECT_NEAR(study.trend.slope, -0.0005, 1e-15);
  EXPECT_NEAR(study.trend.intercept, 3000, 1e-9);
}

TEST(TarvoTrend, PointsThatGiveNoLine) {
  struct Case {
    std::vector<double> cumulative, pz;
    TrendStatus expected;
  };
  const Case cases[] = {
      {{0.1, 0.1, 0.1}, {3000, 2500, 2000}, TrendStatus::SameProduction},
      {{0, 1000000}, {3000, 3000}, TrendStatus::FlatPz},
      {{0, 1e200, 2e200}, {3000, 2500, 2000}, TrendStatus::Unfittable},  // the squares overflow
      {{1e10, 1e10 + 1}, {3000, 2500}, TrendStatus::Unfittable},         // the denominator cancels to 0
      {{0, 1000000}, {3000, 2500}, TrendStatus::Fitted},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitLine(c.cumulative, c.pz).status, c.expected) << "first cumulative " << c.cumulative[1];
  }
}

TEST(TarvoTrend, WorkedProjectionScreen) {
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
  EXPECT_EQ(screen->screen.terminal.row(), 13);
}

TEST(TarvoTrend, AbandonmentFigureIsShownInSinglePrecision) {
  GasWellStudy study = threePointStudy(500, 114.65);
  study.trend = {-0.0002, 4000.301, TrendStatus::Fitted};
  study.points.rows[2].pz = 600;  // the first step, 100, is already below abandonment
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(6), "");
  EXPECT_EQ(screen->row(8), abandonmentLine("115", "19428256"));
  // (114.65 - 4000.301) / -0.0002 = 19428255 in double precision.
  EXPECT_EQ(format("%12.0f", projectDepletion(study).abandonmentMcf), "    19428255");
}

TEST(TarvoTrend, RowsStopStrictlyAboveTheAbandonmentPressure) {
  const PzTrendLine line{-0.0005, 3000, TrendStatus::Fitted};
  struct Case {
    double decrement, abandonmentPsia;
    std::size_t rows;
  };
  const Case cases[] = {{1000, 1000, 0}, {999, 1000, 1}, {2500, 114.65, 0}, {500, 114.65, 3}, {500, 500, 2}};
  for (const Case& c : cases) {
    const Projection projection = projectDepletion(line, 2000 - c.decrement, {c.decrement, c.abandonmentPsia});
    EXPECT_EQ(projection.rows.size(), c.rows) << "decrement " << c.decrement << ", abandonment " << c.abandonmentPsia;
    EXPECT_FALSE(projection.cut);
  }
}

TEST(TarvoTrend, ProjectionWithoutRowsShowsOnlyTheHeadingAndTheAbandonmentLine) {
  const GasWellStudy study = threePointStudy(1885.35 + 1, 114.65);
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(6), "");
  EXPECT_EQ(screen->row(7), "");
  EXPECT_EQ(screen->row(8), abandonmentLine("115", "5770700"));
}

TEST(TarvoTrend, DecrementTooSmallStopsTheRowsAtTheLimit) {
  const PzTrendLine line{-0.0005, 3000, TrendStatus::Fitted};
  // 1e-300 does not change 2000 in double precision; 0.001 would need 1885349 rows.
  for (const double decrement : {1e-300, 0.001}) {
    const Projection projection = projectDepletion(line, 2000 - decrement, {decrement, 114.65});
    EXPECT_TRUE(projection.cut) << decrement;
    EXPECT_EQ(static_cast<long>(projection.rows.size()), kMaxProjectionRows) << decrement;
  }
  const Projection projection = projectDepletion(line, 2000 - 0.01, {0.01, 114.65});
  EXPECT_FALSE(projection.cut);
  EXPECT_NEAR(static_cast<double>(projection.rows.size()), 188534, 1);
}

TEST(TarvoTrend, StoppedProjectionSaysSoAboveTheAbandonmentLine) {
  const GasWellStudy study = threePointStudy(1e-300, 114.65);
  const auto screen = projectionScreen(study);
  EXPECT_EQ(screen->row(18), projectionRow("2000", "2000000"));
  EXPECT_EQ(screen->row(19), "Stopped after 1000000 rows; a larger decrement reaches abandonment.");
  EXPECT_EQ(screen->row(22), abandonmentLine("115", "5770700"));
}

TEST(TarvoTrend, NoTrendLineIsSaidInPlaceOfTheRows) {
  struct Case {
    double cumulative[3], pz[3];
    const char* line;
  };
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
    fitPzTrend(study);
    const auto screen = projectionScreen(study);
    EXPECT_EQ(screen->row(6), c.line);
    EXPECT_EQ(screen->row(7), "");
    EXPECT_EQ(screen->row(8), "") << "no abandonment line";
  }
}

TEST(TarvoTrend, ProductionBeyondSinglePrecisionGivesNoProjection) {
  // A slope of -1e-40 puts abandonment near 3e43 mcf, past float's range.
  GasWellStudy study = threePointStudy(500, 114.65);
  study.points.rows[1].cumulativeMcf = 5e42;
  study.points.rows[2].cumulativeMcf = 1e43;
  fitPzTrend(study);
  EXPECT_EQ(study.trend.status, TrendStatus::BeyondRange);
}

TEST(TarvoTrend, DecrementPromptRefusesANegativeStepAndEndsOnZero) {
  GasWellStudy study;
  ConsoleOnScreen ending("-5\nnone\n");
  ending.screen.terminal.write("old screen");
  EXPECT_FALSE(readDecrementOrExit(ending.console, study));
  EXPECT_EQ(ending.screen.screen(), std::string(25, '\n')) << "a zero clears the screen";

  ConsoleOnScreen going("-5\n250\n");
  EXPECT_TRUE(readDecrementOrExit(going.console, study));
  EXPECT_EQ(study.request.pzDecrement, 250);
  EXPECT_EQ(going.row(6), "Enter a zero to exit");
  EXPECT_EQ(going.row(8), "Enter P/Z projection decrements (psi)        :-5");
  EXPECT_EQ(going.row(9), "A negative decrement never reaches abandonment.");
  EXPECT_EQ(going.row(10), "Enter P/Z projection decrements (psi)        :250");
}

}  // namespace
}  // namespace tarvo
