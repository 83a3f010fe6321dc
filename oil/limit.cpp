/*
 * Projects one decline curve until the economic limit rule ends it, and writes the headings, table
 * and totals to the screen or to paper. The menu chooses the curve and runs the screen pass, then
 * a second pass for the printer if the user asks for a report. Both go through
 * projectToEconomicLimit, which tells them apart by its stream and starts the shared records
 * afresh each time.
 */
#include "oil/limit.h"

#include <array>
#include <string_view>

#include "oil/decline_chart.h"
#include "oil/menu.h"
#include "oil/month_loop.h"
#include "oil/waits.h"
#include "oil/projection.h"
#include "oil/report.h"
#include "oil/summary.h"
#include "oil/table.h"

namespace belko {

namespace {

constexpr std::string_view kMenuTitle = "                        Economic Limit  Selection Menu";
constexpr std::array<std::string_view, 3> kMenuItems = {
    "                             0-Return to main menu",
    "                             1-Hyperbolic projection",
    "                             2-Exponential projection",
};

// Both screen columns put "Economic Limit" in column 31.
constexpr std::array<std::string_view, 2> kLimitLines = {"   Economic Limit", "    Economic Limit"};
constexpr std::array<int, 2> kScreenLinesAfterTitle = {1, 2};
constexpr int kPaperHeadingColumn = 35;

// The limit line and the title line, each from the column.
void writeHeadingLines(PrintStream& stream, DeclineCurve curve, int column) {
  stream.tabTo(column);
  stream.writeLine(forCurve(curve, kLimitLines));
  stream.tabTo(column);
  stream.writeLine(projectionTitle(curve));
}

}  // namespace

void projectToEconomicLimit(Console& console, BelkoRecords& records, DeclineCurve curve, PrintStream& stream,
                            CsvTables* csv, Pictures* pictures) {
  if (stream.onScreen()) {
    console.clearConsole();
    stream.emptyLine();
    writeHeadingLines(stream, curve, screenHeadingColumn(curve));
    stream.emptyLines(forCurve(curve, kScreenLinesAfterTitle));
    startPass(records);
    writeColumnHeadings(stream);
    stream.emptyLine();
    runScreenTable(stream, records, curve, StoppingRule::EconomicLimit, csv, pictures);
    stream.emptyLines(2);
    // The totals come from the records that the table's pass has just run through, so they must be
    // written after it and before another startPass.
    writeTotals(stream, records, unpaddedScreenTotalLabels());
    if (pictures && pictures->wanted()) showPassPictures(console, records, *pictures);
    return;
  }
  startPass(records);
  stream.emptyLines(3);
  writeHeadingLines(stream, curve, kPaperHeadingColumn);
  stream.emptyLines(2);
  writeParameterBlock(stream, records.economics);
  // No equation on an economic-limit report.
  stream.emptyLines(2);
  writePaperTable(stream, records, curve, StoppingRule::EconomicLimit);
}

DialogueState runEconomicLimitMenu(Console& console, BelkoRecords& records, platform::Printer& printer,
                                   CsvTables* csv, Pictures* pictures) {
  // The selection is kept in the records as typed; only an exact 0 leaves for the main menu.
  records.menuSelection = askMenuSelection(console, waits::kLimitMenu, {3, kMenuTitle, 4, kMenuItems, 4});
  if (records.menuSelection == 0) return DialogueState::MainMenu;
  // 2 is exponential; 1 and every other number hyperbolic.
  const DeclineCurve curve = records.menuSelection == 2 ? DeclineCurve::Exponential : DeclineCurve::Hyperbolic;

  projectToEconomicLimit(console, records, curve, console.screen(), csv, pictures);
  if (askAfterScreenPass(console, curve)) {
    // The paper pass computes the projection again instead of copying the screen. It is given no
    // CSV tables and no pictures, so the table is not exported a second time.
    printReport(console, printer,
                [&](PrintStream& paper) { projectToEconomicLimit(console, records, curve, paper); });
  }
  return DialogueState::ParameterMenu;
}

}  // namespace belko
