#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "oil/print_stream.h"
#include "platform/terminal/terminal.h"

// BELKO's typed input: the syntax of a typed number and of a typed text
// item, and the Console, which reads them at the keyboard under the screen's
// stream.

namespace belko {

// The value of one typed numeric line: an optional sign, digits with an
// optional point, an optional exponent (E or e, optionally signed), blanks
// around it. A line of blanks only is 0. Nothing when the line is not such a
// number or the number is beyond the single range; a number too small for a
// single is 0.
std::optional<float> parseNumber(std::string_view line);

// A month's production figure cannot be negative, which has no logarithm:
// the reason, or empty when it can be taken.
std::string_view productionRefusal(float barrels);

// A typed line as Console::inputNumberOrWord takes it, a pure rule: the
// number, or nothing for the word (blanks around it and letter case
// aside) unless the word is refused this time (wordRefusal); otherwise
// not taken, with the reason shown under it and the one the wait is told
// (the word's refusal is told without one).
struct NumberOrWord {
  bool taken = false;
  std::optional<float> value;  // taken: nothing for the word
  std::string_view shown, told;
};
NumberOrWord numberOrWord(std::string_view line, std::string_view (*refusal)(float value), std::string_view word,
                          std::string_view wordRefusal);

// The text of one typed item: blanks around it dropped, and the quotes taken
// off a text in double quotes. Nothing when a comma stands outside quotes or
// something other than blanks follows the closing quote.
std::optional<std::string> parseTextItem(std::string_view line);

// The keyboard side: the screen's stream and the three kinds of input.
class Console {
 public:
  // A reason why a typed number is refused, or empty when it is taken.
  using Refusal = std::string_view (*)(float value);

  explicit Console(platform::Terminal& terminal);

  PrintStream& screen() { return screen_; }
  // The terminal, for the graphics screen.
  platform::Terminal& terminal() { return terminal_; }

  // Screen empty, cursor at the top-left corner.
  void clearConsole();
  // Each input is at a named wait (see oil/waits.h); every refusal is told
  // to the terminal at its wait before the prompt is asked again.
  // Any one key; which key it was does not matter.
  void awaitKey(const platform::Wait& wait);
  // The prompt, then "? " where `askMark` is set; a line that is not a number
  // gets "Redo from start" and the same prompt again. Enter alone is 0.
  float inputNumber(const platform::Wait& wait, std::string_view prompt, bool askMark);
  // As above; a number that `refusal` gives a reason for gets that reason on
  // a line of its own and the same prompt again.
  float inputNumber(const platform::Wait& wait, std::string_view prompt, bool askMark, Refusal refusal);
  // As above, and a line that is `word` (blanks around it and letter case
  // aside) is taken too, as nothing; unless `wordRefusal` gives a reason
  // why it cannot be taken this time.
  std::optional<float> inputNumberOrWord(const platform::Wait& wait, std::string_view prompt, bool askMark,
                                         Refusal refusal, std::string_view word, std::string_view wordRefusal);
  // The whole line exactly as typed.
  std::string inputLine(const platform::Wait& wait, std::string_view prompt);
  // One text item (see parseTextItem), with "Redo from start" for a line
  // that is not one.
  std::string inputText(const platform::Wait& wait, std::string_view prompt);
  // The answer just taken ends the session.
  void sessionEnded() { terminal_.sessionEnded(); }
  // The input has ended (a run that tries a well file's values has used
  // them): every input gives nothing, and the dialogue leaves its run.
  bool inputEnded() const { return terminal_.inputEnded(); }

  // Sends what is still gathered for the screen.
  void flush() {
    screen_.sendLine();
    terminal_.flush();
  }
  // A report that did not reach the printer: the problem on a cleared
  // screen and a wait for any key.
  void showPrintProblem(const std::string& problem);

 private:
  std::string readAnswer(const platform::Wait& wait, std::string_view prompt);
  void writeLine(std::string_view text);

  platform::Terminal& terminal_;
  PrintStream screen_;
  // A prompt and its "? ", in a room of its own that a history's many
  // prompts use again.
  std::string markedPrompt_;
};

}  // namespace belko
