// Micro-benchmarks of the arithmetic behind each row: Gopal's Z, the
// bottom-hole iteration of one tubing-head reading, and BELKO's number text.
#include <benchmark/benchmark.h>

#include "gas/pressure.h"
#include "gas/zfactor.h"
#include "oil/number_text.h"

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

}  // namespace

BENCHMARK_MAIN();
