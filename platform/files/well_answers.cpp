#include "platform/files/well_answers.h"

#include "platform/tables/csv_tokens.h"

namespace platform {

namespace {

// The dry run's screen: nothing it is sent is kept; a refusal's reason
// comes from the dialogue as a value.
class NoScreen : public ScreenDevice {
 public:
  void send(std::string_view) override {}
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
    throw DryRunEnd{};
  }
  std::optional<std::string> lineInstead(Terminal&, const Wait& wait) override {
    if (justRefused_) tellAtTheEarlierAnswer(wait);
    justRefused_ = false;
    if (const WellAnswer* answer = take(wait, false)) return answer->text;
    throw DryRunEnd{};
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

std::string wellFaultLine(std::string_view file, const WellFault& fault) {
  std::string line = std::string(file) + ": ";
  if (fault.row > 0) {
    line += "row " + std::to_string(fault.row);
    if (fault.column > 0) line += ", column " + std::to_string(fault.column);
    line += ": ";
  }
  // A cell's control characters shown, never sent to the terminal.
  for (const char c : fault.reason) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 15];
    } else {
      line += c;
    }
  }
  return line;
}

WellSeriesReader::WellSeriesReader(const WellSeries& series) : series_(&series), rows_(series.table) {}

bool WellSeriesReader::nextRow() {
  const WellSeries& series = *series_;
  if (series.order.empty()) return rows_.next() != nullptr;
  if (step_ >= series.order.size()) return false;
  const CsvRowReader::Place place = series.order[step_++];
  gap_ = place.at == WellSeries::kGap;
  if (gap_) return true;
  CsvRowReader reader(series.table.bytes, series.table.separator, place);
  const Result<bool> read = reader.next(ordered_);
  if (!read || !*read) return false;
  ordered_.cells.resize(series.table.width);
  return true;
}

std::optional<WellAnswer> WellSeriesReader::next() {
  const WellSeries& series = *series_;
  if (series.columns.empty()) return std::nullopt;
  if (!inRow_ || nextColumn_ >= series.columns.size()) {
    inRow_ = nextRow();
    if (!inRow_) return std::nullopt;
    nextColumn_ = 0;
    ++given_;
  }
  const CsvRow& row = series.order.empty() ? rows_.current() : ordered_;
  const WellSeriesColumn& column = series.columns[nextColumn_++];
  std::string text;
  if (gap_) {
    text = series.gapAnswer;
  } else {
    // A program's own answer for the cell (a month shut in) is looked for
    // in its number as the file's grammar reads it, or in the cell.
    const std::string_view cell = row.cell(column.column);
    const Result<std::string> number = column.numbers.read(cell);
    const std::optional<std::string> own =
        column.answerOf ? column.answerOf(number ? std::string_view(*number) : cell) : std::nullopt;
    if (own) {
      text = *own;
    } else {
      text = number ? (column.figure ? column.figure(*number) : *number) : std::string(csvTrimmed(cell));
    }
  }
  WellAnswer answer{column.waitBefore + std::to_string(given_) + column.waitAfter,
                    std::move(text),
                    false,
                    gap_ ? 0 : row.row,
                    gap_ ? 0 : column.column + 1,
                    {},
                    false,
                    column.unaskedPassedOver};
  if (nextColumn_ == series.columns.size() && !series.rowRefusedAs.empty()) {
    answer.refusedAs = series.rowRefusedAs + std::to_string(given_);
  }
  return answer;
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
  } else if (found == byWait_.end() && !key && nextInSeries_) {
    // A value the dialogue does not ask of this row is passed over when
    // it asks for one after it.
    std::optional<WellAnswer> ahead = nextInSeries_;
    WellSeriesReader probe = series_;
    while (ahead && ahead->wait != wait.name && ahead->unaskedPassedOver) ahead = probe.next();
    if (ahead && ahead->wait == wait.name) {
      series_ = probe;
      fromSeries_ = std::move(*ahead);
      nextInSeries_ = series_.next();
      answer = &fromSeries_;
    }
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

void WellHook::refusedBecause(const Wait& wait, std::string_view reason) {
  if (next_) next_->refusedBecause(wait, reason);
}

void WellHook::sessionEnded() {
  if (next_) next_->sessionEnded();
}

bool WellHook::answersWaiting() const {
  return (fromWell_ && (!byWait_.empty() || nextInSeries_)) || (next_ && next_->answersWaiting());
}

std::vector<WellFault> dryRunRefusals(const WellAnswers& well, const std::function<void(Terminal&)>& dialogue) {
  NoKeys keys;
  NoScreen screen;
  Terminal terminal(keys, screen);
  DryRunHook hook(well);
  terminal.setAnswerHook(&hook);
  try {
    dialogue(terminal);
  } catch (const DryRunEnd&) {
  }
  return hook.faults;
}

}  // namespace platform
