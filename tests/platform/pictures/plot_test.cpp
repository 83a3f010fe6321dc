/*
 * Checks how a chart becomes a grid of character cells: the choice of screen mode, the scaling of
 * axes, and where titles, key, labels, lines and marks land. Most drawing tests go through laid,
 * which scales both axes to the points and calls layChart for 80 x 25; the log chart at the end
 * calls layChart directly. The DrawnChart that comes back holds the picture, read with rowText and
 * at, and the plot area, which converts values to dots. Titles sit on rows 0 and 1, the key on row
 * 2, the y title on row 3, and the x title on row 24.
 */
#include "platform/pictures/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Two displays with graphics. The first draws Braille dots, 2 x 4 to a cell, and has colours; the
// second uses plain characters, one dot to a cell, and no colours.
const Display kBraille{true, true, true};
const Display kAscii{true, false, false};

// A chart without a key, as TARVO's screen shows one.
Chart titled() {
  Chart chart;
  chart.title = "MAIN";
  chart.subTitle = "SUB";
  chart.titleColour = 6;
  chart.keyShown = false;
  chart.xTitle = "X TITLE";
  chart.yTitle = "Y TITLE";
  return chart;
}

// A scatter chart on 80 x 25: the points joined in their order and marked,
// the axes scaled to them.
DrawnChart laid(const std::vector<float>& x, const std::vector<float>& y, const Display& display = kAscii,
                Chart chart = titled()) {
  // The same points go in twice, as a line without marks and as marks without a line. Their
  // different characters let a test tell a point from the line that joins the points.
  Series line{"", Mark::None, Stroke::Solid, 3, U'.', {}};
  for (std::size_t k = 0; k < x.size(); ++k) line.points.push_back({x[k], y[k]});
  // Both vectors must hold at least one value, since the iterators are dereferenced just below.
  const auto [xLow, xHigh] = std::minmax_element(x.begin(), x.end());
  const auto [yLow, yHigh] = std::minmax_element(y.begin(), y.end());
  chart.x = scaleAxis(*xLow, *xHigh, 8);
  chart.y = scaleAxis(*yLow, *yHigh, 8);
  Series marks{"", Mark::Circle, Stroke::None, 3, U'*', line.points};
  chart.series = {line, marks};
  const platform::Result<DrawnChart> drawn = layChart(chart, display, 80, 25);
  EXPECT_TRUE(drawn) << drawn.reason();
  // A refusal has already failed the expectation above; the empty chart avoids dereferencing a
  // result that holds none.
  return drawn ? *drawn : DrawnChart{};
}

std::string pictureText(const Picture& picture) {
  std::string text;
  for (int r = 0; r < picture.rows; ++r) text += picture.rowText(r) + "\n";
  return text;
}

// The cell of the plot area that holds a dot.
const Cell& cellOfDot(const DrawnChart& drawn, int dotColumn, int dotRow) {
  // Integer division finds the cell: with four dots to a row, dot row 5 is in the second row of
  // cells. The reference points into the drawn chart, which must outlive it.
  const PlotArea& area = drawn.area;
  return drawn.picture.at(area.top + dotRow / area.dotsPerRow, area.left + dotColumn / area.dotsPerColumn);
}

// Whether a line passes the dot or one next to it (a straight line's dots
// round to either side of the exact value).
bool lineNear(const DrawnChart& drawn, int dotColumn, int dotRow) {
  // Callers should pick a dot at least one away from the area's edges, or cells outside the plot
  // are looked at. A mark counts as well as a line, since the test is for a cell that is not
  // blank.
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (cellOfDot(drawn, dotColumn + dc, dotRow + dr).character != U' ') return true;
  return false;
}

int firstAcceptedMode(const Display& display) {
  // The loop has no lower bound of its own. It ends because the text mode is accepted even by a
  // display without graphics.
  int mode = kHighestMode;
  while (!modeShown(display, mode)) --mode;
  return mode;
}

TEST(Plot, FirstModeAcceptedFromEighteenDown) {
  EXPECT_EQ(firstAcceptedMode(kBraille), 18) << "no other mode tried";
  EXPECT_EQ(firstAcceptedMode(Display{}), kTextMode) << "no graphics: only the text mode";
  // These four are refused even with graphics, while the modes on both sides of them are accepted.
  for (int mode = 9; mode <= 12; ++mode) EXPECT_FALSE(modeShown(kBraille, mode)) << mode;
  for (int mode : {13, 14, 15, 16, 17, 8}) {
    EXPECT_TRUE(modeShown(kBraille, mode)) << mode;
    EXPECT_FALSE(modeShown(Display{}, mode)) << mode;
  }
}

