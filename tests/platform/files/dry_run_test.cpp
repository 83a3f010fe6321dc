#include "platform/files/dry_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Terminal;
using platform::Wait;
using platform::WellAnswer;

// A dialogue of two numbers, "a" below 10 and "b" below a, each asked
// again until it is taken; "a again" is asked when b cannot be below a. It
// returns once the input has ended, as every dialogue's loop does.
void twoNumbers(Terminal& terminal) {
  double a = 0;
  for (;;) {
    a = std::stod("0" + terminal.readLine(Wait{"a"}));
    if (terminal.inputEnded()) return;
    if (a < 10) break;
    terminal.refused(Wait{"a"}, "\n  An a must be below 10  \n");
  }
  for (;;) {
    const double b = std::stod("0" + terminal.readLine(Wait{"b"}));
    if (terminal.inputEnded()) return;
    if (b < a) break;
    terminal.refused(Wait{"b"}, "A b must be below a");
    if (a == 0) a = std::stod("0" + terminal.readLine(Wait{"a again"}));
    if (terminal.inputEnded()) return;
  }
  terminal.readKey(Wait{"menu"});
}

std::string shown(const std::vector<platform::WellFault>& faults) {
  std::string text;
  for (const platform::WellFault& fault : faults) {
    text += (text.empty() ? "" : " | ") + std::to_string(fault.row) + "," + std::to_string(fault.column) + ": " +
            fault.reason;
  }
  return text;
}

WellAnswer answer(std::string wait, std::string text, long row, bool tryingOnly = false) {
  return WellAnswer{std::move(wait), std::move(text), false, row, 2, {}, tryingOnly, false};
}

// The refusals of a run that tries the answers, each with the reason the
// dialogue gives (its first line of text), at the place of the answer; a
// stand-in's own refusal is not told, and an answer the dialogue asks for
// again because of an earlier one is told at the earlier one's place.
TEST(DryRun, TellsEachRefusalWithTheDialoguesReasonAtItsPlace) {
  struct Case {
    const char* what;
    std::vector<WellAnswer> answers;
    bool askedAgain;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"every answer taken", {answer("a", "5", 1), answer("b", "2", 2)}, false, ""},
      {"a refused, its reason's first line", {answer("a", "50", 1), answer("b", "2", 2)}, false,
       "1,2: '50' is refused: An a must be below 10"},
      {"b refused", {answer("a", "5", 1), answer("b", "7", 2)}, false, "2,2: '7' is refused: A b must be below a"},
      {"a stand-in refused is not told", {answer("a", "50", 0, true)}, false, ""},
      {"b refused because of a", {answer("a", "0", 1), answer("b", "7", 2)}, true,
       "1,2: '0' is refused: '7' is refused with it: A b must be below a"},
      {"b refused, asked again itself", {answer("a", "5", 1), answer("b", "7", 2)}, true,
       "2,2: '7' is refused: A b must be below a"},
      {"b refused, a asked again but not tied to it", {answer("a", "0", 1), answer("b", "7", 2)}, false,
       "2,2: '7' is refused: A b must be below a"},
  };
  for (const Case& c : cases) {
    platform::WellAnswers well;
    well.answers = c.answers;
    if (c.askedAgain) well.askedAgain.emplace_back("a again", "a");
    EXPECT_EQ(shown(platform::dryRunRefusals(well, twoNumbers)), c.expected) << c.what;
  }
}

