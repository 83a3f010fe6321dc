/*
 * Checks the decline charts twice over: built directly from records, then drawn or written while
 * the dialogue runs on typed keys. A ChartHistory gathers the months entered, and fitsChart plots
 * them with both fitted curves. A ChartPass is started with a curve and a stopping rule, takes one
 * monthRow per projected month and then goes to projectionChart with the same history. Months are
 * fed in counted from 1 but lie on the chart from 0, so month 9 is found at x = 8. The dialogue
 * tests compare terminal bytes and look for SVG files in a temporary folder.
 */
#include "oil/decline_chart.h"
#include "oil/entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pictures/svg_chart.h"
#include "tests/oil/dialogue_driver.h"

namespace belko {
namespace {

using belko_testing::kWellToMenu;

// The history of kWellToMenu: August 89, 1000, 800 and 640 barrels.
ChartHistory threeMonths() {
  // Month indexes count from 0, so 7 is August, while the months added count from 1.
  ChartHistory history;
  ProductionHistory calendar;
  calendar.monthIndex = 7;
  calendar.yearNumber = 89;
  history.start(calendar);
  history.add(1, 1000);
  history.add(2, 800);
  history.add(3, 640);
  return history;
}

// Finds a series by its exact name, or gives null when the chart has none. The pointer reaches
// into the chart's own vector, so the chart must outlive it and keep its series unchanged.
const platform::Series* named(const platform::Chart& chart, std::string_view name) {
  for (const platform::Series& series : chart.series)
    if (series.name == name) return &series;
  return nullptr;
}

TEST(ChartMonthLabel, CountsMonthsFromTheFirstFigureAsTheScreenNamesThem) {
  const ChartHistory history = threeMonths();
  struct Case {
    double month;
    const char* label;
  };
  // August is index 7, so month 5 makes 12, which is January a year on. Month 125 makes 132,
  // eleven years after 89, and the year 100 is shown as 0; month 137 gives 1 in the same way.
  // Month 1e9 is 83333333 years and 4 months on: December, with 83333422 cut to 22.
  for (const Case& c : {Case{0, "Aug 89"}, Case{4, "Dec 89"}, Case{5, "Jan 90"}, Case{137, "Jan 1"},
                        Case{125, "Jan 0"}, Case{1e9, "Dec 22"}}) {
    EXPECT_EQ(chartMonthLabel(history, c.month), c.label) << c.month;
  }
}

TEST(DeclineChart, AfterTheFitsShowsTheMonthsAsPointsAndBothCurvesOnALogRateAxis) {
  BelkoRecords records;
  records.economics.operatorName = "ACME";
  records.economics.wellName = "W1";
  records.fit.hyperbolicLnA = 6.9;  // about 1000 * X^-0.4
  records.fit.hyperbolicExponent = -0.4f;
  records.fit.exponentialLnA = 7.1f;
  records.fit.exponentialRate = -0.22f;
  const platform::Chart chart = fitsChart(records, threeMonths());
  EXPECT_EQ(chart.title, "ACME, W1");
  EXPECT_TRUE(chart.y.logarithmic);
  EXPECT_EQ(chart.yTitle, "Bbls. a month");
  const platform::Series* production = named(chart, "production");
  ASSERT_NE(production, nullptr);
  // The size is asserted, not just expected, because the next lines index the third point.
  ASSERT_EQ(production->points.size(), 3u);
  EXPECT_EQ(production->points[2].x, 2);
  EXPECT_EQ(production->points[2].y, 640);
  ASSERT_NE(named(chart, "hyperbolic"), nullptr);
  ASSERT_NE(named(chart, "exponential"), nullptr);
  EXPECT_NE(named(chart, "hyperbolic")->stroke, named(chart, "exponential")->stroke);
  EXPECT_EQ(chart.xTickLabel(0), "Aug 89");
  EXPECT_EQ(chart.x.step, 1);  // whole months only
}

TEST(DeclineChart, AProjectionShowsItsMonthsAZeroMonthOnTheFloorAndTheEconomicLimit) {
  BelkoRecords records;
  records.fit.hyperbolicLnA = 6.9f;
  records.fit.hyperbolicExponent = -0.4f;
  ChartPass pass;
  pass.start(DeclineCurve::Hyperbolic, StoppingRule::EconomicLimit);
  // Months 4 to 9 follow the three of the history. Barrels fall from 560 to 520 at month 8, then
  // month 9 has neither barrels nor dollars, which is the month the economic limit is marked at.
  for (float x = 4; x <= 9; ++x) {
    records.projection.curveX = x;
    records.projection.monthBarrels = x == 9 ? 0 : 600 - 10 * x;
    records.projection.monthDollars = x == 9 ? 0 : 100;
    pass.monthRow(records);
  }
  const platform::Chart chart = projectionChart(records, threeMonths(), pass);
  const platform::Series* months = named(chart, "hyperbolic projection");
  ASSERT_NE(months, nullptr);
  EXPECT_EQ(months->points.back().x, 8);
  EXPECT_EQ(months->points.back().y, 0);
  // Zero has no logarithm, so the point keeps its value of 0 in the series and only its drawn
  // position is held at the bottom of the plot.
  EXPECT_EQ(platform::svgPosition(chart, months->points.back()).y, platform::kSvgPlotBottom);
  ASSERT_EQ(chart.uprights.size(), 1u);
  EXPECT_EQ(chart.uprights[0].x, 8);
  EXPECT_EQ(chart.uprights[0].label, "economic limit");
  EXPECT_GE(chart.x.high, 8);
}

TEST(DeclineChart, ASingleMonthOrACurveWithoutValuesIsSaidAndNothingIsNotANumber) {
  BelkoRecords records;
  records.fit.hyperbolicLnA = std::numeric_limits<float>::quiet_NaN();
  records.fit.hyperbolicExponent = std::numeric_limits<float>::quiet_NaN();
  records.fit.exponentialLnA = 69;  // 1E+30
  ChartHistory history;
  history.start({});
  history.add(1, 1e30f);
  const platform::Chart chart = fitsChart(records, history);
  EXPECT_NE(std::find(chart.notes.begin(), chart.notes.end(), "The hyperbolic curve has no value to draw."),
            chart.notes.end());
  EXPECT_NE(std::find(chart.notes.begin(), chart.notes.end(), "A single month: the curves cannot be fitted to it."),
            chart.notes.end());
  // The whole SVG text is searched, so a NaN or infinity that reached any coordinate or label
  // would show up here.
  const std::string svg = platform::svgChart(chart);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_NE(svg.find("1E+30"), std::string::npos);

  // A history without a single month gives a chart that carries a problem text.
  EXPECT_FALSE(fitsChart(records, ChartHistory{}).problem.empty());
}

TEST(DeclineChart, AHundredThousandMonthsKeepOnlyWhatTheColumnsNeed) {
  BelkoRecords records;
  records.fit.hyperbolicLnA = 6.9f;
  records.fit.hyperbolicExponent = -0.4f;
  ChartPass pass;
  pass.start(DeclineCurve::Hyperbolic, StoppingRule::Count);
  // A float holds whole numbers exactly up to 16777216, so adding 1 reaches each of the 100000
  // months and the loop ends.
  for (float x = 4; x < 100004; ++x) {
    records.projection.curveX = x;
    records.projection.monthBarrels = 1000 / x;
    pass.monthRow(records);
  }
  const platform::Chart chart = projectionChart(records, threeMonths(), pass);
  // The 100000 months must shrink to at most 4096 points, and the picture below to less than
  // 1048576 bytes, however long the projection is.
  EXPECT_LE(named(chart, "hyperbolic projection")->points.size(), 4u * 1024);
  EXPECT_LT(platform::svgChart(chart).size(), 1u << 20);
  EXPECT_EQ(platform::svgChart(chart).find("thousands"), std::string::npos);  // months, labelled as months
}

// A month shut in is no point of the production (none at zero on the
// logarithmic axis), but the months after it keep their places and the
// curves reach the history's last month, shut in or not.
TEST(DeclineChart, AMonthShutInIsLeftOutAndTheHistoryStillReachesItsLastMonth) {
  // Five answers for a pointCount of 5: a month shut in uses up its answer and its place like any
  // other.
  testing_support::ScriptedConsole console{testing_support::typed("1000\n800\nshut in\n512\nshut in\n")};
  Console belko(console.terminal);
  BelkoRecords records;
  records.history.firstMonthText = "JAN";
  records.history.firstYear = 90;
  records.history.pointCount = 5;
  ChartHistory history;
  ASSERT_EQ(runDataPointPass(belko, records.history, records.fit, &history), DialogueState::CurveFitting);
  // The three producing months lie on this curve: X = 1 gives 1000, X = 2 gives 800 and X = 4
  // gives 512.
  records.fit.exponentialLnA = 7.1309f;  // 1250 * 0.8^X
  records.fit.exponentialRate = -0.22314f;
  records.fit.hyperbolicLnA = 6.945f;
  records.fit.hyperbolicExponent = -0.48289f;
  const platform::Chart chart = fitsChart(records, history);
  const platform::Series* production = named(chart, "production");
  ASSERT_NE(production, nullptr);
  // The third month is shut in, so x goes from 1 to 3 with no point at 2. The fifth, also shut in,
  // would be x = 4.
  std::vector<platform::Point> expected = {{0, 1000}, {1, 800}, {3, 512}};
  ASSERT_EQ(production->points.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(production->points[k].x, expected[k].x) << k;
    EXPECT_EQ(production->points[k].y, expected[k].y) << k;
  }
  EXPECT_EQ(named(chart, "exponential")->points.back().x, 4) << "the curve reaches May 90";
  EXPECT_GE(chart.x.high, 4);
  // A shut-in month taken as zero barrels would drag the logarithmic axis far below the real
  // figures, the least of which is 512.
  EXPECT_GE(chart.y.low, 100);
}

// --- In the dialogue ---------------------------------------------------------

std::filesystem::path freshFolder(const std::string& name) {
  // The seed can be the same from run to run, so it is the name that keeps the tests apart: each
  // caller passes a different one.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("belko-chart-test-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A failed assertion returns before a test's own clean-up, so files may be left from an earlier
  // run. They would upset the checks on which files exist.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Plays the keys through the whole dialogue in its constructor and keeps the console and printer
// for inspection. Null pictures means a run without any.
struct ChartRun {
  ChartRun(const std::string& keys, Pictures* pictures) : console(testing_support::typed(keys)) {
    // Running out of keys is a normal end here. It leaves the terminal just as it stood at that
    // moment, so a test can stop at any prompt or chart by ending its keys there.
    try {
      belko::runBelko(console.terminal, printer, nullptr, pictures);
    } catch (const testing_support::InputEnded&) {
    }
  }
  testing_support::ScriptedConsole console;
  testing_support::RecordingPrinter printer;
};

// Hyperbolic 12 months, no print, parameters kept, then an exponential of 6.
const std::string kTwoProjections = kWellToMenu + "1\n12\nn\nn\n2\n6\nn\n";

TEST(DeclineChartDialogue, WithoutTheChartEveryScreenIsAsBeforeAndEachProjectionIsWrittenAsSvg) {
  const ChartRun before(kTwoProjections, nullptr);
  Pictures none;
  const ChartRun unasked(kTwoProjections, &none);
  EXPECT_EQ(unasked.console.device.bytes, before.console.device.bytes);

  Pictures files;
  const std::filesystem::path folder = freshFolder("files");
  files.svgFolder = folder.string();
  const ChartRun written(kTwoProjections, &files);
  // Files written successfully leave no trace on the screen.
  EXPECT_EQ(written.console.device.bytes, before.console.device.bytes);
  for (const char* name : {"W1-projection-1.svg", "W1-projection-2.svg"}) {
    std::ifstream file(folder / name);
    ASSERT_TRUE(file) << name;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<title>ACME, W1 - "), std::string::npos) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "W1-projection-3.svg"));
  std::filesystem::remove_all(folder);
}

TEST(DeclineChartDialogue, AFileThatCannotBeWrittenIsToldOnceAndTheDialogueGoesOn) {
  Pictures files;
  const std::filesystem::path folder = freshFolder("gone");
  // The parent folder is made but this one is not, so both projections fail to write their file.
  files.svgFolder = (folder / "missing").string();
  const ChartRun run(kTwoProjections + "0\n", &files);
  const std::string told = "could not be written: it cannot be made.";
  const std::size_t first = run.console.device.bytes.find(told);
  ASSERT_NE(first, std::string::npos);
  // Two charts fail, yet the message must come only once.
  EXPECT_EQ(run.console.device.bytes.find(told, first + 1), std::string::npos);
  EXPECT_NE(run.console.device.bytes.find("Is a print out desired"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(DeclineChartDialogue, AChartWhoseNameIsAnotherFileOfTheRunIsRefusedAndToldOnce) {
  const std::filesystem::path folder = freshFolder("apart");
  const std::filesystem::path csv = folder / "w.csv";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // link is made.
  std::ofstream(csv, std::ios::binary) << "operator,Acme\n";
  // The first chart's name now leads to the same file as w.csv. The two paths differ as text, so
  // comparing names alone would not notice it.
  std::filesystem::create_hard_link(csv, folder / "W1-projection-1.svg");
  Pictures files;
  files.svgFolder = platform::PictureFolder(folder.string(), {{"the CSV file", csv.string()}});
  const ChartRun run(kTwoProjections + "0\n", &files);
  const std::string told = "The chart file W1-projection-1.svg could not be written: it is the CSV file.";
  const std::size_t first = run.console.device.bytes.find(told);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(run.console.device.bytes.find("could not be written", first + told.size()), std::string::npos);
  EXPECT_NE(run.console.device.bytes.find("Is a print out desired"), std::string::npos);
  {
    // The inner block closes this stream before the folder is removed, since some platforms refuse
    // to delete an open file.
    std::ifstream kept(csv, std::ios::binary);
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "operator,Acme\n");
  }
  // Refusing one chart does not stop the next, whose name is free.
  EXPECT_TRUE(std::filesystem::exists(folder / "W1-projection-2.svg"));
  std::filesystem::remove_all(folder);
}

TEST(DeclineChartDialogue, WithTheChartItIsDrawnAfterTheFitsAndAfterTheTotalsAndAKeyGoesOn) {
  Pictures chart;
  chart.onScreen = true;
  chart.display = {true, false, false};
  // The keys end at the menu, but the chart of the fits comes first and waits for a key, so the
  // run ends in graphics.
  const ChartRun atFits(kWellToMenu, &chart);
  EXPECT_TRUE(atFits.console.terminal.inGraphics());
  EXPECT_NE(atFits.console.device.bytes.find("Decline curves"), std::string::npos);

  // The x only dismisses the first chart; 1 and 12 then ask for a hyperbolic projection of twelve
  // months. Its chart is still up when the keys end.
  const ChartRun atTotals(kWellToMenu + "x1\n12\n", &chart);
  EXPECT_TRUE(atTotals.console.terminal.inGraphics());
  EXPECT_NE(atTotals.console.device.bytes.find("Hyperbolic projection"), std::string::npos);
  EXPECT_NE(atTotals.console.device.bytes.find("Nov 89"), std::string::npos);

  // One more x leaves the second chart, and the print question is back on the text screen.
  const ChartRun after(kWellToMenu + "x1\n12\nx", &chart);
  EXPECT_FALSE(after.console.terminal.inGraphics());
  EXPECT_NE(after.console.row(24).find("Is a print out desired (Y/N)"), std::string::npos) << after.console.screen();
}

}  // namespace
}  // namespace belko
