#include "gas/trend.h"

#include <cfloat>
#include <gtest/gtest.h>

#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using gas_testing::threePointStudy;

// A projection walked to its end: how many rows it made and how it ended.
struct Walked {
  long rows = 0;
  bool cut = false;
};

Walked walk(const PzTrendLine& line, double startPz, const ProjectionRequest& request) {
  ProjectionSequence sequence(line, startPz, request);
  Walked walked;
  while (sequence.next()) ++walked.rows;
  walked.cut = sequence.cut();
  return walked;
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

TEST(TarvoTrend, RowsStopStrictlyAboveTheAbandonmentPressure) {
  const PzTrendLine line{-0.0005, 3000, TrendStatus::Fitted};
  struct Case {
    double decrement, abandonmentPsia;
    long rows;
  };
  const Case cases[] = {{1000, 1000, 0}, {999, 1000, 1}, {2500, 114.65, 0}, {500, 114.65, 3}, {500, 500, 2}};
  for (const Case& c : cases) {
    const Walked projection = walk(line, 2000 - c.decrement, {c.decrement, c.abandonmentPsia});
    EXPECT_EQ(projection.rows, c.rows) << "decrement " << c.decrement << ", abandonment " << c.abandonmentPsia;
    EXPECT_FALSE(projection.cut);
  }
}

TEST(TarvoTrend, DecrementTooSmallStopsTheRowsAtTheLimit) {
  const PzTrendLine line{-0.0005, 3000, TrendStatus::Fitted};
  // 0.001 would need 1885349 rows.
  const Walked limited = walk(line, 2000 - 0.001, {0.001, 114.65});
  EXPECT_TRUE(limited.cut);
  EXPECT_EQ(limited.rows, kMaxProjectionRows);
  // 1e-300 does not change 2000 in double precision, nor 168 a P/Z of 1e308:
  // the first row would only repeat.
  for (const auto& [startPz, decrement] : {std::pair{2000.0, 1e-300}, std::pair{1e308, 168.0}}) {
    ProjectionSequence sequence(line, startPz, {decrement, 114.65});
    ASSERT_TRUE(sequence.next().has_value()) << decrement;
    EXPECT_FALSE(sequence.next().has_value()) << decrement;
    EXPECT_TRUE(sequence.stalled()) << decrement;
  }
  const Walked projection = walk(line, 2000 - 0.01, {0.01, 114.65});
  EXPECT_FALSE(projection.cut);
  EXPECT_NEAR(static_cast<double>(projection.rows), 188534, 1);
}

TEST(TarvoTrend, ProductionBeyondSinglePrecisionGivesNoProjection) {
  // A slope of -1e-40 puts abandonment near 3e43 mcf, past float's range.
  GasWellStudy study = threePointStudy(500, 114.65);
  study.points.rows[1].cumulativeMcf = 5e42;
  study.points.rows[2].cumulativeMcf = 1e43;
  fitPzTrend(study);
  EXPECT_EQ(study.trend.status, TrendStatus::BeyondRange);
}

}  // namespace
}  // namespace tarvo
