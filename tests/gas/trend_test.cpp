#include "gas/trend.h"

#include <cfloat>
#include <cmath>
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

// Worked by hand: means 1e6 mcf and 2503.333 psia; deviations -1e6, 0, 1e6
// and 496.667, 6.667, -503.333; sums of squares 2e12 and 500066.667, of
// products -1e9. r squared = 1e18 / (2e12 x 500066.667) = 0.9998667.
TEST(TarvoTrend, TheLineGivesTheGasInPlaceAtPzZeroAndItsRSquared) {
  const std::vector<double> cumulative = {0, 1000000, 2000000};
  const PzTrendLine offLine = fitLine(cumulative, std::vector<double>{3000, 2510, 2000});
  EXPECT_NEAR(offLine.slope, -0.0005, 1e-15);
  EXPECT_NEAR(offLine.intercept, 3003.333333, 1e-6);
  EXPECT_NEAR(offLine.gasInPlaceMcf, 6006666.67, 0.01);  // 3003.333 / 0.0005
  EXPECT_NEAR(offLine.rSquared, 1e6 / 1000133.333333, 1e-9);
  const PzTrendLine onLine = fitLine(cumulative, std::vector<double>{3000, 2500, 2000});
  EXPECT_NEAR(onLine.gasInPlaceMcf, 6000000, 1e-6);
  EXPECT_NEAR(onLine.rSquared, 1, 1e-15);
  // Points far from 0 keep their digits: the deviations, not the raw sums.
  const PzTrendLine farOut = fitLine(std::vector<double>{1e9, 1e9 + 1e6, 1e9 + 2e6}, std::vector<double>{3000, 2510, 2000});
  EXPECT_NEAR(farOut.rSquared, offLine.rSquared, 1e-9);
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

// The next doubles above `value`, `steps` of them.
double placesAbove(double value, int steps) {
  for (int k = 0; k < steps; ++k) value = std::nextafter(value, HUGE_VAL);
  return value;
}

// P/Z values a few units in the last place apart are one value: a flat
// line, whichever runtime library's exp and pow gave those last places.
// Five units or more apart they are a line, however steep.
TEST(TarvoTrend, PzValuesWithinFourUnitsInTheLastPlaceAreFlat) {
  struct Case {
    double pz;
    int firstPlaces, secondPlaces;  // how far above pz the other two lie
    TrendStatus expected;
  };
  const double kHugePz = 1.1e27;  // about where 1E+30 psia with its Z puts it
  const Case cases[] = {
      {kHugePz, 0, 0, TrendStatus::FlatPz},  {kHugePz, 2, 1, TrendStatus::FlatPz},
      {kHugePz, 4, 4, TrendStatus::FlatPz},  {3000, 5, 0, TrendStatus::Fitted},
      {kHugePz, 2, 5, TrendStatus::Fitted},  {3000, 3, 1, TrendStatus::FlatPz},
      {3000, 0, 6, TrendStatus::Fitted},     {0.5, 4, 2, TrendStatus::FlatPz},
      {-3000, 4, 0, TrendStatus::FlatPz},    {-3000, 5, 0, TrendStatus::Fitted},
  };
  const std::vector<double> cumulative = {0, 1000000, 2000000};
  for (const Case& c : cases) {
    const std::vector<double> pz = {c.pz, placesAbove(c.pz, c.firstPlaces), placesAbove(c.pz, c.secondPlaces)};
    EXPECT_EQ(fitLine(cumulative, pz).status, c.expected)
        << "P/Z " << c.pz << " and " << c.firstPlaces << ", " << c.secondPlaces << " places above";
  }
  EXPECT_EQ(unitInTheLastPlace(1), DBL_EPSILON);
  EXPECT_EQ(unitInTheLastPlace(-1), DBL_EPSILON);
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