TEST(Plot, AxesScaleToRoundTicksAroundTheData) {
  struct Case {
    double smallest, largest;
    double low, high, step, divisor;
  };
  // Eight ticks make seven intervals: 402 to 3504 is 3102, or 443 an interval, taken up to 500,
  // and the ends then move out to multiples of it. 0 to 4,000 by 500 has nine round values, so the
  // 8 sizes the step and does not cap the count. The first case ends above 10,000, so its labels
  // are divided by 1000.
  const Case cases[] = {
      {0, 5770700, 0, 6000000, 1000000, 1000},
      {114.65, 3000, 0, 3000, 500, 1},
      {402, 3504, 0, 4000, 500, 1},
      {0.2, 0.9, 0.2, 0.9, 0.1, 1},
      {-50, 50, -60, 60, 20, 1},
  };
  for (const Case& c : cases) {
    const Axis axis = scaleAxis(c.smallest, c.largest, 8);
    EXPECT_DOUBLE_EQ(axis.low, c.low) << c.smallest << " to " << c.largest;
    EXPECT_DOUBLE_EQ(axis.high, c.high) << c.smallest << " to " << c.largest;
    EXPECT_DOUBLE_EQ(axis.step, c.step) << c.smallest << " to " << c.largest;
    EXPECT_EQ(axis.labelDivisor, c.divisor) << c.smallest << " to " << c.largest;
  }
}

TEST(Plot, TheTickStepIsTheNextRoundStepAtOrAboveTheRoughOne) {
  // Eight ticks split the range into seven rough steps, each taken up to
  // 1, 2, 5 or 10 times its power of ten; a rough step on a round one keeps it.
  struct Case {
    double largest;  // from 0
    double step;
  };
  // Values come in pairs that sit on a round step and just past it. The fourth pair reaches 10
  // from two sides: 9.99 is taken up to 10 times 1, while 10 is already 1 times 10.
  const Case cases[] = {
      {7, 1},        {7.07, 2},       // rough 1 and 1.01
      {14, 2},       {14.07, 5},      // rough 2 and 2.01
      {35, 5},       {35.07, 10},     // rough 5 and 5.01
      {69.93, 10},   {70, 10},        // rough 9.99 and 10
      {1400, 200},   {1400.7, 500},   // rough 200 and 200.1
      {3500000, 500000}, {3500007, 1000000},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(scaleAxis(0, c.largest, 8).step, c.step) << "0 to " << c.largest;
  }
}

TEST(Plot, LabelsGoToThousandsFromAnAxisEndOfTenThousand) {
  struct Case {
    double smallest, largest;
    double end;  // the axis end farthest from 0
    double divisor;
  };
  // The spans of 7 give a step of 1, so the axis ends on the very values given and the limit is
  // met exactly. The negative cases show that distance from 0 decides, not the sign.
  const Case cases[] = {
      {9992, 9999, 9999, 1},       {9993, 10000, 10000, 1000},
      {-9999, -9992, -9999, 1},    {-10000, -9993, -10000, 1000},
      {0, 7000, 7000, 1},          {0, 10000, 10000, 1000},
  };
  for (const Case& c : cases) {
    const Axis axis = scaleAxis(c.smallest, c.largest, 8);
    const std::string what = std::to_string(c.smallest) + " to " + std::to_string(c.largest);
    // Picks the end with the larger magnitude but keeps its sign, so that -10,000 is compared as
    // such.
    EXPECT_DOUBLE_EQ(std::fabs(axis.low) > std::fabs(axis.high) ? axis.low : axis.high, c.end) << what;
    EXPECT_EQ(axis.labelDivisor, c.divisor) << what;
  }
  // The axis title says so.
  const DrawnChart thousands = laid({0, 10000}, {9993, 10000});
  EXPECT_EQ(thousands.picture.rowText(3), "Y TITLE (thousands)");
  EXPECT_NE(thousands.picture.rowText(24).find("X TITLE (thousands)"), std::string::npos);
  const DrawnChart plain = laid({0, 7000}, {9992, 9999});
  EXPECT_EQ(plain.picture.rowText(3), "Y TITLE");
  EXPECT_EQ(plain.picture.rowText(24).find("(thousands)"), std::string::npos);
}

