#include "platform/files/dry_run.h"

#include <algorithm>

#include "platform/tables/csv_tokens.h"

namespace platform {

namespace {

// The dry run's screen: the terminal keeps its model (the dialogue may look
// at it) but renders nothing of it, neither bytes nor cells; a refusal's
// reason comes from the dialogue as a value.
class NoScreen : public ScreenDevice {
 public:
  Rendering rendering() const override { return Rendering::kCells; }
  void send(std::string_view) override {}
  void present(const ScreenGrid&, const GraphicsScreen*) override {}
};

// The keys of a dry run: none, and never any. At the first wait the well
// does not answer the terminal reads nothing from them and says its input
// has ended; every read after it gives nothing at once, and the dialogue's
// loops leave the run (Terminal::inputEnded).
class NoKeys : public KeySource {
 public:
  int readKey() override { return 0; }
  bool keyWaiting(int) override { return false; }
  bool interactive() const override { return false; }
  std::string readScriptLine() override { return {}; }
  bool exhausted() const override { return true; }
};

// The first line of a reason that holds text, without the blanks around it.
std::string firstLine(std::string_view reason) {
  while (!reason.empty()) {
    const std::size_t end = std::min(reason.find('\n'), reason.size());
    const std::string_view line = csvTrimmed(reason.substr(0, end));
    if (!line.empty()) return std::string(line);
    reason.remove_prefix(std::min(end + 1, reason.size()));
  }
  return {};
}

class DryRunHook : public WellHook {
 public:
  explicit DryRunHook(const WellAnswers& well) : WellHook(well, nullptr, true), well_(well) {}

  std::optional<int> keyInstead(Terminal&, const Wait& wait) override {
    justRefused_ = false;
    if (const WellAnswer* answer = take(wait, true)) return static_cast<unsigned char>(answer->text[0]);
    return std::nullopt;
  }
  std::optional<std::string> lineInstead(Terminal&, const Wait& wait) override {
    if (justRefused_) tellAtTheEarlierAnswer(wait);
    justRefused_ = false;
    if (const WellAnswer* answer = take(wait, false)) return answer->text;
    return std::nullopt;
  }
  void refused(const Wait& wait) override { refusedBecause(wait, {}); }
  void refusedBecause(const Wait& wait, std::string_view told) override {
    if (!lastGiven_ || wait.name != lastWait_ || lastGiven_->tryingOnly) return;
    std::string reason = firstLine(told);
    if (reason.empty()) reason = "refused";
    const std::string what = lastGiven_->refusedAs.empty() ? csvQuoted(lastGiven_->text) : lastGiven_->refusedAs;
    faults.push_back(WellFault{lastGiven_->row, lastGiven_->column, what + " is refused: " + reason});
    refusedWhat_ = what;
    refusedReason_ = reason;
    justRefused_ = true;
  }

  std::vector<WellFault> faults;

 private:
  // The refusal just told, when the dialogue asks again for an earlier
  // answer: told at that answer's place, for it is what is wrong.
  void tellAtTheEarlierAnswer(const Wait& wait) {
    for (const auto& [again, earlier] : well_.askedAgain) {
      if (again != wait.name) continue;
      for (const WellAnswer& answer : well_.answers) {
        if (answer.wait != earlier || answer.row == 0) continue;
        faults.back() = WellFault{answer.row, answer.column,
                                  csvQuoted(answer.text) + " is refused: " + refusedWhat_ + " is refused with it: " +
                                      refusedReason_};
        return;
      }
    }
  }

  const WellAnswers& well_;
  bool justRefused_ = false;
  std::string refusedWhat_, refusedReason_;
};

}  // namespace

std::vector<WellFault> dryRunRefusals(const WellAnswers& well, const std::function<void(Terminal&)>& dialogue) {
  NoKeys keys;
  NoScreen screen;
  Terminal terminal(keys, screen);
  DryRunHook hook(well);
  terminal.setAnswerHook(&hook);
  // It returns at the first wait the well does not answer.
  dialogue(terminal);
  return hook.faults;
}

}  // namespace platform
