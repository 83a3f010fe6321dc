// Micro-benchmarks of the arithmetic behind each row: Gopal's Z, the
// bottom-hole iteration of one tubing-head reading, and BELKO's number text;
// and of what a long well file costs before any screen: its check, and its
// months read again from its bytes as the dialogue asks for them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gas/pressure.h"
#include "gas/zfactor.h"
#include "oil/number_text.h"
#include "oil/well_file.h"

namespace {

// Reduced pressures and temperatures across the ranges of Gopal's equations.
void GopalZ(benchmark::State& state) {
  double ppr = 0.2;
  double tpr = 1.05;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarvo::gopalZ(ppr, tpr));
    ppr = ppr > 14.9 ? 0.2 : ppr + 0.37;
    tpr = tpr > 2.95 ? 1.05 : tpr + 0.043;
  }
}
BENCHMARK(GopalZ);

// One reading at the tubing head: 1000 psig, gravity 0.65, 110 deg. F on
// average over a 5000 ft column, from the program's own first estimate.
void SettleBottomHole(benchmark::State& state) {
  const tarvo::GasColumn column{1000, 0.65, 110, 5000, 14.65};
  const double estimate = tarvo::firstBottomHoleEstimate(column.tubingPressure, column.gravity, column.depthFt, 150);
  for (auto _ : state) benchmark::DoNotOptimize(tarvo::settleBottomHole(column, estimate, 0));
}
BENCHMARK(SettleBottomHole);

// Numbers of the sizes a projection row holds: barrels, dollars, the year.
void NumberText(benchmark::State& state) {
  const float values[] = {90.0f, 1234.0f, -2718.0f, 0.5f, 12345678.0f, 3.25e-9f, 99.0f, 45678.0f};
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(belko::numberText(values[k]));
    k = (k + 1) % std::size(values);
  }
}
BENCHMARK(NumberText);

// BELKO's well file of 100,000 months as the session bench writes it: the
// named values and an oil column alone, a slow decline.
const std::string& longWellFile() {
  static const std::string bytes = [] {
    std::string text =
        "operator,Acme Oil\nwell,Smith #1\nfirst month,Dec\nfirst year,99\noil price ($/bbl),18.5\n"
        "annual price change,0\nseverance tax,0.05\nmonthly expense ($),1200\nannual expense change,0\n"
        "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\noil (bbl)\n";
    char figure[32];
    for (long month = 1; month <= 100000; ++month) {
      std::snprintf(figure, sizeof figure, "%.2f\n", 1000.0 / (1.0 + month * 1e-4));
      text += figure;
    }
    return text;
  }();
  return bytes;
}

// The whole check of the file: every value and month, before any screen.
void WellFileCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(belko::readWellFile(longWellFile()));
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(WellFileCheck)->Unit(benchmark::kMillisecond);

// The months given one after another, as a run of the dialogue takes them.
void WellFileSeries(benchmark::State& state) {
  const platform::WellAnswers well = belko::readWellFile(longWellFile());
  for (auto _ : state) {
    platform::WellSeriesReader reader(well.series);
    platform::WellAnswer answer;
    while (reader.next(answer)) benchmark::DoNotOptimize(answer.text.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(WellFileSeries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