TEST(Plot, EqualValuesGetARangeAroundThem) {
  // 0 cannot be widened by a share of itself, 1e-40 is below the normal range of a float, and 3e38
  // is so near the largest float that a rounded end may lie beyond it.
  for (const double value : {0.0, 2500.0, -7.0, 1e-40, 3e38}) {
    const Axis axis = scaleAxis(value, value, 8);
    EXPECT_LT(axis.low, axis.high) << value;
    EXPECT_LE(axis.low, value) << value;
    EXPECT_GE(axis.high, value) << value;
    EXPECT_TRUE(std::isfinite(axis.step) && axis.step > 0) << value;
  }
}

TEST(Plot, TickLabelsAreRoundAndReadable) {
  const Axis psia = scaleAxis(114.65, 3000, 6);
  EXPECT_EQ(tickLabel(psia, 0), "0");
  EXPECT_EQ(tickLabel(psia, 2500), "2,500");
  const Axis mcf = scaleAxis(0, 5770700, 6);
  EXPECT_EQ(tickLabel(mcf, 4000000), "4,000");  // thousands of mcf
  const Axis fine = scaleAxis(0.2, 0.9, 6);
  EXPECT_EQ(tickLabel(fine, 0.5), "0.5");
  // Negative zero must not show its sign.
  EXPECT_EQ(tickLabel(fine, -0.0), "0.0");
  const Axis huge = scaleAxis(0, 3e38, 6);
  // The divisor of 1000 applies before the label is formed, so 3e38 reads as 3e+35.
  EXPECT_EQ(tickLabel(huge, 3e38), "3e+35");
}

TEST(Plot, KnownSeriesLandsOnItsDots) {
  // x from 0 to 10 and y from 0 to 100 scale to exactly those ranges.
  const DrawnChart drawn = laid({0, 10, 5}, {0, 100, 50}, kBraille);
  const PlotArea& area = drawn.area;
  EXPECT_EQ(area.x.low, 0);
  EXPECT_EQ(area.x.high, 10);
  EXPECT_EQ(area.y.high, 100);
  EXPECT_EQ(area.dotColumn(0), 0);
  EXPECT_EQ(area.dotColumn(10), area.dotsWide() - 1);
  // Dot rows count downward from the top, so the highest y is row 0.
  EXPECT_EQ(area.dotRow(100), 0);
  EXPECT_EQ(area.dotRow(0), area.dotsHigh() - 1);
  // Half way falls between two dots when the width is even, and rounds up: of 140 dots the last is
  // 139, and 69.5 becomes 70.
  EXPECT_EQ(area.dotColumn(5), (area.dotsWide() - 1 + 1) / 2);
  // Braille: the top-right dot of the area is the last cell's upper right dot.
  const Cell& topRight = cellOfDot(drawn, area.dotsWide() - 1, 0);
  EXPECT_TRUE(topRight.character >= U'\u2800' && topRight.character <= U'\u28ff');
  // In the Unicode Braille block the low eight bits say which dots are raised; 0x08 is the top one
  // of the right column.
  EXPECT_TRUE((topRight.character - 0x2800) & 0x08) << std::hex << static_cast<unsigned>(topRight.character);
  // 160 x 100 dots on the whole 80 x 25 screen: two across and four down a cell.
  EXPECT_EQ(area.dotsPerColumn, 2);
  EXPECT_EQ(area.dotsPerRow, 4);
}

TEST(Plot, PointsAreJoinedInSeriesOrder) {
  // (0, 0) to (10, 10) to (0, 10): a diagonal and the top edge, but no
  // line up the left edge from (0, 0) to (0, 10).
  const DrawnChart drawn = laid({0, 10, 0}, {0, 10, 10});
  const PlotArea& area = drawn.area;
  for (int c = 0; c < area.dotsWide(); ++c) EXPECT_NE(cellOfDot(drawn, c, 0).character, U' ') << "top, column " << c;
  // The two corners are left out because the line's own points lie there.
  for (int r = 1; r < area.dotsHigh() - 1; ++r) EXPECT_EQ(cellOfDot(drawn, 0, r).character, U' ') << "left, row " << r;
  // The diagonal passes the middle.
  EXPECT_TRUE(lineNear(drawn, area.dotColumn(5), area.dotRow(5))) << pictureText(drawn.picture);
  // At x = 2 the diagonal is at y = 2, so the surroundings of (2, 8) must be blank.
  EXPECT_FALSE(lineNear(drawn, area.dotColumn(2), area.dotRow(8))) << pictureText(drawn.picture);
  EXPECT_EQ(cellOfDot(drawn, 0, area.dotsHigh() - 1).character, U'*') << "a point";
}

