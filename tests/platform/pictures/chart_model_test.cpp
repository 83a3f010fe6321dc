/*
 * Checks the numbers behind a chart: how an axis is chosen from the smallest and largest value,
 * where its ticks and labels fall, how far along it a value lies, and how a long series is thinned
 * to a bounded number of points. The axis tests build an Axis with scaleAxis or logAxis, then hand
 * it to axisTicks, tickLabel or axisFraction. The ThinSeries tests feed points in through add and
 * read them back as marks or as a line. Tests share no state, so each can run alone.
 */
#include "platform/pictures/chart_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

TEST(LogAxis, ReachesFromThePowerOfTenBelowToTheOneAboveInWholeDecades) {
  struct Case {
    double smallest, largest;
    double low, high, step;
  };
  // 1000 is itself a power of ten and stays the high end, while 1014 needs 10,000. Equal values
  // get one decade, and a smallest of 0, which has no logarithm, leaves the decade around the
  // largest. The step counts decades per tick: 3e-3 to 2.5e4 would reach from 1e-3 to 1e5 with
  // nine ticks, one over the limit of 8, so the step becomes 2 and the ends move out to 1e-4 and
  // 1e6, giving six.
  for (const Case& c : {Case{640, 1014, 100, 10000, 1}, Case{640, 1000, 100, 1000, 1}, Case{1, 1, 1, 10, 1},
                        Case{0, 0, 1, 10, 1}, Case{0, 500, 100, 1000, 1}, Case{3e-3, 2.5e4, 1e-4, 1e6, 2},
                        Case{1e-3, 1e30, 1e-5, 1e30, 5}, Case{5, 5e12, 1, 1e14, 2}}) {
    const Axis axis = logAxis(c.smallest, c.largest, 8);
    EXPECT_TRUE(axis.logarithmic);
    EXPECT_DOUBLE_EQ(axis.low, c.low) << c.smallest << ".." << c.largest;
    EXPECT_DOUBLE_EQ(axis.high, c.high) << c.smallest << ".." << c.largest;
    EXPECT_EQ(axis.step, c.step) << c.smallest << ".." << c.largest;
    EXPECT_LE(axisTicks(axis).size(), 8u);
  }
}

// The ends, the ticks and a linear axis's step are the doubles nearest
// their powers of ten, bit for bit, on every C library: they are written
// into pictures that must be the same bytes wherever they are made.
TEST(Axes, PowersOfTenAreTheNearestDoubles) {
  // Printing one significant digit and reading it back gives the double nearest that short
  // decimal. A value one bit off prints the same text but comes back different, so the exact
  // comparison fails.
  const auto nearest = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0e", value);
    return std::strtod(text, nullptr);
  };
  struct Case {
    double smallest, largest;
  };
  for (const Case& c : {Case{1e-30, 5}, Case{3e-23, 2e-3}, Case{2e-17, 4e-9}, Case{7e21, 3e22}, Case{1e-310, 1},
                        Case{4e-26, 8e-24}}) {
    const Axis axis = logAxis(c.smallest, c.largest, 8);
    EXPECT_EQ(axis.low, nearest(axis.low)) << c.smallest << ".." << c.largest;
    EXPECT_EQ(axis.high, nearest(axis.high)) << c.smallest << ".." << c.largest;
    for (double tick : axisTicks(axis)) EXPECT_EQ(tick, nearest(tick)) << c.smallest << ".." << c.largest;
  }
  // The round trip above would also accept a wrong power of ten; the literal pins the value
  // itself.
  EXPECT_EQ(logAxis(4e-26, 8e-24, 8).low, 1e-26);
  // Steps are 1, 2 or 5 times a power of ten, so one digit is enough for them too: 3e-23 over
  // seven intervals is about 4.3e-24, taken up to 5e-24.
  for (const Case& c : {Case{0, 3e-23}, Case{1e-19, 7e-19}, Case{0, 2.3e-7}, Case{0, 9e-25}}) {
    const double step = scaleAxis(c.smallest, c.largest, 8).step;
    EXPECT_EQ(step, nearest(step)) << c.smallest << ".." << c.largest;
  }
}

TEST(LogAxis, TicksAndLabelsAreRoundPowersOfTen) {
  const Axis axis = logAxis(0.05, 20000, 8);
  const std::vector<double> ticks = axisTicks(axis);
  std::vector<std::string> labels;
  for (double tick : ticks) labels.push_back(tickLabel(axis, tick));
  // 0.05 and 20,000 widen to 0.01 and 100,000, which is eight ticks, just the limit. The two
  // values after this lie beyond the axis and show the change to an exponent for large powers.
  EXPECT_EQ(labels, (std::vector<std::string>{"0.01", "0.1", "1", "10", "100", "1,000", "10,000", "100,000"}));
  EXPECT_EQ(tickLabel(axis, 1e7), "1E+07");
  EXPECT_EQ(tickLabel(axis, 1e30), "1E+30");
}

