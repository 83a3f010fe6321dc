// One month of BELKO's hyperbolic projection: the month's arithmetic, its
// table row and the close of the month, written to a screen that discards
// what it is sent. Built only once oil/projection.h is in the program (see
// bench/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include "oil/economics.h"
#include "oil/fit.h"
#include "oil/month_loop.h"
#include "oil/table.h"
#include "tests/support/scripted_terminal.h"

namespace {

using namespace belko;

class NullScreen : public platform::ScreenDevice {
 public:
  void send(std::string_view) override {}
};

// The well of a typical run: three figures of 1000, 800 and 640 barrels.
BelkoRecords typicalWell() {
  BelkoRecords records;
  records.economics.oilPrice = 18.5f;
  records.economics.monthlyPriceChange = 0.06f / 12;
  records.economics.severanceTax = 0.05f;
  records.economics.monthlyExpense = 1200;
  records.economics.monthlyExpenseChange = 0.03f / 12;
  records.economics.divisionOrderInterest = 0.875f;
  records.economics.workingInterest = 1;
  records.economics.annualInterestRate = 0.1f;
  deriveMenuValues(records.economics);
  records.history.pointCount = 3;
  float x = 0;
  for (float barrels : {1000.0f, 800.0f, 640.0f}) addPoint(records.fit, ++x, barrels);
  solveFit(records.fit, records.history.pointCount);
  return records;
}

void ProjectMonthRowAndClose(benchmark::State& state) {
  testing_support::ScriptedKeys keys;
  NullScreen device;
  platform::Terminal terminal(keys, device);
  PrintStream screen(terminal);
  BelkoRecords records = typicalWell();
  startPass(records);
  long month = 0;
  for (auto _ : state) {
    ++month;
    // The three calls of one month, as the projection's own loop makes them.
    const float monthNumber = static_cast<float>(month);
    projectMonth(records, DeclineCurve::Hyperbolic, monthNumber, records.history.pointCount + monthNumber);
    writeMonthRow(screen, records);
    const MonthClose close = settleMonth(records, false);
    writePeriodLine(screen, close.kind, close.sums);
    terminal.flush();
  }
}
BENCHMARK(ProjectMonthRowAndClose);

}  // namespace
