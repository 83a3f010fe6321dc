#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/undefined_number_scan.h"

// A whole dialogue run in process from arbitrary bytes, for the fuzz targets.
//
// The first byte chooses the kind of input: even, a keyboard whose lines are
// edited key by key; odd, a script read as bytes and lines, as from a pipe.
// At a keyboard every byte is one key: "\n" and "\r" are Enter, the bytes
// 0x80 onwards the editing and function keys, then a few characters beyond
// ASCII ("é", "º" and wide ones). The run ends where the bytes end.
//
// A run fails (the process aborts with a message) on output that holds a
// number without a value ("inf", "nan"), on more than kMaxBytesPerKey of
// output or kMaxPollsPerKey looks for a key between two keys read (a run
// that would not end), and on a dialogue that returns a status other than 0.
// Crashes and undefined behaviour are the sanitizers' to catch.

namespace fuzzing {

// Above the largest screen either program writes for one key: a projection
// of a million rows at about 64 bytes each.
inline constexpr size_t kMaxBytesPerKey = size_t{96} << 20;
inline constexpr long kMaxPollsPerKey = 1000;

class FuzzKeys : public platform::KeySource {
 public:
  FuzzKeys(const uint8_t* data, size_t size);
  int readKey() override;
  bool keyWaiting(int milliseconds) override;
  bool interactive() const override { return interactive_; }
  std::string readScriptLine() override;
  // The lines as typed, for telling echo from output.
  const std::vector<std::string>& typedLines() const { return lines_; }
  // How many keys have been taken so far.
  size_t taken() const { return next_; }

 private:
  bool interactive_;
  std::vector<int> keys_;
  size_t next_ = 0;
  long polls_ = 0;  // since the last key taken
  std::vector<std::string> lines_;
};

class WatchedScreen : public platform::ScreenDevice {
 public:
  explicit WatchedScreen(FuzzKeys& keys) : keys_(keys), scan_(keys.typedLines()) {}
  void send(std::string_view bytes) override;
  testing_support::UndefinedNumberScan& scan() { return scan_; }

 private:
  FuzzKeys& keys_;
  testing_support::UndefinedNumberScan scan_;
  size_t sinceKey_ = 0;  // bytes sent since the key last taken
  size_t lastKey_ = 0;
};

[[noreturn]] void fail(const char* what, const std::string& detail);

// Runs `dialogue` on a terminal fed from the bytes, with a printer that keeps
// its jobs, and checks what reached the screen and the paper.
using Dialogue = int (*)(platform::Terminal&, platform::Printer&);
void runDialogue(Dialogue dialogue, const uint8_t* data, size_t size);

}  // namespace fuzzing
