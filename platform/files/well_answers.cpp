#include "platform/files/well_answers.h"

#include "platform/tables/csv_reader.h"
#include "platform/tables/well_groups.h"

namespace platform {

namespace {

// What the dry run writes: the screen's bytes, kept to find the reason of
// a refusal in.
class KeptScreen : public ScreenDevice {
 public:
  void send(std::string_view bytes) override {
    if (keeping) text += bytes;
  }
  // From now on the bytes are kept (after a refusal), or none are.
  void keep(bool on) {
    keeping = on;
    text.clear();
  }
  std::string text;
  bool keeping = false;
};

// The end of a dry run: a wait that the well does not answer.
struct DryRunEnd {};

class NoKeys : public KeySource {
 public:
  int readKey() override { throw DryRunEnd{}; }
  bool keyWaiting(int) override { return false; }
  bool interactive() const override { return false; }
  std::string readScriptLine() override { throw DryRunEnd{}; }
};

// The first line of text of the screen's bytes, without control sequences
// and the blanks around it.
std::string firstTextLine(std::string_view bytes) {
  std::string line;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == '\x1b') {
      if (at + 1 < bytes.size() && bytes[at + 1] == '[') {
        at += 2;
        while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7e)) ++at;
      } else {
        ++at;
      }
      continue;
    }
    if (c == '\n') {
      if (line.find_first_not_of(' ') != std::string::npos) break;
      line.clear();
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x20) line += c;
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

class DryRunHook : public WellHook {
 public:
  DryRunHook(const WellAnswers& well, KeptScreen& screen) : WellHook(well, nullptr, true), screen_(screen) {}

  std::optional<int> keyInstead(Terminal& terminal, const Wait& wait) override {
    noteRefusal(terminal);
    if (const WellAnswer* answer = take(wait, true)) return static_cast<unsigned char>(answer->text[0]);
    throw DryRunEnd{};
  }
  std::optional<std::string> lineInstead(Terminal& terminal, const Wait& wait) override {
    noteRefusal(terminal);
    if (const WellAnswer* answer = take(wait, false)) return answer->text;
    throw DryRunEnd{};
  }
  void refused(const Wait& wait) override {
    if (!lastGiven_ || wait.name != lastWait_) return;
    pending_ = *lastGiven_;
    terminal_->flush();
    screen_.keep(true);
  }
  void setTerminal(Terminal& terminal) { terminal_ = &terminal; }
  // At the end of the run, a refusal whose reason is still to be read.
  void finish() {
    if (!terminal_) return;
    noteRefusal(*terminal_);
  }

  std::vector<WellFault> faults;

 private:
  void noteRefusal(Terminal& terminal) {
    if (!pending_) return;
    terminal.flush();
    std::string reason = firstTextLine(screen_.text);
    screen_.keep(false);
    if (reason.empty()) reason = "refused";
    const std::string what = pending_->refusedAs.empty() ? csvQuoted(pending_->text) : pending_->refusedAs;
    faults.push_back(WellFault{pending_->row, pending_->column, what + " is refused: " + reason});
    pending_.reset();
  }

  KeptScreen& screen_;
  Terminal* terminal_ = nullptr;
  std::optional<WellAnswer> pending_;
};

}  // namespace

std::string wellFaultLine(std::string_view file, const WellFault& fault) {
  std::string line = std::string(file) + ": ";
  if (fault.row > 0) {
    line += "row " + std::to_string(fault.row);
    if (fault.column > 0) line += ", column " + std::to_string(fault.column);
    line += ": ";
  }
  return line + fault.reason;
}

namespace {
// The bytes as a reader counts its places: after a byte order mark.
std::string_view afterMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}
}  // namespace

WellSeriesReader::WellSeriesReader(const WellSeries& series)
    : series_(series), reader_(afterMark(series.bytes), series.separator, series.from) {}