TEST(Plot, SinglePointOrEqualValuesAreDrawnInTheMiddle) {
  // A single point, an upright line and repeated zeros: in each case x has no spread of its own,
  // so its axis is a range made around the value.
  for (const auto& [x, y] : {std::pair<std::vector<float>, std::vector<float>>{{5}, {5}},
                            {{7, 7, 7}, {100, 200, 300}}, {{0, 0}, {0, 0}}}) {
    const DrawnChart drawn = laid(x, y);
    const int column = drawn.area.dotColumn(x[0]);
    // One dot of slack, since the exact middle may fall between two dots.
    EXPECT_NEAR(column, drawn.area.dotsWide() / 2, 1);
    EXPECT_EQ(cellOfDot(drawn, column, drawn.area.dotRow(y[0])).character, U'*') << pictureText(drawn.picture);
  }
}

TEST(Plot, ASurfaceSmallerThanTheScreenIsRefused) {
  Chart chart = titled();
  chart.series.push_back({"", Mark::Circle, Stroke::Solid, 3, U'*', {{1, 1}, {2, 2}}});
  EXPECT_FALSE(layChart(chart, kAscii, 79, 25)) << "narrower than 80";
  EXPECT_FALSE(layChart(chart, kAscii, 80, 24)) << "lower than 25";
  EXPECT_TRUE(layChart(chart, kAscii, 80, 25));
}

TEST(Plot, AChartWithoutAKeyLeavesItsRowBlank) {
  Chart chart = titled();
  chart.series.push_back({"points", Mark::Circle, Stroke::Solid, 3, U'*', {{1, 1}, {2, 2}}});
  chart.uprights.push_back({1.5, "limit"});
  // The same chart is laid twice with just keyShown changed, so the blank row cannot come from a
  // chart that has nothing to name.
  EXPECT_EQ(layChart(chart, kAscii, 80, 25)->picture.rowText(2), "");
  chart.keyShown = true;
  EXPECT_EQ(layChart(chart, kAscii, 80, 25)->picture.rowText(2), "* points   | limit");
}

TEST(Plot, TitlesTopLeftAndAxisTitles) {
  // Here x passes 10,000 and y does not, so the x title gains "(thousands)" and the y title stays
  // bare.
  const DrawnChart drawn = laid({0, 5770700}, {3000, 114.65f}, kBraille);
  const Picture& picture = drawn.picture;
  EXPECT_EQ(picture.rowText(0), "MAIN");
  EXPECT_EQ(picture.at(0, 0).colour, 6);
  EXPECT_EQ(picture.rowText(1), "SUB");
  EXPECT_EQ(picture.at(1, 0).colour, 6);
  EXPECT_EQ(picture.rowText(3), "Y TITLE");
  EXPECT_NE(picture.rowText(24).find("X TITLE (thousands)"), std::string::npos) << pictureText(picture);
  EXPECT_NE(picture.rowText(23).find("6,000"), std::string::npos) << pictureText(picture);
  // Without colours the titles take the terminal's own.
  EXPECT_EQ(laid({0, 1}, {0, 1}, kAscii).picture.at(0, 0).colour, platform::kNoColour);
}

TEST(Plot, TitlesCountCharactersAndAreCutAtTheEdge) {
  Chart chart = titled();
  chart.title = "P\u00e9rez Hermanos";
  chart.subTitle = std::string(90, 'W');
  const DrawnChart drawn = laid({0, 1}, {0, 1}, kAscii, chart);
  EXPECT_EQ(drawn.picture.rowText(0), "P\u00e9rez Hermanos");
  // The name has 14 characters but 15 bytes in UTF-8. Counted in bytes, the last letter would land
  // one column too far right, at 14.
  EXPECT_EQ(drawn.picture.at(0, 13).character, U's');
  EXPECT_EQ(drawn.picture.rowText(1), std::string(80, 'W'));
}

