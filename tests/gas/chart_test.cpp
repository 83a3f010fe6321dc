/*
 * Draws the chart of a gas well study on a scripted terminal and checks the bytes sent, the screen
 * left behind and the laid-out picture. Most tests start from one prepared study whose chart
 * series is already filled, since drawing reads that series and does not compute it. A watching
 * device notes when the graphics screen comes and goes, and the scripted keys show whether the
 * drawing waited for one. Other tests stop at the chart or its layout to check points, joins and
 * labels, and the last one runs a whole session from typed keys.
 */
#include "gas/chart.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "gas/chart_series.h"
#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using testing_support::ScriptedConsole;
using testing_support::typed;

// The first flag is set in both displays, because a display with no flag set draws nothing, as the
// first test shows. The other two flags separate a coloured braille chart from one in plain ASCII.
const platform::Display kColourBraille{true, true, true};
const platform::Display kPlainAscii{true, false, false};

// A screen device that also notes when the graphics screen is shown and left.
class GraphicsWatchingDevice : public testing_support::CapturedDevice {
 public:
  // Keeps the switches in order, so that {true, false} proves one entry followed by one exit, and
  // an empty list proves the graphics screen was not touched.
  void graphicsMode(bool shown) override { modes.push_back(shown); }
  std::vector<bool> modes;
};

struct ChartScreen {
  // Members are built in the order they are declared, so keys and device must stay above the
  // terminal that takes them, and the terminal above the console. The parameter hides the member
  // of the same name, hence this->keys.
  explicit ChartScreen(const std::string& keys) : keys(typed(keys)), terminal(this->keys, device), console(terminal) {}
  testing_support::ScriptedKeys keys;
  GraphicsWatchingDevice device;
  platform::Terminal terminal;
  Console console;
};

// The worked pass with its series: three points, three rows, abandonment.
GasWellStudy chartedStudy() {
  // A step of 500 and an abandonment pressure of 114.65 psia, which is 100 psig plus a base of
  // 14.65.
  GasWellStudy study = gas_testing::threePointStudy(500, 114.65);
  study.header.operatorName = "ACME GAS";
  study.header.wellName = "SMITH 1";
  // The two calls fill study.chart; the point tests below count on 3 + 3 + 1 = 7 entries from
  // them.
  chartMeasuredPoints(study);
  chartProjection(study);
  return study;
}

TEST(TarvoChart, ADisplayWithoutGraphicsIsPassedOverWithoutAKeyWait) {
  ChartScreen screen("");
  screen.console.write("question");
  // The script holds no key, so a wait here would find nothing to read.
  drawPzChart(screen.console, chartedStudy(), platform::Display{});
  screen.terminal.flush();
  // ESC [?1049h is the xterm sequence that switches to the alternate screen, and the same with a
  // final l switches back.
  EXPECT_EQ(screen.device.bytes.find("\x1b[?1049h"), std::string::npos);
  EXPECT_TRUE(screen.device.modes.empty());
  EXPECT_EQ(screen.terminal.screen().rowText(0), "question");
}

TEST(TarvoChart, DrawnOnTheGraphicsScreenUntilAKeyThenTheTextScreenComesBack) {
  ChartScreen screen("k");
  screen.console.moveCursor(10, 0);
  screen.console.printCentred("Do you want a graph (y/n) ?");
  // Taken before the chart is drawn, for the comparison after the key.
  const std::string before = screen.terminal.screen().text();
  drawPzChart(screen.console, chartedStudy(), kColourBraille);
  EXPECT_EQ(screen.keys.remaining(), 0u) << "waits for a key";
  // The parentheses round the vector are needed: without them the macro would split its arguments
  // at the comma inside the braces.
  EXPECT_EQ((std::vector<bool>{true, false}), screen.device.modes);
  const std::string& bytes = screen.device.bytes;
  // The colour code is part of the title's search text, so the name is found just where it
  // directly follows the switch to yellow.
  const std::size_t shown = bytes.find("\x1b[?1049h"), title = bytes.find("\x1b[33mACME GAS"),
                    left = bytes.find("\x1b[?1049l");
  ASSERT_NE(shown, std::string::npos);
  ASSERT_NE(title, std::string::npos) << "the main title in dark yellow";
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(shown, title);
  EXPECT_LT(title, left);
  EXPECT_NE(bytes.find("\x1b[33mSMITH 1"), std::string::npos);
  EXPECT_NE(bytes.find("Cumulative mcf produced"), std::string::npos);
  EXPECT_NE(bytes.find("P/Z"), std::string::npos);
  // Braille cells, U+2800 to U+28FF: E2 A0 80 to E2 A3 BF in UTF-8.
  bool braille = false;
  // Each lead covers 64 characters, so four of them cover the 256 braille cells: E2 A0 80 is
  // U+2800 and E2 A1 80 is U+2840.
  for (const char* lead : {"\xe2\xa0", "\xe2\xa1", "\xe2\xa2", "\xe2\xa3"}) braille |= bytes.find(lead) != std::string::npos;
  EXPECT_TRUE(braille) << "braille dots";
  // The prefix ends just before the colour reset and the switch back, so it holds the chart
  // without anything sent on leaving.
  EXPECT_TRUE(screen.device.sentEndingWith(bytes.substr(0, bytes.find("\x1b[0m\x1b[?1049l")))) << "drawn before the key";
  // The text screen is as it was, and drawn again after the chart.
  EXPECT_EQ(screen.terminal.screen().text(), before);
  // The search starts at the switch back, so the question printed before the chart cannot satisfy
  // it.
  EXPECT_NE(bytes.find("Do you want a graph (y/n) ?", left), std::string::npos);
  EXPECT_FALSE(screen.terminal.inGraphics());
}