TEST(ScaleAxis, ValuesNearTheSmallestDoubleGetAnAxisOfNumbers) {
  // 5e-324 padded by a tenth of itself is still 5e-324: the span was 0 and
  // the step no number. Values given largest first are the same values.
  struct Case {
    double smallest, largest;
  };
  for (const Case& c : {Case{5e-324, 5e-324}, Case{0, 5e-324}, Case{-1e-310, 1e-310}, Case{1e-300, 1e-300},
                        Case{-2e-308, -2e-308}, Case{0.1, 0}}) {
    const Axis axis = scaleAxis(c.smallest, c.largest, 8);
    EXPECT_TRUE(std::isfinite(axis.step) && axis.step > 0) << c.smallest << ".." << c.largest;
    EXPECT_TRUE(std::isfinite(axis.low) && std::isfinite(axis.high)) << c.smallest << ".." << c.largest;
    // min and max are needed because the last case gives its ends in reverse order.
    EXPECT_LE(axis.low, std::min(c.smallest, c.largest));
    EXPECT_GE(axis.high, std::max(c.smallest, c.largest));
    EXPECT_LT(axis.low, axis.high);
    EXPECT_FALSE(axisTicks(axis).empty());
    EXPECT_DOUBLE_EQ(axisFraction(axis, axis.high), 1);
  }
}

TEST(AxisFraction, PlacesValuesAlongLinearAndLogarithmicAxesAndHoldsThemToTheAxis) {
  const Axis linear = scaleAxis(0, 4000, 8);
  const Axis log = logAxis(100, 10000, 8);
  struct Case {
    const Axis* axis;
    double value, fraction;
  };
  // On the logarithmic axis 1000 is one decade of two, hence 0.5. Values outside either axis are
  // held to 0 or 1, and 0, negative values and NaN, which have no place on a logarithmic scale, go
  // to the low end.
  for (const Case& c : {Case{&linear, 0, 0}, Case{&linear, 1000, 0.25}, Case{&linear, 4000, 1}, Case{&linear, -5, 0},
                        Case{&linear, 9000, 1}, Case{&log, 1000, 0.5}, Case{&log, 100, 0}, Case{&log, 10000, 1},
                        Case{&log, 0, 0}, Case{&log, -3, 0}, Case{&log, 1e30, 1},
                        Case{&log, std::numeric_limits<double>::quiet_NaN(), 0}}) {
    EXPECT_DOUBLE_EQ(axisFraction(*c.axis, c.value), c.fraction) << c.value;
  }
}

TEST(ThinSeries, KeepsEveryPointWhileEachColumnHoldsOne) {
  // Ten points one apart fit within 16 columns, so nothing has to be merged and both marks and
  // line give back all ten.
  ThinSeries series(16, 1);
  for (int x = 1; x <= 10; ++x) series.add(x, 100.0 / x);
  const std::vector<Point> marks = series.marks();
  ASSERT_EQ(marks.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(marks[k].x, k + 1);
    EXPECT_DOUBLE_EQ(marks[k].y, 100.0 / (k + 1));
  }
  EXPECT_EQ(series.line().size(), 10u);
}

TEST(ThinSeries, AMillionPointsKeepTheirColumnsLowestAndHighestInBoundedMemory) {
  ThinSeries series(64, 1);
  double lowest = 1e9, highest = -1e9;
  for (int x = 0; x < 1000000; ++x) {
    // The single point raised by 5000 stands far above the wave's 1000. Thinning that took every
    // nth point or averaged a column would lose it.
    const double y = std::sin(x * 0.001) * 1000 + (x == 777777 ? 5000 : 0);
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    series.add(x, y);
  }
  EXPECT_EQ(series.count(), 1000000);
  const std::vector<Point> line = series.line();
  // 64 columns allow at most 256 points for the line and 128 for the marks, however many points
  // were added.
  EXPECT_LE(line.size(), 4u * 64);
  EXPECT_LE(series.marks().size(), 2u * 64);
  double seenLow = 1e9, seenHigh = -1e9;
  for (const Point& p : line) {
    seenLow = std::min(seenLow, p.y);
    seenHigh = std::max(seenHigh, p.y);
  }
  // Compared exactly, since the kept points must be original ones and not means or rounded values.
  EXPECT_EQ(seenLow, lowest);
  EXPECT_EQ(seenHigh, highest);
  EXPECT_EQ(line.front().x, 0);
  EXPECT_EQ(line.back().x, 999999);
  for (std::size_t k = 1; k < line.size(); ++k) EXPECT_LE(line[k - 1].x, line[k].x);
}

TEST(ThinSeries, LeavesOutPointsThatAreNotFinite) {
  ThinSeries series(8, 1);
  series.add(1, std::numeric_limits<double>::infinity());
  series.add(std::numeric_limits<double>::quiet_NaN(), 1);
  series.add(2, 5);
  EXPECT_EQ(series.count(), 1);
  EXPECT_EQ(series.marks().size(), 1u);
  series.add(1e300, 1);  // a span far beyond the columns ends in the last one
  EXPECT_EQ(series.count(), 2);
  // With negative x alone, a last x that started from 0 would wrongly stay at 0.
  ThinSeries below(8, 1);
  below.add(-5, 1);
  below.add(-3, 2);
  EXPECT_EQ(below.firstX(), -5);
  EXPECT_EQ(below.lastX(), -3);
}

TEST(WholeFigure, RoundsAndSeparatesThousands) {
  EXPECT_EQ(wholeFigure(6484326.7), "6,484,327");
  // A small negative value rounds to a plain 0 without a minus sign.
  EXPECT_EQ(wholeFigure(-0.2), "0");
  EXPECT_EQ(wholeFigure(1e30), "1.00E+30");
  EXPECT_EQ(wholeFigure(std::numeric_limits<double>::infinity()), "-");
}

}  // namespace
}  // namespace platform