TEST(Plot, AWideCharacterOfATitleTakesTwoCellsAndIsNeverCutInHalf) {
  Chart chart = titled();
  chart.title = "\u65e5\u672c\u8a9e Gas";
  chart.subTitle = std::string(79, 'W') + "\u65e5";  // the wide one would need columns 80 and 81
  const DrawnChart drawn = laid({0, 1}, {0, 1}, kAscii, chart);
  EXPECT_EQ(drawn.picture.rowText(0), "\u65e5\u672c\u8a9e Gas");
  // Each wide character fills two columns, so the second starts at 2 and the third at 4; the space
  // is at 6 and the G at 7.
  EXPECT_EQ(drawn.picture.at(0, 2).character, U'\u672c');
  EXPECT_EQ(drawn.picture.at(0, 7).character, U'G');
  // One column is left after 79 letters, so the wide character is dropped whole and the last cell
  // stays blank.
  EXPECT_EQ(drawn.picture.rowText(1), std::string(79, 'W'));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A chart with a logarithmic y axis of two decades, 100 to 10,000, and a labelling function of its
// own for x. The last production value is 0, which has no logarithm, and it shares x = 10 with the
// end of the curve and the upright.
Chart decline() {
  Chart chart;
  chart.title = "ACME, W1";
  chart.subTitle = "Decline curves";
  chart.xTitle = "Month";
  chart.yTitle = "Bbls. a month";
  chart.x = scaleAxis(0, 10, 8);
  chart.y = logAxis(100, 10000, 8);
  chart.xLabel = [](double month) { return "M" + std::to_string(static_cast<int>(month)); };
  chart.series.push_back({"curve", Mark::None, Stroke::Solid, 4, U'=', {{0, 10000}, {10, 100}}});
  chart.series.push_back({"production", Mark::Circle, Stroke::None, 3, U'o', {{0, 10000}, {5, 1000}, {10, 0}}});
  chart.uprights.push_back({10, "economic limit"});
  chart.notes = {"Y=1000*X^-.4"};
  return chart;
}

TEST(LayChart, PutsTitlesKeyLogTicksMonthLabelsNotesAndMarksWhereTheyLand) {
  const platform::Result<DrawnChart> laidOut = layChart(decline(), kAscii, 80, 25);
  ASSERT_TRUE(laidOut);
  const DrawnChart& drawn = *laidOut;
  const Picture& p = drawn.picture;
  EXPECT_EQ(p.rowText(0), "ACME, W1");
  EXPECT_EQ(p.rowText(1), "Decline curves");
  EXPECT_EQ(p.rowText(2), "= curve   o production   | economic limit");
  EXPECT_EQ(p.rowText(3), "Bbls. a month");
  const PlotArea& area = drawn.area;
  // 10,000 on the top row of the plot, 1,000 half way, 100 on the axis floor.
  EXPECT_EQ(p.rowText(area.top).substr(0, 8), "10,000 +");
  EXPECT_EQ(p.rowText(area.top + area.dotRow(1000)).substr(0, 8), " 1,000 +");
  // 1000 is one decade of two and so half way up; on a linear axis it would be less than a tenth
  // of the way. Dot rows can be added to cell rows here because this display has one dot to a
  // cell.
  EXPECT_EQ(area.dotRow(1000), std::lround((area.rows - 1) / 2.0));
  EXPECT_EQ(p.rowText(area.top + area.rows - 1).substr(0, 7), "   100 ");
  // The labels of x stand two rows below the last row of the plot, with one row between.
  EXPECT_NE(p.rowText(area.top + area.rows + 1).find("M0"), std::string::npos);
  EXPECT_NE(p.rowText(area.top + area.rows + 1).find("M10"), std::string::npos);
  EXPECT_NE(p.rowText(area.top).find("Y=1000*X^-.4"), std::string::npos);
  // The marks, the zero on the floor among them.
  EXPECT_EQ(p.at(area.top + area.dotRow(1000), area.left + area.dotColumn(5)).character, U'o');
  // Curve, upright and mark meet in this cell, and the mark is the one that must show.
  EXPECT_EQ(p.at(area.top + area.rows - 1, area.left + area.dotColumn(10)).character, U'o');
}

TEST(LayChart, AProblemIsSaidInPlaceOfThePlotAndASmallSurfaceIsRefused) {
  Chart chart = decline();
  chart.problem = "No monthly production to draw.";
  const platform::Result<DrawnChart> drawn = layChart(chart, kBraille, 80, 25);
  ASSERT_TRUE(drawn);
  std::string all;
  for (int r = 0; r < 25; ++r) all += drawn->picture.rowText(r) + "\n";
  EXPECT_NE(all.find("No monthly production to draw."), std::string::npos);
  // The label of the y axis is absent, which shows that the axis was not drawn behind the message.
  EXPECT_EQ(all.find("10,000"), std::string::npos);
  // The chart without a problem is used here, so the refusal comes from the width alone.
  EXPECT_FALSE(layChart(decline(), kBraille, 79, 25));
}

}  // namespace
}  // namespace platform
