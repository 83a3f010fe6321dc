#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace testing_support {

// Thrown when a dialogue asks what no rule answers, or asks more often than
// a run allows: it would have left the user stuck at a prompt.
struct Unanswered {
  std::string prompt;
};

// A user who reads the screen. At every wait for input it finds the prompt
// (the text before the cursor on its row; where the cursor stands at the
// start of an empty row, the last text above it) and answers with the first
// rule whose text the prompt contains (a prompt asked again that no rule
// fits any more, its menu scrolled away, keeps the rule it had). A rule's
// answers are given in turn, and its last one again whenever it is asked
// once more.
class AnsweringKeys : public platform::KeySource {
 public:
  enum class Kind { Line, Key };
  struct Rule {
    std::string prompt;  // a part of the prompt as the screen shows it
    Kind kind;
    // UTF-8; a byte that is not part of a character is typed as U+FFFD, as
    // the keyboard reader takes it, and a NUL as the key 0. Piped, a line
    // goes as its bytes. A key is the first character of its answer.
    std::vector<std::string> answers;
    // Answers the prompt only while this text is on the screen ("": always).
    std::string onScreen = {};
  };
  // One answer given, and where it was given.
  struct Answer {
    std::string prompt;
    std::string answer;
    std::string screen;  // the whole screen when the prompt was answered
    int cursorRow = 0;
    std::size_t rule = 0;  // the index of the rule that answered
  };

  explicit AnsweringKeys(std::vector<Rule> rules, bool interactive = true, std::size_t mostAnswers = 400);
  // The screen whose prompts are read.
  void watch(const platform::Terminal& terminal) { terminal_ = &terminal; }

  int readKey() override;
  bool keyWaiting(int milliseconds) override;
  bool interactive() const override { return interactive_; }
  std::string readScriptLine() override;

  const std::vector<Answer>& answers() const { return log_; }
  // The prompts and their answers in order, long answers shortened, for a
  // failure message.
  std::string transcript() const;

 private:
  const Rule& ruleFor(const std::string& prompt, const std::string& screen) const;
  // Finds the prompt, logs the answer and returns it with its kind.
  std::string nextAnswer(Kind& kind);

  std::vector<Rule> rules_;
  std::vector<std::size_t> asked_;  // per rule
  bool interactive_;
  std::size_t mostAnswers_;
  const platform::Terminal* terminal_ = nullptr;
  std::deque<int> pending_;  // keys of the answer being typed
  std::vector<Answer> log_;
  const Rule* lastRule_ = nullptr;
};

// The prompt where the cursor stands, as AnsweringKeys reads it.
std::string promptAtCursor(const platform::Terminal& terminal);

// Whether the next prompt is the previous one asked again: the same text,
// or its end alone (BELKO asks a data point again with "? " only).
bool askedAgain(const std::string& previous, const std::string& next);
// The same for two answers: also answered by the same rule.
bool askedAgain(const AnsweringKeys::Answer& previous, const AnsweringKeys::Answer& next);

}  // namespace testing_support
