/*
 * Answers each wait for input by reading the prompt off the watched terminal, choosing a rule and
 * logging the reply, all in nextAnswer(). readKey() queues the keys of an answer and hands out one
 * per call, so the screen is read again only once the queue is empty; readScriptLine() returns the
 * whole answer at once. Without a call to watch() first, prompt and screen are empty text.
 */
#include "tests/support/answering_keys.h"

namespace testing_support {

std::string promptAtCursor(const platform::Terminal& terminal) {
  const platform::ScreenGrid& grid = terminal.screen();
  std::string before;
  for (int c = 0; c < terminal.column(); ++c) {
    const char32_t cell = grid.cell(terminal.row(), c);
    // A wide character fills two cells; skipping its right half adds it once.
    if (cell != platform::kWideRightHalf) platform::appendUtf8(before, cell);
  }
  if (before.find_first_not_of(' ') != std::string::npos) return before;
  for (int r = terminal.row() - 1; r >= 0; --r) {
    const std::string text = grid.rowText(r);
    if (!text.empty()) return text;
  }
  return {};
}

// asked_ is sized from rules_, not from the moved parameter, which relies on rules_ being declared
// first.
AnsweringKeys::AnsweringKeys(std::vector<Rule> rules, bool interactive, std::size_t mostAnswers)
    : rules_(std::move(rules)), asked_(rules_.size(), 0), interactive_(interactive), mostAnswers_(mostAnswers) {}

// Compares the end of the previous prompt: "Point 3 ? " followed by "? " counts, the reverse does
// not. An empty next prompt does not count.
bool askedAgain(const std::string& previous, const std::string& next) {
  return previous.size() >= next.size() && !next.empty() &&
         previous.compare(previous.size() - next.size(), next.size(), next) == 0;
}

bool askedAgain(const AnsweringKeys::Answer& previous, const AnsweringKeys::Answer& next) {
  return previous.rule == next.rule && askedAgain(previous.prompt, next.prompt);
}

const AnsweringKeys::Rule& AnsweringKeys::ruleFor(const std::string& prompt, const std::string& screen) const {
  for (const Rule& rule : rules_)
    if (prompt.find(rule.prompt) != std::string::npos && screen.find(rule.onScreen) != std::string::npos) return rule;
  // log_ has an entry whenever lastRule_ is set, since nextAnswer() sets the one and then fills
  // the other.
  if (lastRule_ && askedAgain(log_.back().prompt, prompt)) return *lastRule_;
  throw Unanswered{prompt};
}

std::string AnsweringKeys::nextAnswer(Kind& kind) {
  const std::string prompt = terminal_ ? promptAtCursor(*terminal_) : std::string();
  const std::string screen = terminal_ ? terminal_->screen().text() : std::string();
  if (log_.size() >= mostAnswers_) throw Unanswered{prompt};
  const Rule& rule = ruleFor(prompt, screen);
  lastRule_ = &rule;
  const auto index = static_cast<std::size_t>(&rule - rules_.data());
  std::size_t& asked = asked_[index];
  // Answers "a", "b" are given as a, b, b, b. Each rule needs at least one answer.
  const std::string& answer = rule.answers[std::min(asked, rule.answers.size() - 1)];
  ++asked;
  kind = rule.kind;
  log_.push_back({prompt, answer, screen, terminal_ ? terminal_->row() : 0, index});
  return answer;
}

int AnsweringKeys::readKey() {
  if (pending_.empty()) {
    Kind kind;
    const std::string answer = nextAnswer(kind);
    if (interactive_) {
      const std::u32string keys = platform::decodeTypedText(answer);
      if (kind == Kind::Key) {
        pending_.push_back(keys.empty() ? platform::kKeyEnter : static_cast<int>(keys.front()));
      } else {
        pending_.insert(pending_.end(), keys.begin(), keys.end());
        pending_.push_back(platform::kKeyEnter);
      }
    } else {
      // Piped: every wait for a key takes one byte.
      for (char byte : answer) pending_.push_back(static_cast<unsigned char>(byte));
      // An empty key answer becomes Enter before the cut to one byte below; otherwise resize(1)
      // would fill the empty queue with a key 0. A key of several UTF-8 bytes sends only its
      // first.
      if (kind == Kind::Line || answer.empty()) pending_.push_back(platform::kKeyEnter);
      if (kind == Kind::Key) pending_.resize(1);
    }
  }
  const int key = pending_.front();
  pending_.pop_front();
  return key;
}

// Does not wait: a key is ready only while an answer is partly read.
bool AnsweringKeys::keyWaiting(int) { return !pending_.empty(); }

std::string AnsweringKeys::readScriptLine() {
  Kind kind;
  return nextAnswer(kind);
}

std::string AnsweringKeys::transcript() const {
  std::string text;
  for (const Answer& answer : log_) {
    std::string shown = answer.answer.size() > 40 ? answer.answer.substr(0, 20) + "... (" +
                                                        std::to_string(answer.answer.size()) + " bytes)"
                                                  : answer.answer;
    text += "[" + answer.prompt + "] <- [" + shown + "]\n";
  }
  return text;
}

}  // namespace testing_support