TEST(TarvoChart, NoColourAndNoBrailleWhereTheDisplayHasNeither) {
  ChartScreen screen("k");
  drawPzChart(screen.console, chartedStudy(), kPlainAscii);
  const std::string& bytes = screen.device.bytes;
  // Codes 30 to 37 are the eight standard foreground colours; other escape sequences may still be
  // sent.
  EXPECT_FALSE(std::regex_search(bytes, std::regex("\x1b\\[3[0-7]m"))) << "no colour";
  // The bytes are read as unsigned because a signed char of 0x80 or more is negative and would
  // pass as less than 0x80.
  for (unsigned char c : bytes) EXPECT_LT(c, 0x80) << "ASCII only";
  EXPECT_NE(bytes.find("ACME GAS"), std::string::npos);
}

TEST(TarvoChart, TheSevenPointsOfThePassAreDrawnJoinedInOrder) {
  const GasWellStudy study = chartedStudy();
  // Stops the test on another count, since the spans and loops below use a fixed 7.
  ASSERT_EQ(study.chart.count, 7);
  // The spans look into the study's own arrays, so the study must be a named object that outlives
  // them.
  const std::span<const float> x = std::span(study.chart.cumulative).first(7), y = std::span(study.chart.pz).first(7);
  const platform::Result<platform::Chart> chart = pzScreenChart(study);
  ASSERT_TRUE(chart) << chart.reason();
  const platform::Result<platform::DrawnChart> laid = platform::layChart(*chart, kPlainAscii, 80, 25);
  ASSERT_TRUE(laid);
  const platform::DrawnChart& drawn = *laid;
  const platform::PlotArea& area = drawn.area;
  // Adds a dot position straight to the area's corner, which fits the plain ASCII layout, where
  // one dot is one character cell.
  auto cell = [&](int dotRow, int dotColumn) {
    return drawn.picture.at(area.top + dotRow, area.left + dotColumn).character;
  };
  for (int k = 0; k < 7; ++k) EXPECT_EQ(cell(area.dotRow(y[k]), area.dotColumn(x[k])), U'*') << "point " << k;
  // Each pair in series order is joined: the line passes half way between
  // them, give or take a dot of rounding.
  for (int k = 1; k < 7; ++k) {
    // The scales are straight, so the middle of two values falls on the middle of the line between
    // their dots. Dividing by 2.0 makes the division a double one.
    const int row = area.dotRow((y[k - 1] + y[k]) / 2.0), column = area.dotColumn((x[k - 1] + x[k]) / 2.0);
    bool joined = false;
    // Looks at the nine cells round the middle, as rounding can move the line one cell either way.
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) joined |= cell(row + dr, column + dc) != U' ';
    EXPECT_TRUE(joined) << "between points " << k - 1 << " and " << k;
  }
}