std::optional<WellAnswer> WellSeriesReader::next() {
  if (given_ >= series_.count) return std::nullopt;
  for (;;) {
    const Result<bool> read = reader_.next(row_);
    if (!read || !*read) return std::nullopt;
    if (!series_.wellColumn || wellKey(row_.cell(*series_.wellColumn)) == series_.wellKey) break;
  }
  ++given_;
  const std::string_view cell = row_.cell(series_.column);
  std::optional<std::string> text = series_.answerOf ? series_.answerOf(cell) : std::nullopt;
  if (!text) {
    const Result<std::string> number = csvNumberCell(cell);
    text = number ? *number : std::string(csvTrimmed(cell));
  }
  return WellAnswer{series_.waitBefore + std::to_string(given_) + series_.waitAfter,
                    std::move(*text),
                    false,
                    row_.row,
                    series_.column + 1,
                    {},
                    false};
}

std::vector<WellAnswer> WellAnswers::listed() const {
  std::vector<WellAnswer> all = answers;
  WellSeriesReader reader(series);
  while (std::optional<WellAnswer> answer = reader.next()) all.push_back(std::move(*answer));
  return all;
}

WellHook::WellHook(const WellAnswers& well, AnswerHook* next, bool trying) : series_(well.series), next_(next) {
  for (const WellAnswer& answer : well.answers) {
    if (trying || !answer.tryingOnly) byWait_.emplace(answer.wait, &answer);
  }
  nextInSeries_ = series_.next();
}

const WellAnswer* WellHook::take(const Wait& wait, bool key) {
  if (wait.system) return nullptr;
  const WellAnswer* answer = nullptr;
  const auto found = byWait_.find(wait.name);
  if (found != byWait_.end() && found->second->key == key) {
    answer = found->second;
    byWait_.erase(found);
  } else if (found == byWait_.end() && !key && nextInSeries_ && nextInSeries_->wait == wait.name) {
    fromSeries_ = std::move(*nextInSeries_);
    nextInSeries_ = series_.next();
    answer = &fromSeries_;
  }
  if (!answer) {
    fromWell_ = false;
    return nullptr;
  }
  lastGiven_ = answer;
  lastWait_ = wait.name;
  return answer;
}

std::optional<int> WellHook::keyInstead(Terminal& terminal, const Wait& wait) {
  if (next_) {
    if (std::optional<int> given = next_->keyInstead(terminal, wait)) return given;
  }
  const WellAnswer* answer = take(wait, true);
  if (!answer) return std::nullopt;
  const int key = static_cast<unsigned char>(answer->text[0]);
  if (next_) next_->keyTaken(wait, key);
  return key;
}

std::optional<std::string> WellHook::lineInstead(Terminal& terminal, const Wait& wait) {
  if (next_) {
    if (std::optional<std::string> given = next_->lineInstead(terminal, wait)) return given;
  }
  const WellAnswer* answer = take(wait, false);
  if (!answer) return std::nullopt;
  if (next_) next_->lineTaken(wait, answer->text);
  return answer->text;
}

void WellHook::keyTaken(const Wait& wait, int key) {
  if (next_) next_->keyTaken(wait, key);
}

void WellHook::lineTaken(const Wait& wait, const std::string& line) {
  if (next_) next_->lineTaken(wait, line);
}

void WellHook::refused(const Wait& wait) {
  if (next_) next_->refused(wait);
}

void WellHook::sessionEnded() {
  if (next_) next_->sessionEnded();
}

void WellHook::passedOver(const Wait& wait) {
  if (next_) next_->passedOver(wait);
}

bool WellHook::answersWaiting() const {
  return (fromWell_ && (!byWait_.empty() || nextInSeries_)) || (next_ && next_->answersWaiting());
}

std::vector<WellFault> dryRunRefusals(const WellAnswers& well, const std::function<void(Terminal&)>& dialogue) {
  NoKeys keys;
  KeptScreen screen;
  Terminal terminal(keys, screen);
  DryRunHook hook(well, screen);
  hook.setTerminal(terminal);
  terminal.setAnswerHook(&hook);
  try {
    dialogue(terminal);
  } catch (const DryRunEnd&) {
  }
  hook.finish();
  return hook.faults;
}

}  // namespace platform
