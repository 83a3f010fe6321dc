/*
 * Runs a report as one print job: printReport opens the job, wraps it in a PrintStream and lets a
 * callback write the body. For a counted projection the callback starts a new pass, then writes
 * title, parameters, equation and table. The months are computed while they print, in the shared
 * BelkoRecords, and the totals are read from there afterwards.
 */
#include "oil/report.h"

#include <array>
#include <memory>
#include <string_view>

#include "oil/economics.h"
#include "oil/summary.h"
#include "oil/table.h"

namespace belko {

namespace {

// Empty lines, hyperbolic first as forCurve reads them: 2 below the headings of a hyperbolic
// table, 1 for an exponential one.
constexpr std::array<int, 2> kPaperLinesAfterHeadings = {2, 1};
constexpr std::array<int, 2> kPaperLinesAfterTable = {2, 3};
// Counted from 1, as tabTo takes it, so 34 blanks precede the title.
constexpr int kPaperTitleColumn = 35;

constexpr std::string_view kPrinterSetup = "\x1bN\x06";  // ESC "N" 6
constexpr std::string_view kFormFeed = "\f";

// The labels of the report's parameter lines (23 characters each), for the
// economic values of the same place.
constexpr std::array<std::string_view, kEconomicValues.size()> kParameterLabels = {
    "Price per bbl.         ", "Annual increase        ", "Severance tax          ", "Monthly expense        ",
    "Annual increase        ", "Revenue interest       ", "Working interest       ", "Cash flow discounted @ ",
};

void writeInZoneTwo(PrintStream& stream, std::string_view text) {
  stream.nextZone();
  stream.writeLine(text);
}

}  // namespace

void sendPrinterSetup(PrintStream& paper) { paper.writeLine(kPrinterSetup); }

void writeParameterBlock(PrintStream& paper, const WellEconomics& economics) {
  writeInZoneTwo(paper, economics.operatorName);
  writeInZoneTwo(paper, economics.wellName);
  paper.emptyLine();
  // Label and value are paired by index alone, so both arrays must keep the same order.
  for (std::size_t k = 0; k < kParameterLabels.size(); ++k) {
    paper.nextZone();
    paper.writeText(kParameterLabels[k]);
    paper.writeUsing(kEconomicValues[k].picture, shownValue(kEconomicValues[k], economics));
    paper.endLine();
  }
}

void writePaperTable(PrintStream& paper, BelkoRecords& records, DeclineCurve curve, StoppingRule rule) {
  writeColumnHeadings(paper);
  paper.emptyLines(forCurve(curve, kPaperLinesAfterHeadings));
  TableWriter table(paper);
  // The loop leaves the pass's totals in the records, so writeTotals has to follow it.
  runMonthLoop(table, records, curve, rule);
  paper.emptyLines(forCurve(curve, kPaperLinesAfterTable));
  writeTotals(paper, records, paperTotalLabels(curve));
}

void printReport(Console& console, platform::Printer& printer, const std::function<void(PrintStream&)>& writeReport) {
  console.clearConsole();
  // The screen stays empty while the report prints.
  console.flush();
  const std::unique_ptr<platform::PrintJob> job = printer.startJob();
  PrintStream paper(*job);
  sendPrinterSetup(paper);
  writeReport(paper);
  paper.writeLine(kFormFeed);
  // The stream passes bytes on only when a chunk is full; the report's tail, form feed included,
  // must go out before finish.
  paper.sendGathered();
  const platform::Status outcome = job->finish();
  if (!outcome.ok()) console.showPrintProblem(outcome.reason());
}

void printProjectionReport(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve) {
  printReport(console, printer, [&](PrintStream& paper) {
    // Without a new pass, the sums of the earlier one would run on into the printed totals.
    startPass(records);
    paper.emptyLine();
    paper.tabTo(kPaperTitleColumn);
    paper.writeText(projectionTitle(curve));
    paper.emptyLines(2);
    writeParameterBlock(paper, records.economics);
    paper.emptyLine();
    writeInZoneTwo(paper, equationHeading(curve));
    paper.nextZone();
    writeEquation(paper, records.fit, curve);
    paper.emptyLine();
    writePaperTable(paper, records, curve, StoppingRule::Count);
  });
}

}  // namespace belko
