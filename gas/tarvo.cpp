/*
 * Runs the gas-well dialogue from the banner to the last answer. The well and its points are
 * entered once; passes then repeat with a new decrement and abandonment pressure until one of the
 * answers or the end of input stops them. A single GasWellStudy, owned by runTarvo, carries
 * everything between the steps: entry fills it, the calculations add to it, and the screens,
 * chart, printer and files read it. Outputs bundles the borrowed destinations for each pass.
 */
#include "gas/tarvo.h"

#include <optional>

#include "gas/chart.h"
#include "gas/chart_series.h"
#include "gas/console.h"
#include "gas/csv.h"
#include "gas/entry.h"
#include "gas/pressure.h"
#include "gas/pz_picture.h"
#include "gas/report.h"
#include "gas/screens.h"
#include "gas/study.h"
#include "gas/trend.h"
#include "gas/waits.h"
#include "platform/pictures/picture_files.h"
#include "platform/pictures/svg_chart.h"

namespace tarvo {

namespace {

constexpr const char* kBanner[] = {
    "*********    *********    ********     ***   ***     *******",
    "*********    ***   ***    ***   ***    ***   ***    ***   ***",
    "   ***       ***   ***    ***   ***    ***   ***    ***   ***",
    "   ***       *********    ********     ***   ***    ***   ***",
    "   ***       ***   ***    *** ***      ***   ***    ***   ***",
    "   ***       ***   ***    ***  ***     ***   ***    ***   ***",
    "   ***       ***   ***    ***   ***     *** ***     ***   ***",
    "   ***       ***   ***    ***   ***       ***        *******",
};

constexpr const char* kDisclaimer[] = {
    "This program is supplied as it is, with no warranty of any kind,",
    "express or implied. That includes, without limit, any implied",
    "warranty of merchantability and any implied warranty of fitness",
    "for a particular purpose.",
    "In no event is the author liable for any special, indirect or",
    "consequential damages that arise from this program, from its use,",
    "or from any change made to it, even when told that such damages",
    "could occur.",
    "You use this program and its results at your own risk.",
};

// Each line begins with its line end, so the cursor stays after the last one and the callers open
// their prompt with line ends of their own.
void writeDisclaimer(Console& console) {
  for (const char* line : kDisclaimer) console.writef("\n          %s", line);
}

// Any other key counts as no.
bool isYes(int key) { return key == 'y' || key == 'Y'; }

// The source menu; false when the key is neither "1" nor "2".
bool readPressureSource(Console& console, GasWellStudy& study) {
  console.clearForPrompt();
  console.write("                     Enter source of shut in pressure.");
  console.write("\n\n\n");
  console.write("                         1-Formation pressure\n\n");
  console.write("                         2-Tubing pressure\n");
  const int key = console.waitForKey(waits::kPressureSource);
  // The menu is not asked again: any other key makes runTarvo end the session.
  if (key != '1' && key != '2') return false;
  study.conditions.source = key == '1' ? PressureSource::Formation : PressureSource::Tubing;
  return true;
}

void readLiquidsAnswer(Console& console, GasWellStudy& study) {
  console.write("                  Are liquids produced (y/n) ?\n");
  study.conditions.liquidsProduced = isYes(console.waitForKey(waits::kLiquids));
  console.clearForPrompt();
}

void askAtRowTen(Console& console, const char* question) {
  console.clearAndHome();
  console.moveCursor(10, 0);
  console.printCentred(question);
}

// What a pass draws, prints and writes its tables on.
struct Outputs {
  platform::Printer& printer;
  const platform::Display& display;
  // Null when no tables are wanted.
  std::ostream* csv;
  const platform::PictureFolder& svgFolder;
  // Points at a flag in runTarvo, so it outlives the pass: a failure told in pass 1 is not told
  // again in pass 2.
  bool* svgProblemTold;
};

// The pass's P/Z chart into the SVG folder; the first file that cannot be
// written is told on the screen, under the projection.
void writePassPicture(Console& console, const GasWellStudy& study, const Outputs& outputs, int pass) {
  const std::string name = pzPictureFileName(study, pass);
  const platform::Status written = platform::writePicture(outputs.svgFolder, name, platform::svgChart(pzPicture(study)));
  // Only the message is held back after the first failure; later passes still try to write their
  // files.
  if (written || *outputs.svgProblemTold) return;
  *outputs.svgProblemTold = true;
  console.write("\nThe chart file " + name + " could not be written: " + written.reason() + ".");
}

// One pass of the analysis; false when a zero decrement ends the program.
bool runAnalysisPass(Console& console, GasWellStudy& study, const Outputs& outputs, int pass) {
  if (!readDecrementOrExit(console, study)) return false;
  readAbandonmentPressure(console, study);
  // Leaves before any calculation, so a pass whose answers were cut short shows and writes
  // nothing.
  if (console.inputEnded()) return false;
  console.clearAndHome();
  console.write("\n\n\n\n\n\n\n\n\n\n");
  console.printCentred("Please wait, I'm working.");
  // The calculations below do not touch the console, so the message has to be sent out before they
  // start.
  console.flush();

  // Each step feeds the next: bottom-hole pressures give P/Z, and P/Z gives the line. The fit is
  // repeated each pass although the points stay the same, because its BeyondRange check depends on
  // the new decrement and abandonment pressure. For example, P/Z 3000 at 0 mcf and 2500 at 1000
  // mcf give slope -0.5 and intercept 3000. With decrement 500 and abandonment 500, the rows are
  // 2000, 1500 and 1000 psia at 2000, 3000 and 4000 mcf, and abandonment is at 5000 mcf.
  if (study.conditions.source == PressureSource::Tubing) computeBottomHolePressures(study);
  computePzValues(study);
  fitPzTrend(study);
  chartMeasuredPoints(study);
  chartProjection(study);

  showPzTable(console, study);
  // Declared outside the if so that the tables are still alive while showProjection writes to them
  // through a plain pointer.
  std::optional<PassTables> tables;
  if (outputs.csv) tables.emplace(*outputs.csv, study, pass);
  showProjection(console, study, tables ? &*tables : nullptr);
  // Comes before the key wait, so that a failure message is seen while the projection is still on
  // the screen.
  if (!outputs.svgFolder.empty()) writePassPicture(console, study, outputs, pass);
  console.waitForKey(waits::kProjectionKey);

  askAtRowTen(console, "Do you want a graph (y/n) ?");
  if (isYes(console.waitForKey(waits::kGraph))) drawPzChart(console, study, outputs.display);
  askAtRowTen(console, "Do you want a print out (y/n) ?");
  if (isYes(console.waitForKey(waits::kPrint))) {
    // A failed print is reported but does not end the session; the next pass can still follow.
    const platform::Status outcome = printReport(outputs.printer, study);
    if (!outcome.ok()) platform::showPrintProblem(console.terminal(), outcome.reason());
  }
  return true;
}

}  // namespace

void showStartScreens(Console& console) {
  console.write("\n");
  console.clearForPrompt();
  console.write("\n\n");
  for (const char* line : kBanner) console.writef("                %s\n", line);
  console.write("\n\n\n");
  console.pause();

  console.clearAndHome();
  writeDisclaimer(console);
  console.write("\n\n     Enter any key to continue ");
  console.waitForKey(waits::kDisclaimer);

  console.clearAndHome();
  console.printCentred("TARVO ver. 2.0");
  console.write("\n\n\n");
  writeDisclaimer(console);
  console.write("\n\n          Enter any key ");
  console.waitForKey(waits::kTitleScreen);
}

}  // namespace tarvo

