// Either program's whole dialogue (see fuzz_session.h) with a printer that
// keeps some reports and refuses, breaks off or stalls on others, as the
// first input byte says. Every report that does not get there must be told
// on the screen, with its problem line, before the next key is taken; the
// notice takes one key and no more, and the dialogue goes on.
//
// The keys are always typed at a keyboard: from a script, a report that
// fails ends the program at once with its own status, which the end-to-end
// tests check. The first byte: bit 0 unused, bit 1 the program (0 TARVO,
// 1 BELKO), bits 2 to 7 what the printer does with the
// first, second and third report (two bits each, then again in turn):
// 0 keeps it, 1 refuses it at the start, 2 takes part of it and fails, 3
// stalls.
#include <cstdint>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "gas/tarvo.h"
#include "oil/dialogue.h"
#include "platform/terminal/screen_grid.h"

namespace {

constexpr fuzzing::ReportLayout kTarvoLayout{10 + 61, fuzzing::Figures::AsOneColumn};
constexpr fuzzing::ReportLayout kBelkoLayout{80, fuzzing::Figures::Counted};

constexpr const char* kNoticeEnd = "Nothing was printed. Press any key to continue.";

// Problem lines of every shape the notice must show: short, long enough to
// be wrapped, with wide characters.
constexpr const char* kProblems[] = {
    "The report could not be printed to /nowhere/report.txt: Permission denied",
    "The report could not be printed to the command \"lpr -P office\": it took nothing for 30 seconds",
    "The report could not be printed to the command \"sh -c 'cat >/dev/lp0; exit 3'\": it ended with status 3 "
    "after taking 1234 bytes of the report; what it said: lp0: printer on fire, out of paper, please call the "
    "office",
    "The report could not be printed to /tmp/報告書.txt: No space left on device",
};

enum class Behaviour { Keep, Refuse, BreakOff, Stall };

class FlakyPrinter;

// One report: kept whole, or failed as the printer was told.
class FlakyJob : public platform::PrintJob {
 public:
  FlakyJob(FlakyPrinter& printer, Behaviour behaviour, int index) : printer_(printer), behaviour_(behaviour), index_(index) {}
  void write(std::string_view bytes) override;
  platform::Status finish() override;

 private:
  FlakyPrinter& printer_;
  Behaviour behaviour_;
  int index_;
  std::string bytes_;
};

class FlakyPrinter : public platform::Printer {
 public:
  explicit FlakyPrinter(unsigned pattern) : pattern_(pattern) {}
  std::unique_ptr<platform::PrintJob> startJob() override {
    const int index = jobs_++;
    const auto behaviour = static_cast<Behaviour>((pattern_ >> (2 * (index % 3))) & 3);
    return std::make_unique<FlakyJob>(*this, behaviour, index);
  }
  platform::Status print(std::string_view bytes) override {
    const std::unique_ptr<platform::PrintJob> job = startJob();
    job->write(bytes);
    return job->finish();
  }

  std::vector<std::string> kept;  // the reports that got there
  std::string noticeDue;          // the problem of the report that failed last, until its notice is seen
  int keysAtNotice = 0;           // keys taken while the notice was shown

 private:
  unsigned pattern_;
  int jobs_ = 0;
};

void FlakyJob::write(std::string_view bytes) {
  if (behaviour_ == Behaviour::Keep || behaviour_ == Behaviour::BreakOff) bytes_ += bytes;
}

platform::Status FlakyJob::finish() {
  if (!printer_.noticeDue.empty()) fuzzing::fail("print notice", "a report started before the last failure was told");
  if (behaviour_ == Behaviour::Keep) {
    printer_.kept.push_back(bytes_);
    return {};
  }
  const std::string problem = kProblems[(index_ + static_cast<int>(behaviour_)) % std::size(kProblems)];
  printer_.noticeDue = problem;
  printer_.keysAtNotice = 0;
  return platform::Failure{problem};
}

// What the screen shows, one row after another joined by blanks.
std::string screenText(const platform::Terminal& terminal) {
  std::string all;
  for (int r = 0; r < platform::kScreenRows; ++r) all += terminal.screen().rowText(r) + " ";
  return all;
}

// The words of the problem, as the notice wraps them, all on the screen.
bool showsProblem(const std::string& screen, const std::string& problem) {
  std::string collapsed;
  for (size_t k = 0; k < screen.size(); ++k) {
    if (screen[k] == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += screen[k];
  }
  return collapsed.find(problem) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned first = size == 0 ? 0 : data[0];
  const bool belko = (first & 2) != 0;
  FlakyPrinter printer(first >> 2);
  const fuzzing::KeyWatch watch = [&printer](const platform::Terminal& terminal) {
    const std::string screen = screenText(terminal);
    const bool noticeShown = screen.find(kNoticeEnd) != std::string::npos;
    if (!printer.noticeDue.empty()) {
      if (!noticeShown || !showsProblem(screen, printer.noticeDue))
        fuzzing::fail("print notice", "a report failed and the next key is asked on a screen without its notice:\n" +
                                          terminal.screen().text());
      printer.noticeDue.clear();
      printer.keysAtNotice = 1;
    } else if (noticeShown && printer.keysAtNotice > 0) {
      fuzzing::fail("print notice", "the notice took more than one key, and what was typed after it was lost");
    } else {
      printer.keysAtNotice = 0;
    }
  };
  const fuzzing::Dialogue dialogue = [belko](platform::Terminal& terminal, platform::Printer& paper) {
    return belko ? runBelko(terminal, paper) : runTarvo(terminal, paper, platform::Display{true, true, true});
  };
  std::vector<uint8_t> keys(data, data + size);
  if (!keys.empty()) keys[0] &= ~1u;  // at a keyboard
  fuzzing::runDialogue(dialogue, belko ? kBelkoLayout : kTarvoLayout, keys.data(), keys.size(), printer, printer.kept,
                       watch);
  return 0;
}
