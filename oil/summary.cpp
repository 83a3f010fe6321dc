#include "oil/summary.h"

#include <array>
#include <cmath>
#include <memory>

#include "oil/parameters.h"
#include "oil/single.h"

namespace {

constexpr std::array<std::string_view, 2> kEquationHeadings = {"Hyperbolic decline equation:",
                                                               "Exponential decline equation:"};
constexpr int kEquationColumn = 15;

// The screen labels of a counted projection; those of the hyperbolic one end
// in a blank. Either way the total starts in zone 5, column 57.
constexpr std::array<TotalLabels, 2> kScreenTotalLabels = {{
    {"      Total projected cumulative production = ", "      Accrued Dollars to revenue interest   = "},
    {"      Total projected cumulative production =", "      Accrued Dollars to revenue interest   ="},
}};
constexpr std::array<TotalLabels, 2> kPaperTotalLabels = {{
    {"      Total projected cumulative production =", "      Accrued Dollars to revenue interest   ="},
    {"      Total projected cumulative Production =", "      Accrued Dollars to revenue interest   ="},
}};
constexpr std::string_view kDiscountedLabel = "      Cum. to revenue interest discounted @";
constexpr std::string_view kPercentEquals = "%=";

constexpr std::array<int, 2> kScreenLinesBeforeQuestion = {1, 3};
constexpr std::array<int, 2> kPaperLinesAfterHeadings = {2, 1};
constexpr std::array<int, 2> kPaperLinesAfterTable = {2, 3};
constexpr int kPaperTitleColumn = 35;

constexpr std::string_view kPrintQuestion = "Is a print out desired (Y/N) ";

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

void writeTotalLine(PrintStream& stream, float total) {
  stream.nextZone();
  stream.writeNumber(wholeBelow(total));
  stream.endLine();
}

}  // namespace

TotalLabels unpaddedScreenTotalLabels() { return forCurve(DeclineCurve::Exponential, kScreenTotalLabels); }

void writeEquation(PrintStream& stream, const DeclineFit& fit, DeclineCurve curve) {
  stream.writeText("Y=");
  if (curve == DeclineCurve::Hyperbolic) {
    stream.writeNumber(toSingle(std::exp(static_cast<double>(fit.hyperbolicLnA))));
    stream.writeText("*X^");
    stream.writeNumber(fit.hyperbolicExponent);
  } else {
    stream.writeNumber(toSingle(std::exp(static_cast<double>(fit.exponentialLnA))));
    stream.writeText("*e^(");
    stream.writeNumber(fit.exponentialRate);
    stream.writeText("*X)");
  }
  stream.endLine();
}

void writeTotals(PrintStream& stream, const BelkoRecords& records, const TotalLabels& labels) {
  const ProjectionState& p = records.projection;
  stream.writeText(labels.production);
  writeTotalLine(stream, p.cumBarrels);
  stream.emptyLine();
  stream.writeText(labels.dollars);
  writeTotalLine(stream, p.cumDollars);
  stream.emptyLine();
  stream.writeText(kDiscountedLabel);
  stream.writeNumber(toSingle(records.economics.annualInterestRate * 100.0));
  stream.writeText(kPercentEquals);
  writeTotalLine(stream, p.cumDiscounted);
}

void sendPrinterSetup(PrintStream& paper) { paper.writeLine(kPrinterSetup); }

void writeParameterBlock(PrintStream& paper, const WellEconomics& economics) {
  writeInZoneTwo(paper, economics.operatorName);
  writeInZoneTwo(paper, economics.wellName);
  paper.emptyLine();
  for (std::size_t k = 0; k < kParameterLabels.size(); ++k) {
    paper.nextZone();
    paper.writeText(kParameterLabels[k]);
    paper.writeUsing(kEconomicValues[k].picture, shownValue(kEconomicValues[k], economics));
    paper.endLine();
  }
}

bool askForPrintOut(Console& console) {
  const std::string answer = console.inputLine(kPrintQuestion);
  return answer == "Y" || answer == "y";
}

bool askAfterScreenPass(Console& console, DeclineCurve curve) {
  console.screen().emptyLines(forCurve(curve, kScreenLinesBeforeQuestion));
  return askForPrintOut(console);
}

void writePaperTable(PrintStream& paper, BelkoRecords& records, DeclineCurve curve, StoppingRule rule) {
  writeColumnHeadings(paper);
  paper.emptyLines(forCurve(curve, kPaperLinesAfterHeadings));
  runMonthLoop(paper, records, curve, rule);
  paper.emptyLines(forCurve(curve, kPaperLinesAfterTable));
  writeTotals(paper, records, forCurve(curve, kPaperTotalLabels));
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
  paper.sendGathered();
  const platform::PrintOutcome outcome = job->finish();
  if (!outcome.delivered) console.showPrintProblem(outcome.problem);
}

DialogueState finishProjection(Console& console, BelkoRecords& records, platform::Printer& printer,
                               DeclineCurve curve) {
  PrintStream& screen = console.screen();
  screen.emptyLines(2);
  screen.tabTo(kEquationColumn);
  screen.writeLine(forCurve(curve, kEquationHeadings));
  screen.tabTo(kEquationColumn);
  writeEquation(screen, records.fit, curve);
  screen.emptyLine();
  writeTotals(screen, records, forCurve(curve, kScreenTotalLabels));
  if (askAfterScreenPass(console, curve)) printProjectionReport(console, records, printer, curve);
  return DialogueState::ParameterMenu;
}

void printProjectionReport(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve) {
  printReport(console, printer, [&](PrintStream& paper) {
    startPass(records);
    paper.emptyLine();
    paper.tabTo(kPaperTitleColumn);
    paper.writeText(projectionTitle(curve));
    paper.emptyLines(2);
    writeParameterBlock(paper, records.economics);
    paper.emptyLine();
    writeInZoneTwo(paper, forCurve(curve, kEquationHeadings));
    paper.nextZone();
    writeEquation(paper, records.fit, curve);
    paper.emptyLine();
    writePaperTable(paper, records, curve, StoppingRule::Count);
  });
}
