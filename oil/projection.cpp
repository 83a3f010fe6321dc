/*
 * Runs a counted projection on the screen as one step of the dialogue: heading, count, table,
 * summary, print question, then the next DialogueState. The records are shared by every step, so
 * the count must be stored and the pass started before the month loop, and the summary must follow
 * the loop.
 */
#include "oil/projection.h"

#include <array>
#include <optional>
#include <string>

#include "oil/csv.h"
#include "oil/decline_chart.h"
#include "oil/month_loop.h"
#include "oil/waits.h"
#include "oil/report.h"
#include "oil/summary.h"
#include "oil/table.h"

namespace belko {

namespace {

// The screen heading: hyperbolic on the current screen, exponential on a
// cleared one, four lines down.
constexpr std::array<int, 2> kHeadingLinesAbove = {0, 4};
constexpr int kLinesAfterHeading = 7;
// Hyperbolic first, exponential second, as in the other per-curve arrays.
constexpr std::array<int, 2> kLinesAfterColumnHeadings = {1, 2};
constexpr std::string_view kCountPrompt = "Number of projections ";
// The figure repeats kMostProjections by hand, so the two must change together.
constexpr std::string_view kCountRefusal = "The number of projections must be at most 16777216";

// Counted from 1 as tabTo does: column 15 puts 14 blanks before the text.
constexpr int kEquationColumn = 15;
constexpr std::array<int, 2> kScreenLinesBeforeQuestion = {1, 3};
constexpr std::string_view kPrintQuestion = "Is a print out desired (Y/N) ";

}  // namespace

void runScreenTable(PrintStream& screen, BelkoRecords& records, DeclineCurve curve, StoppingRule rule,
                    CsvTables* csv, Pictures* pictures) {
  // Each wanted output wraps the sink built so far, so with both present the months go to the
  // table, the CSV and the chart pass through one pointer. The optionals are declared outside the
  // ifs to keep the wrappers alive until the loop returns.
  TableWriter table(screen);
  TableSink* sink = &table;
  std::optional<BothSinks> withCsv, withChart;
  if (csv) sink = &withCsv.emplace(*sink, csv->startTable(curve, rule, records));
  if (pictures && pictures->wanted()) {
    pictures->pass.start(curve, rule);
    sink = &withChart.emplace(*sink, pictures->pass);
  }
  runMonthLoop(*sink, records, curve, rule);
  // Must come after the loop, when the records hold the finished pass.
  if (csv) csv->finishTable(records);
}

std::string_view projectionCountRefusal(float count) {
  // 16777216 itself is accepted. Past it a single cannot count by ones: 16777216 + 1 rounds back
  // to 16777216. Zero, negative and fractional counts pass this check.
  if (count > kMostProjections) return kCountRefusal;
  return {};
}

bool askForPrintOut(Console& console) {
  const std::string answer = console.inputLine(waits::kPrint, kPrintQuestion);
  // The whole line is compared, so "yes" or an empty answer means no.
  return answer == "Y" || answer == "y";
}

bool askAfterScreenPass(Console& console, DeclineCurve curve) {
  console.screen().emptyLines(forCurve(curve, kScreenLinesBeforeQuestion));
  return askForPrintOut(console);
}

DialogueState runProjection(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve,
                            CsvTables* csv, Pictures* pictures) {
  PrintStream& screen = console.screen();
  if (curve == DeclineCurve::Exponential) console.clearConsole();
  screen.emptyLines(forCurve(curve, kHeadingLinesAbove));
  screen.tabTo(screenHeadingColumn(curve));
  screen.writeLine(projectionTitle(curve));
  screen.emptyLines(kLinesAfterHeading);
  records.projection.projectionCount = console.inputNumber(waits::kProjectionCount, kCountPrompt, false, projectionCountRefusal);
  startPass(records);
  console.clearConsole();
  // A count of 0 skips table and summary, and the curve decides where the dialogue goes. The pass
  // has been started and the screen cleared by then.
  if (records.projection.projectionCount == 0) {
    return curve == DeclineCurve::Hyperbolic ? DialogueState::DataPointEntry : DialogueState::EconomicLimitMenu;
  }
  screen.emptyLine();
  writeColumnHeadings(screen);
  screen.emptyLines(forCurve(curve, kLinesAfterColumnHeadings));
  runScreenTable(screen, records, curve, StoppingRule::Count, csv, pictures);
  return finishProjection(console, records, printer, curve, pictures);
}

// Relies on the fit and the sums the pass left in the records, so it belongs after runScreenTable.
// Either answer to the print question leads to the parameter menu.
DialogueState finishProjection(Console& console, BelkoRecords& records, platform::Printer& printer,
                               DeclineCurve curve, Pictures* pictures) {
  PrintStream& screen = console.screen();
  screen.emptyLines(2);
  screen.tabTo(kEquationColumn);
  screen.writeLine(equationHeading(curve));
  screen.tabTo(kEquationColumn);
  writeEquation(screen, records.fit, curve);
  screen.emptyLine();
  writeTotals(screen, records, screenTotalLabels(curve));
  if (pictures && pictures->wanted()) showPassPictures(console, records, *pictures);
  if (askAfterScreenPass(console, curve)) printProjectionReport(console, records, printer, curve);
  return DialogueState::ParameterMenu;
}

}  // namespace belko
