// How fast the screen path takes a long run of rows: a projection of many
// thousand rows is formatted into the terminal's buffer and sent in one go.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/terminal/terminal.h"

namespace {

class NoKeys : public platform::KeySource {
 public:
  int readKey() override { return platform::kKeyEnter; }
  bool keyWaiting(int) override { return true; }
  bool interactive() const override { return true; }
  std::string readScriptLine() override { return {}; }
};

class CountingDevice : public platform::ScreenDevice {
 public:
  void send(std::string_view bytes) override { sent += bytes.size(); }
  size_t sent = 0;
};

void ProjectionRowsToTheScreen(benchmark::State& state) {
  NoKeys keys;
  CountingDevice device;
  platform::Terminal terminal(keys, device);
  char row[96];
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) {
      std::snprintf(row, sizeof row, "          P/Z =     %4.0f          Cum. mcf =     %12.0f\n",
                    3000.0 - static_cast<double>(i) * 0.01, 1000.0 * static_cast<double>(i));
      terminal.write(row);
    }
    terminal.flush();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(device.sent);
}
BENCHMARK(ProjectionRowsToTheScreen)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
