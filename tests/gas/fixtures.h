#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gas/console.h"
#include "gas/pressure.h"
#include "gas/study.h"
#include "gas/tarvo.h"
#include "gas/trend.h"
#include "tests/support/scripted_terminal.h"

namespace gas_testing {

// The status when the script ran out before the program ended.
inline constexpr int kScriptRanOut = -1;

// A whole TARVO session over the scripted keys, its reports to the printer
// and its charts on the display (by default one without graphics).
inline int runSession(testing_support::ScriptedConsole& console, platform::Printer& printer,
                      const platform::Display& display = {}) {
  try {
    return runTarvo(console.terminal, printer, display);
  } catch (const testing_support::InputEnded&) {
    return kScriptRanOut;
  }
}

inline int runSession(testing_support::ScriptedConsole& console) {
  testing_support::RecordingPrinter printer;
  return runSession(console, printer);
}

// The screen where a session stands when its script runs out.
inline std::unique_ptr<testing_support::ScriptedConsole> sessionUpTo(const std::string& keys) {
  auto console = std::make_unique<testing_support::ScriptedConsole>(testing_support::typed(keys));
  runSession(*console);
  return console;
}

// Rows firstRow, firstRow + 1, ... of the screen hold these texts.
inline void expectRows(const testing_support::ScriptedConsole& console, int firstRow,
                       const std::vector<std::string>& rows) {
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = firstRow + static_cast<int>(k);
    EXPECT_EQ(console.row(r), rows[k]) << "row " << r << " of the screen:\n" << console.screen();
  }
}

// One key for each of the two disclaimer screens.
inline const std::string kPastStartScreens = "  ";

inline const std::string kHeader = "ACME GAS\nSMITH 1\nSEC 12 T3N R4W\nCADDO\nOK\n";

// P/Z 3000, 2500, 2000 at 0, 1 and 2 million mcf: slope -0.0005, intercept 3000.
inline tarvo::GasWellStudy threePointStudy(double decrement, double abandonmentPsia) {
  tarvo::GasWellStudy study;
  const double cumulative[] = {0, 1000000, 2000000};
  const double pz[] = {3000, 2500, 2000};
  for (int k = 0; k < 3; ++k) {
    study.points.rows[k].cumulativeMcf = cumulative[k];
    study.points.rows[k].pz = pz[k];
  }
  study.points.count = 3;
  study.request = {decrement, abandonmentPsia};
  tarvo::fitPzTrend(study);
  return study;
}

// The worked tubing point: 1000 psig at the head, gravity 0.65, 5000 ft,
// formation 150 F, well head 70 F (column average 110 F), base 14.65.
inline const tarvo::GasColumn kWorkedColumn{1000, 0.65, 110, 5000, 14.65};
inline constexpr double kWorkedFirstEstimate = 1406.9;

// A column whose Z jumps across Ppr 2.8 (Tpr 1.394): it swings between
// about 4083 and 4105 psig and never settles.
inline const tarvo::GasColumn kSwingingColumn{3100, 0.7, 85, 9000, 14.65};

inline tarvo::PressurePoint tubingPoint(const tarvo::GasColumn& column, double formationTempF, double cumulativeMcf) {
  tarvo::PressurePoint point;
  point.tubingPressure = column.tubingPressure;
  point.gasGravity = point.wellstreamGravity = column.gravity;
  point.averageTempF = column.averageTempF;
  point.wellheadTempF = column.averageTempF * 2 - formationTempF;
  point.cumulativeMcf = cumulativeMcf;
  point.bottomHoleEstimate =
      tarvo::firstBottomHoleEstimate(column.tubingPressure, column.gravity, column.depthFt, formationTempF);
  return point;
}

inline tarvo::GasWellStudy workedTubingStudy() {
  tarvo::GasWellStudy study;
  study.header = {"ACME GAS", "SMITH 1", "SEC 12 T3N R4W", "CADDO", "OK"};
  study.conditions = {tarvo::PressureSource::Tubing, false, 5000, 150, 14.65};
  study.points.rows[0] = tubingPoint(kWorkedColumn, 150, 1234567);
  study.points.count = 1;
  return study;
}


// A console over a scripted screen, for one operation at a time.
struct ConsoleOnScreen {
  explicit ConsoleOnScreen(const std::string& keys = "") : screen(testing_support::typed(keys)), console(screen.terminal) {}
  std::string row(int r) const { return screen.row(r); }
  testing_support::ScriptedConsole screen;
  tarvo::Console console;
};

// The screens' fixed layouts, for expected rows: each figure right-aligned
// in its field.
inline std::string rightAligned(const std::string& figure, std::size_t width) {
  return std::string(width > figure.size() ? width - figure.size() : 0, ' ') + figure;
}

inline std::string tableRow(const char* bhp, const char* z, const char* pz, const char* cumulative) {
  return std::string(13, ' ') + rightAligned(bhp, 5) + std::string(10, ' ') + z + std::string(6, ' ') +
         rightAligned(pz, 5) + std::string(7, ' ') + rightAligned(cumulative, 12);
}

inline std::string projectionRow(const char* pz, const char* cumulative) {
  return std::string(10, ' ') + "P/Z =" + std::string(5, ' ') + rightAligned(pz, 4) + std::string(10, ' ') +
         "Cum. mcf =" + std::string(5, ' ') + rightAligned(cumulative, 12);
}

inline std::string abandonmentLine(const char* psia, const char* cumulative) {
  return std::string(15, ' ') + "Cumulative mcf at " + rightAligned(psia, 4) + " psia = " + rightAligned(cumulative, 12);
}

}  // namespace gas_testing
