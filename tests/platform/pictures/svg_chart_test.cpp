/*
 * Checks the text svgChart produces by searching it for exact fragments, and svgPosition by
 * comparing coordinates. The chart tests start from sample(), which pairs a linear x axis with a
 * logarithmic y axis, and change the parts they need before rendering. The last two tests cover
 * string helpers that need no chart.
 */
#include "platform/pictures/svg_chart.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/pictures/picture_files.h"

namespace platform {
namespace {

// The title holds &, < and > so that escaping shows in the output; the dashed series gives the
// stroke-dasharray and the other one the circles that tests look for.
Chart sample() {
  Chart chart;
  chart.title = "Acme & Sons <well>";
  chart.subTitle = "Texas";
  chart.xTitle = "X axis";
  chart.yTitle = "Y axis";
  chart.x = scaleAxis(0, 100, 8);
  chart.y = logAxis(1, 1000, 8);
  chart.series.push_back({"line", Mark::None, Stroke::Dashed, 4, U'-', {{0, 1}, {50, 10}, {100, 1000}}});
  chart.series.push_back({"points", Mark::Circle, Stroke::None, -1, U'*', {{0, 1}, {100, 1000}}});
  chart.notes = {"r\u00b2 = 0.9999"};
  return chart;
}

TEST(SvgChart, AxisEndsCarryTheirValuesAndPointsLandBetweenThem) {
  const Chart chart = sample();
  const std::string svg = svgChart(chart);
  EXPECT_NE(svg.find("<line id=\"x-axis\" x1=\"100.00\" y1=\"460.00\" x2=\"750.00\" y2=\"460.00\""), std::string::npos);
  EXPECT_NE(svg.find("chart:low=\"1\" chart:high=\"1000\" chart:log=\"1\""), std::string::npos) << svg;
  // Halfway up a logarithmic axis lies the geometric mean of its ends: the square root of 1 * 1000
  // is about 31.6227766.
  const Point low = svgPosition(chart, {0, 1}), high = svgPosition(chart, {100, 1000}), mid = svgPosition(chart, {50, 31.6227766});
  EXPECT_DOUBLE_EQ(low.x, kSvgPlotLeft);
  EXPECT_DOUBLE_EQ(low.y, kSvgPlotBottom);
  EXPECT_DOUBLE_EQ(high.x, kSvgPlotRight);
  EXPECT_DOUBLE_EQ(high.y, kSvgPlotTop);
  EXPECT_NEAR(mid.y, (kSvgPlotTop + kSvgPlotBottom) / 2, 1e-6);
  EXPECT_NE(svg.find("<circle cx=\"750.00\" cy=\"110.00\" r=\"4\""), std::string::npos);
}

TEST(SvgChart, IsSelfContainedWithItsTextsEscapedAsText) {
  const std::string svg = svgChart(sample());
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
  EXPECT_NE(svg.find("version=\"1.1\" width=\"260mm\" height=\"180mm\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Acme &amp; Sons &lt;well&gt; - Texas</title>"), std::string::npos);
  EXPECT_NE(svg.find(">r\u00b2 = 0.9999</text>"), std::string::npos);
  for (const char* absent : {"<script", "href", "@import", "<image", "url("}) EXPECT_EQ(svg.find(absent), std::string::npos) << absent;
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
}

TEST(SvgChart, NeverWritesANumberThatIsNotOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  Chart chart = sample();
  // The finite points matter too: 1e300 and 1e308 lie far outside the axes, and 0 has no
  // logarithm.
  chart.series[0].points = {{nan, 1}, {1, inf}, {-inf, 5}, {3, 1e300}, {1e308, 0}};
  chart.series[1].points = chart.series[0].points;
  chart.uprights = {{nan, "limit"}};
  chart.x = scaleAxis(nan, nan, 8);
  const std::string svg = svgChart(chart);
  // The search covers the whole document, so no title or label in the chart may contain these
  // letters.
  for (const char* absent : {"nan", "inf", "NaN", "Inf"}) EXPECT_EQ(svg.find(absent), std::string::npos) << absent;
}

TEST(SvgChart, AProblemIsSaidInPlaceOfThePlot) {
  Chart chart = sample();
  chart.problem = "No monthly production to draw.";
  const std::string svg = svgChart(chart);
  EXPECT_NE(svg.find(">No monthly production to draw.</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<polyline"), std::string::npos);
}

TEST(XmlText, LeavesOutWhatXmlCannotHold) {
  // The literal is split because \x01b would be read as one escape. Only the ESC byte goes; the
  // printable [31m after it stays.
  EXPECT_EQ(xmlText("a\x01" "b\x1b[31m\"&"), "ab[31m&quot;&amp;");
  EXPECT_EQ(xmlText("caf\xc3\xa9"), "caf\xc3\xa9");
}

TEST(SafeFileStem, MakesANameEverySystemTakes) {
  struct Case {
    const char* name;
    const char* stem;
  };
  // A reserved name counts up to its first dot, in either case and with blanks after it, so
  // CONSOLE and COM0 pass unchanged.
  for (const Case& c : {Case{"Smith #1", "Smith #1"}, Case{"a/b\\c", "a_b_c"}, Case{"<>:\"|?*", "_______"},
                        Case{"tab\there", "tab_here"}, Case{"ends. . ", "ends"}, Case{"", "well"}, Case{"..", "well"},
                        Case{"  ", "well"}, Case{"CON", "_CON"}, Case{"con.txt", "_con.txt"}, Case{"Lpt9", "_Lpt9"},
                        Case{"COM0", "COM0"}, Case{"CONSOLE", "CONSOLE"}, Case{"nul .x", "_nul .x"},
                        Case{"caf\xc3\xa9", "caf\xc3\xa9"}, Case{"bad\xff", "bad\xef\xbf\xbd"}}) {
    EXPECT_EQ(platform::safeFileStem(c.name), c.stem) << c.name;
  }
  // The limit is 80 bytes and never cuts a character: 79 letters and a two-byte one would make 81,
  // so that character is dropped whole.
  const std::string stem = platform::safeFileStem(std::string(200, 'x') + "\xc3\xa9");
  EXPECT_EQ(stem, std::string(80, 'x'));
  EXPECT_EQ(platform::safeFileStem(std::string(79, 'x') + "\xc3\xa9"), std::string(79, 'x'));
}

}  // namespace
}  // namespace platform
