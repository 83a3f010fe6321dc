/*
 * Checks the cumulative and P/Z arrays that feed the chart. A local helper builds a study of three
 * points and runs chartMeasuredPoints and then chartProjection, so the measured points come first,
 * the projected rows after them and the abandonment point last. The tests vary the decrement, the
 * trend and the number of passes, and compare the count and the values at set indexes. Conversion
 * to single precision is checked on its own at the end.
 */
#include "gas/chart_series.h"

#include <cfloat>
#include <gtest/gtest.h>

#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

// The three worked points with their series filled for one pass.
GasWellStudy threePointStudy(double decrement, double abandonmentPsia) {
  // The namespace has to be spelled out: without it the call would find this helper of the same
  // name and recurse.
  GasWellStudy study = gas_testing::threePointStudy(decrement, abandonmentPsia);
  chartMeasuredPoints(study);
  chartProjection(study);
  return study;
}

TEST(TarvoChartSeries, MeasuredThenProjectedThenAbandonmentPoint) {
  const GasWellStudy study = threePointStudy(500, 114.65);
  // The line falls 500 psia per 1,000,000 mcf, so abandonment lies at (3000 - 114.65) / 0.0005 =
  // 5770700. Rows stop at 500, since the next would be 0, below 114.65.
  const float cumulative[] = {0, 1e6f, 2e6f, 3e6f, 4e6f, 5e6f, 5770700};
  const float pz[] = {3000, 2500, 2000, 1500, 1000, 500, 114.65f};
  ASSERT_EQ(study.chart.count, 7);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(study.chart.cumulative[k], cumulative[k]) << "point " << k;
    EXPECT_EQ(study.chart.pz[k], pz[k]) << "point " << k;
  }
}

TEST(TarvoChartSeries, ProjectionWithoutRowsAddsOnlyTheAbandonmentPoint) {
  // 2000 - 1900 = 100 is already below 114.65, so no row comes between the measured points and
  // abandonment.
  const GasWellStudy study = threePointStudy(1900, 114.65);
  ASSERT_EQ(study.chart.count, 4);
  EXPECT_EQ(study.chart.pz[3], 114.65f);
  EXPECT_EQ(study.chart.cumulative[3], 5770700.0f);
}

TEST(TarvoChartSeries, RowsBeyondTheCapacityAreLeftOutAndAbandonmentStaysLast) {
  // A decrement of 1 gives 1885 rows; 196 of them fit after the 3 points.
  const GasWellStudy study = threePointStudy(1, 114.65);
  ASSERT_EQ(study.chart.count, kChartCapacity);
  EXPECT_EQ(study.chart.pz[3], 1999.0f);
  // Index 198 holds the 196th row, one psia lower for each row after 2000.
  EXPECT_EQ(study.chart.pz[198], 2000.0f - 196);
  EXPECT_EQ(study.chart.pz[199], 114.65f);
  EXPECT_EQ(study.chart.cumulative[199], 5770700.0f);
}

TEST(TarvoChartSeries, NoTrendLineLeavesTheMeasuredPointsOnly) {
  GasWellStudy study = threePointStudy(500, 114.65);
  for (int k = 0; k < 3; ++k) study.points.rows[k].cumulativeMcf = 250000;
  // The trend has to be fitted again after the productions are made equal, or the series would
  // still follow the old line.
  fitPzTrend(study);
  chartMeasuredPoints(study);
  chartProjection(study);
  EXPECT_EQ(study.chart.count, 3);
}

TEST(TarvoChartSeries, EveryPassRebuildsTheSeries) {
  GasWellStudy study = threePointStudy(500, 114.65);
  // The helper has already left 7 points here. The new pass gives 3 measured, one row at 1000 and
  // abandonment, so 5 and not 12.
  study.request.pzDecrement = 1000;
  fitPzTrend(study);
  chartMeasuredPoints(study);
  chartProjection(study);
  ASSERT_EQ(study.chart.count, 5);
  EXPECT_EQ(study.chart.pz[3], 1000.0f);
  EXPECT_EQ(study.chart.pz[4], 114.65f);
}

TEST(TarvoChartSeries, SinglePrecisionIsHeldWithinFloatRange) {
  EXPECT_EQ(toSingle(1e300), FLT_MAX);
  EXPECT_EQ(toSingle(-1e300), -FLT_MAX);
  // Floats of this size are 2 apart, and the value lies just over half way from 19428254 to
  // 19428256, so it rounds up.
  EXPECT_EQ(toSingle(19428255.000001), 19428256.0f);
}

}  // namespace
}  // namespace tarvo
