#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz/layout_width.h"
#include "platform/terminal/terminal.h"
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
// number without a value ("inf", "nan"), on kMaxPollsPerKey looks for a key
// between two keys read, on a dialogue that returns a status other than 0,
// and on a line wider than its layout: a screen row past 80 columns (see
// ScreenWidthWatch) or a report line past the widest its layout allows.
// Crashes and undefined behaviour are the sanitizers' to catch.
//
// A long table for one key is legitimate work: BELKO takes counts of up to
// 16,777,216 months and TARVO projects up to 1,000,000 rows, well over a
// gigabyte of screen. So when one key has brought kProgressCheckBytes, the
// latest output is looked at:
//   - a screen cleared again and again without a key fails at once;
//   - a table that scrolls on with lines that differ (months, figures) ends
//     the run quietly there, as if the input had ended;
//   - lines that scroll but repeat go on: TARVO's rows look alike when the
//     step is below their rounding, and its 1,000,000 rows stay below
//     kMaxRepeatingBytes, past which such a run fails as one that would not
//     end (a refusal asked again and again without a key, say).

namespace fuzzing {

inline constexpr size_t kProgressCheckBytes = size_t{2} << 20;
inline constexpr size_t kMaxRepeatingBytes = size_t{96} << 20;
inline constexpr long kMaxPollsPerKey = 1000;

enum class Progress { Redrawn, Repeating, Moving };

// What a piece of screen output shows: Redrawn when it clears the screen or
// holds fewer than 16 line ends; Moving when at least half of its lines
// differ from each other; Repeating otherwise.
Progress progressOf(std::string_view piece);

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
  // Called before every key or line is taken, while input remains.
  void beforeEachKey(std::function<void()> call) { beforeKey_ = std::move(call); }

 private:
  bool interactive_;
  std::vector<int> keys_;
  size_t next_ = 0;
  long polls_ = 0;  // since the last key taken
  std::vector<std::string> lines_;
  std::function<void()> beforeKey_;
};

class WatchedScreen : public platform::ScreenDevice {
 public:
  explicit WatchedScreen(FuzzKeys& keys)
      : keys_(keys), scan_(keys.typedLines()), width_(typedLinesShort(keys.typedLines())) {}
  // The terminal whose grid is checked after every send.
  void watch(const platform::Terminal& terminal) { terminal_ = &terminal; }
  void send(std::string_view bytes) override;
  void graphicsMode(bool shown) override;
  testing_support::UndefinedNumberScan& scan() { return scan_; }
  // Set once a long table has shown its progress; nothing more is looked at.
  bool endedLong() const { return endedLong_; }

 private:
  void checkGrid();

  FuzzKeys& keys_;
  const platform::Terminal* terminal_ = nullptr;
  bool endedLong_ = false;
  testing_support::UndefinedNumberScan scan_;
  ScreenWidthWatch width_;
  size_t sinceKey_ = 0;  // bytes sent since the key last taken
  static constexpr size_t kRecentBytes = 64 << 10;
  std::string recent_;  // the last of them, for telling progress
  size_t lastKey_ = 0;
};

[[noreturn]] void fail(const char* what, const std::string& detail);

// How wide a program's report lines may be.
struct ReportLayout {
  int widest;       // columns
  Figures figures;  // whether a wide figure widens its line
};

// Runs `dialogue` on a terminal fed from the bytes, with a printer that keeps
// its jobs, and checks what reached the screen and the paper.
using Dialogue = std::function<int(platform::Terminal&, platform::Printer&)>;
void runDialogue(const Dialogue& dialogue, const ReportLayout& layout, const uint8_t* data, size_t size);

// The same with the caller's printer, whose kept jobs are checked after the
// run; for a printer that refuses or fails, `printed` is what reached it.
// `beforeKey` is called with the terminal before every key the dialogue takes.
using KeyWatch = std::function<void(const platform::Terminal&)>;
void runDialogue(const Dialogue& dialogue, const ReportLayout& layout, const uint8_t* data, size_t size,
                 platform::Printer& printer, const std::vector<std::string>& printed, const KeyWatch& beforeKey = {});

// Every screen row seen at any send, for a replay that tells which screens
// a corpus reaches, and "[graphics screen]" when one was shown and
// "[report printed]" when a report reached the printer; null (the default)
// records nothing.
void recordScreenRows(std::unordered_set<std::string>* rows);

}  // namespace fuzzing