// The run renders nothing but keeps the screen's model, which a dialogue may
// look at: here it refuses an answer unless the screen shows it echoed. And
// the input ends at the first wait the answers leave unanswered, a line's or
// a key's, however many screens of text came before it: the dialogue sees
// it there and returns.
TEST(DryRun, KeepsTheScreenItRendersNotAndEndsAtTheFirstUnansweredWait) {
  struct Case {
    const char* what;
    std::vector<WellAnswer> answers;
    std::string passed;  // the waits the dialogue got past
  };
  const std::vector<Case> cases = {
      {"ends at a line's wait", {answer("x", "12", 1)}, "x"},
      {"ends at a key's wait", {answer("x", "12", 1), answer("y", "3", 2)}, "x y"},
  };
  for (const Case& c : cases) {
    std::string passed;
    auto echoed = [&passed](Terminal& terminal) {
      for (int k = 0; k < 200; ++k) terminal.write("a line that scrolls away\n");
      terminal.write("x? ");
      const std::string line = terminal.readLine(Wait{"x"});
      if (terminal.inputEnded()) return;
      if (terminal.screen().rowText(terminal.row() - 1).find("x? " + line) == std::string::npos) {
        terminal.refused(Wait{"x"}, "not on the screen");
      }
      passed += "x";
      terminal.readLine(Wait{"y"});
      if (terminal.inputEnded()) return;
      passed += " y";
      terminal.readKey(Wait{"menu"});
      if (terminal.inputEnded()) return;
      passed += " menu";
    };
    platform::WellAnswers well;
    well.answers = c.answers;
    EXPECT_EQ(shown(platform::dryRunRefusals(well, echoed)), "") << c.what;
    EXPECT_EQ(passed, c.passed) << c.what;
  }
}

// Once the input has ended it stays ended: a dialogue that reads on gets
// nothing at once, though the well has answers for later waits, and what it
// refuses then is not told (nothing was taken).
TEST(DryRun, AfterTheInputEndsEveryReadGivesNothingAndNothingIsRefused) {
  std::vector<std::string> read;
  bool endedAtX = false;
  auto readsOn = [&](Terminal& terminal) {
    read.push_back(terminal.readLine(Wait{"a"}));
    read.push_back(terminal.readLine(Wait{"x"}));
    endedAtX = terminal.inputEnded();
    read.push_back(terminal.readLine(Wait{"b"}));
    read.push_back(terminal.readLine(Wait{"a"}));
    terminal.refused(Wait{"a"}, "a refused");
    read.push_back(std::to_string(terminal.readKey(Wait{"c"})));
    terminal.refused(Wait{"c"}, "c refused");
  };
  platform::WellAnswers well;
  well.answers = {answer("a", "1", 1), answer("b", "2", 2), WellAnswer{"c", "y", true, 3, 2, {}, false, false}};
  EXPECT_EQ(shown(platform::dryRunRefusals(well, readsOn)), "");
  EXPECT_TRUE(endedAtX);
  EXPECT_EQ(read, (std::vector<std::string>{"1", "", "", "", "0"}));
}

// A series tried as the file was read gives none of its answers to the run
// that tries the values: however long, it ends at the series' first wait.
// Another series is given there row by row.
TEST(DryRun, EndsAtTheFirstWaitOfASeriesTriedAsRead) {
  static constexpr std::string_view kMonths = "5\n4\n3\n";
  for (const bool triedAsRead : {false, true}) {
    platform::WellAnswers well;
    well.answers = {answer("months", "3", 1)};
    well.series.table = platform::WellTablePlace{kMonths, ',', {0, 3}, 3, 1, std::nullopt, {}};
    well.series.columns.push_back(platform::WellSeriesColumn{0, "month ", " oil", platform::NumberColumn(), false, {}, {}});
    well.series.triedAsRead = triedAsRead;
    std::vector<std::string> given;
    auto months = [&given](Terminal& terminal) {
      const int count = std::stoi("0" + terminal.readLine(Wait{"months"}));
      for (int k = 1; k <= count; ++k) {
        const std::string line = terminal.readLine(Wait{"month " + std::to_string(k) + " oil"});
        if (terminal.inputEnded()) return;
        given.push_back(line);
      }
      terminal.readKey(Wait{"menu"});
    };
    EXPECT_EQ(shown(platform::dryRunRefusals(well, months)), "");
    const std::vector<std::string> expected = triedAsRead ? std::vector<std::string>{} : std::vector<std::string>{"5", "4", "3"};
    EXPECT_EQ(given, expected) << (triedAsRead ? "tried as read" : "not tried as read");
  }
}

}  // namespace
