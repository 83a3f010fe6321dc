/*
 * Checks the P/Z chart as data, before it is drawn: its titles, series, notes and file name. Most
 * cases take the three-point study, whose line is P/Z = 3000 - 0.0005 x mcf, alter it and look up
 * series by the start of their names. Changing a point does not move the fitted line, so a test
 * that shifts production must call fitPzTrend before pzPicture. Only two tests go on to the SVG
 * text, for its size and for figures that are not numbers.
 */
#include "gas/pz_picture.h"

#include <gtest/gtest.h>

#include "gas/projection.h"
#include "platform/pictures/svg_chart.h"
#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

// Matches the start of the name because some names go on with a figure, such as "gas in place
// 6,000,000 mcf". The pointer leads into the chart, which must outlive it.
const platform::Series* named(const platform::Chart& chart, std::string_view prefix) {
  for (const platform::Series& series : chart.series)
    if (series.name.rfind(prefix, 0) == 0) return &series;
  return nullptr;
}

TEST(PzPicture, ShowsTheReadingsTheLineToAbandonmentAndTheGasInPlace) {
  GasWellStudy study = gas_testing::threePointStudy(500, 500);
  study.header = {"ACME GAS", "SMITH 1", "SEC 12", "CADDO", "OK"};
  const platform::Chart chart = pzPicture(study);
  EXPECT_EQ(chart.title, "ACME GAS, SMITH 1");
  EXPECT_EQ(chart.subTitle, "SEC 12, CADDO, OK");
  ASSERT_NE(named(chart, "P/Z readings"), nullptr);
  EXPECT_EQ(named(chart, "P/Z readings")->points.size(), 3u);
  const platform::Series* line = named(chart, "fitted line");
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->points.size(), 2u);
  EXPECT_DOUBLE_EQ(line->points[0].x, 0);
  EXPECT_DOUBLE_EQ(line->points[0].y, 3000);
  EXPECT_DOUBLE_EQ(line->points[1].y, 500);
  // (3000 - 500) / 0.0005 = 5000000 mcf at abandonment; the gas in place below is 3000 / 0.0005 =
  // 6000000.
  EXPECT_DOUBLE_EQ(line->points[1].x, 5000000);
  const platform::Series* gas = named(chart, "gas in place");
  ASSERT_NE(gas, nullptr);
  EXPECT_EQ(gas->name, "gas in place 6,000,000 mcf");
  EXPECT_DOUBLE_EQ(gas->points.at(0).x, 6000000);
  EXPECT_EQ(named(chart, "projection rows")->points.size(), 2u);  // P/Z 1500 and 1000, above abandonment
  EXPECT_GE(chart.x.high, 6000000);
  EXPECT_EQ(chart.notes.at(0), "P/Z = 3000 - 0.0005 x Gp");
  EXPECT_EQ(chart.notes.at(1), "r\u00b2 = 1.0000");
  EXPECT_EQ(pzPictureFileName(study, 2), "SMITH 1-pass-2.svg");
}

// Moving each point by 1000000 mcf lifts the intercept to 3500. The line is still drawn from the
// first reading, 3500 - 500 = 3000, and reaches 500 psia at 3000 / 0.0005 = 6000000 mcf.
TEST(PzPicture, TheLineStartsAtTheFirstReadingNotAtZeroProduction) {
  GasWellStudy study = gas_testing::threePointStudy(500, 500);
  for (int k = 0; k < 3; ++k) study.points.rows[k].cumulativeMcf += 1000000;  // P/Z 3000 at 1 million mcf
  fitPzTrend(study);
  const platform::Chart chart = pzPicture(study);
  const platform::Series* line = named(chart, "fitted line");
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->points.at(0).x, 1000000);
  EXPECT_NEAR(line->points.at(0).y, 3000, 1e-6);
  EXPECT_NEAR(line->points.at(1).x, 6000000, 1e-3);
}

TEST(PzPicture, AMillionRowsAreThinnedToThePicture) {
  // From 2000 down to 100 psia in steps of 0.0019 is 1900 / 0.0019, about 1000000 rows.
  GasWellStudy study = gas_testing::threePointStudy(0.0019, 100);  // a million rows and more
  const platform::Chart chart = pzPicture(study);
  EXPECT_LE(named(chart, "projection rows")->points.size(), 60u);
  EXPECT_LT(platform::svgChart(chart).size(), 1u << 20);
}

TEST(PzPicture, ALineThatDoesNotFallOrCannotBeFittedIsSaid) {
  GasWellStudy rising = gas_testing::threePointStudy(500, 500);
  // Set by hand without a new fit, so the status still says fitted and only the sign of the slope
  // can stop the line.
  rising.trend.slope = 0.0005;
  const platform::Chart up = pzPicture(rising);
  EXPECT_EQ(up.notes, std::vector<std::string>{"The P/Z line does not fall: there is no gas in place to show."});
  EXPECT_EQ(named(up, "fitted line"), nullptr);
  EXPECT_EQ(named(up, "P/Z readings")->points.size(), 3u);

  GasWellStudy flat = gas_testing::threePointStudy(500, 500);
  for (int k = 0; k < 3; ++k) flat.points.rows[k].cumulativeMcf = 1000;
  fitPzTrend(flat);
  const platform::Chart same = pzPicture(flat);
  EXPECT_EQ(same.notes.at(0), missingProjectionText(TrendStatus::SameProduction));
  const std::string svg = platform::svgChart(same);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);

  // A study without points gives a chart with its problem text set.
  GasWellStudy none;
  EXPECT_FALSE(pzPicture(none).problem.empty());
}

}  // namespace
}  // namespace tarvo