TEST(TarvoChart, ASeriesThatCannotBeDrawnSaysSoOnTheTextScreen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    // A lambda converts to a plain function pointer only if it captures nothing, so the two
    // special values are handed over as arguments.
    void (*spoil)(ChartSeries&, float, float);
  };
  // The spoiled entries are 0, 3 and 6, the first, middle and last of the seven, so a check of one
  // end alone would not pass.
  const Case cases[] = {
      {"no point", [](ChartSeries& chart, float, float) { chart.count = 0; }},
      {"a count below zero", [](ChartSeries& chart, float, float) { chart.count = -1; }},
      {"a cumulative that is not a number", [](ChartSeries& chart, float nan, float) { chart.cumulative[3] = nan; }},
      {"an infinite P/Z", [](ChartSeries& chart, float, float infinity) { chart.pz[6] = infinity; }},
      {"a P/Z below minus infinity", [](ChartSeries& chart, float, float infinity) { chart.pz[0] = -infinity; }},
  };
  for (const Case& c : cases) {
    // A fresh study for each case keeps one case's damage out of the next.
    GasWellStudy study = chartedStudy();
    c.spoil(study.chart, nan, infinity);
    EXPECT_FALSE(pzScreenChart(study)) << c.what;
    ChartScreen screen("k");
    screen.console.moveCursor(10, 0);
    screen.console.printCentred("Do you want a graph (y/n) ?");
    drawPzChart(screen.console, study, kColourBraille);
    // The message stands two rows below the question at row 10, on the text screen.
    EXPECT_EQ(screen.terminal.screen().rowText(12), "Error:  can't draw chart") << c.what;
    EXPECT_EQ(screen.keys.remaining(), 0u) << "left there until a key";
    EXPECT_EQ((std::vector<bool>{true, false}), screen.device.modes) << "the graphics screen is left first";
  }
}

// The screen's chart: the readings charted, joined and marked in the
// series' own colour under the operator's and the well's names, no key.
TEST(TarvoChart, TheScreensChartIsTheSeriesUnderTheNamesWithoutAKey) {
  const platform::Result<platform::Chart> chart = pzScreenChart(chartedStudy());
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->title, "ACME GAS");
  EXPECT_EQ(chart->subTitle, "SMITH 1");
  EXPECT_FALSE(chart->keyShown);
  // The line and the marks are separate series: the first carries the stroke, the second the
  // circles.
  ASSERT_EQ(chart->series.size(), 2u);
  EXPECT_EQ(chart->series[0].stroke, platform::Stroke::Solid);
  EXPECT_EQ(chart->series[1].mark, platform::Mark::Circle);
  EXPECT_EQ(chart->series[0].points.size(), 7u);
  const platform::Result<platform::DrawnChart> laid = platform::layChart(*chart, kColourBraille, 80, 25);
  ASSERT_TRUE(laid);
  EXPECT_EQ(laid->picture.rowText(2), "") << "no key";
  EXPECT_EQ(laid->picture.rowText(3), "P/Z");
  EXPECT_EQ(laid->picture.at(0, 0).colour, 6);
}

TEST(TarvoChart, YesAtTheGraphQuestionDrawsThePassAndGoesOnToThePrintOut) {
  // After the three readings come the step and the abandonment pressure. Then k leaves the P/Z
  // table, k leaves the projection, y asks for the graph and the last k leaves it.
  const std::string keys = gas_testing::kPastStartScreens + gas_testing::kHeader + "1" + "5000\n200\n14.65\n3\n" +
                           "3000\n60\n0\n0.7\n" + "2500\n60\n1000000\n0.7\n" + "2000\n60\n2500000\n0.7\n" + "500\n100\n" +
                           "kky" + "k";
  ScriptedConsole console{typed(keys)};
  testing_support::RecordingPrinter printer;
  gas_testing::runSession(console, printer, kColourBraille);
  EXPECT_NE(console.device.bytes.find("\x1b[33mACME GAS"), std::string::npos);
  EXPECT_EQ(console.row(10), std::string(23, ' ') + "Do you want a print out (y/n) ?") << console.screen();
  // A second pass with a new decrement draws that pass.
  ScriptedConsole twice{typed(keys + "n" + "700\n200\n" + "kky" + "k")};
  gas_testing::runSession(twice, printer, kColourBraille);
  // The last switch to graphics must differ from the first, which proves a second chart; the title
  // is then looked for from there on.
  const std::size_t second = twice.device.bytes.rfind("\x1b[?1049h");
  ASSERT_NE(second, twice.device.bytes.find("\x1b[?1049h"));
  EXPECT_NE(twice.device.bytes.find("\x1b[33mACME GAS", second), std::string::npos);
}

}  // namespace
}  // namespace tarvo
