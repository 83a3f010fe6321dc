// BELKO's month entry of a long history piped in: each month's prompt, the
// script's line read, echoed and taken, and the month added to the fits,
// onto a screen that discards what it is sent. Only the program's own work
// is measured; a pseudo-terminal's is session_bench's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "oil/entry.h"
#include "oil/fit.h"
#include "platform/terminal/script_reader.h"

namespace {

using namespace belko;

class NullScreen : public platform::ScreenDevice {
 public:
  void send(std::string_view) override {}
};

// A script held whole, read as standard input is: its lines, and input
// that is always already there.
class PipedHistory : public platform::KeySource, platform::ScriptSource {
 public:
  explicit PipedHistory(std::string bytes) : bytes_(std::move(bytes)) {}
  int readKey() override { return platform::kKeyEnter; }
  bool keyWaiting(int) override { return true; }
  bool interactive() const override { return false; }
  std::string readScriptLine() override {
    std::optional<std::string> line = reader_.readLine();
    return line ? std::move(*line) : std::string();
  }
  bool inputWaiting() override { return true; }

 private:
  Read readMore(std::string& bytes, int) override {
    if (given_) return Read::kEnded;
    given_ = true;
    bytes += bytes_;
    return Read::kSome;
  }
  std::string bytes_;
  bool given_ = false;
  platform::ScriptReader reader_{*this};
};

void MonthEntryOfAPipedHistory(benchmark::State& state) {
  const long months = state.range(0);
  std::string script;
  char figure[32];
  for (long month = 1; month <= months; ++month) {
    std::snprintf(figure, sizeof figure, "%.2f\n", 1000.0 / (1.0 + static_cast<double>(month) * 1e-4));
    script += figure;
  }
  for (auto _ : state) {
    PipedHistory keys(script);
    NullScreen device;
    platform::Terminal terminal(keys, device);
    Console console(terminal);
    ProductionHistory history;
    history.firstMonthText = "DEC";
    history.firstYear = 99;
    history.pointCount = static_cast<float>(months);
    DeclineFit fit;
    benchmark::DoNotOptimize(runDataPointPass(console, history, fit, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * months);
}
BENCHMARK(MonthEntryOfAPipedHistory)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