// Returns 0 even when a print or a chart file failed, as those are told on the screen. The
// argument kept is used only together with csv.
int runTarvo(platform::Terminal& terminal, platform::Printer& printer, const platform::Display& display,
             std::ostream* csv, const platform::PictureFolder& svgFolder,
             const platform::WellKept* kept) {
  using namespace tarvo;
  Console console(terminal);
  GasWellStudy study;

  // Every way the dialogue ends is an answer that ends it, told to the
  // terminal so that a saved session knows its ending answer.
  const auto ended = [&console] {
    console.sessionEnded();
    return 0;
  };
  showStartScreens(console);
  if (!readWellHeader(console, study)) return ended();
  if (!readPressureSource(console, study)) return ended();
  console.clearForPrompt();
  if (study.conditions.source == PressureSource::Tubing) readLiquidsAnswer(console, study);
  readDepth(console, study);
  readFormationTemperature(console, study);
  readPressureBase(console, study);
  readPointCount(console, study);
  console.clearAndHome();
  readPressurePoints(console, study);
  // The readers from the depth to the points return no result here, so one check covers them all.
  // It stands before the CSV tables so that a half-entered well is not written.
  if (console.inputEnded()) return ended();
  // Written once, ahead of the tables of every pass.
  if (csv) writeWellTables(*csv, study, kept);

  bool svgProblemTold = false;
  const Outputs outputs{printer, display, csv, svgFolder, &svgProblemTold};
  // The condition does all the work. Ended input is tested first, since a pass returns true even
  // if the input ran out at its last questions. The number goes up only after a completed pass, so
  // passes count 1, 2, 3 in their file names.
  for (int pass = 1; !console.inputEnded() && runAnalysisPass(console, study, outputs, pass); ++pass) {
  }
  return ended();
}
