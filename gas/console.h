#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/terminal.h"

// The console operations every TARVO screen is written with, over the
// platform's 80 x 25 terminal.

namespace tarvo {

// A typed line read as a number.
struct TypedNumber {
  // The decimal number the line begins with: leading blanks, an optional
  // sign, digits with an optional point and fraction, an optional exponent.
  // What follows it is ignored; a line that does not begin with a number
  // gives 0. A number beyond double precision's range gives an infinity.
  double value = 0;
  // A comma and a digit follow the number ("1,000,000", "0,7"): a figure
  // typed with separators, of which the value would hold only a part.
  bool separated = false;
};

TypedNumber typedNumber(std::string_view line);
// The value of typedNumber.
double leadingNumber(std::string_view text);

class Console {
 public:
  explicit Console(platform::Terminal& terminal) : terminal_(terminal) {}

  // Blanks rows 0 to 24, columns 0 to 79; the cursor stays.
  void clearScreen();
  void homeCursor();
  void moveCursor(int row, int column);
  void clearAndHome();
  // Cleared, with the cursor at the start of row 4.
  void clearForPrompt();
  // (78 - length) / 2 blanks, then the text; no line end.
  void printCentred(std::string_view text);

  void write(std::string_view text);
  // One row of a long table: printable ASCII text and then the line end.
  void writeTableRow(std::string_view row);
  void writef(const char* pattern, ...) __attribute__((format(printf, 2, 3)));

  // One key, not echoed, at the named wait (see gas/waits.h); its code.
  int waitForKey(const platform::Wait& wait);
  // One typed line, echoed and editable; the line end is not kept.
  std::string readLine(const platform::Wait& wait);
  // A typed line read as a number.
  TypedNumber readTypedNumber(const platform::Wait& wait);
  // The same line's leading number.
  double readNumber(const platform::Wait& wait);
  // The answer just taken at the wait is refused and asked again.
  void refused(const platform::Wait& wait, std::string_view reason) { terminal_.refused(wait, reason); }
  // The answer just taken ends the session.
  void sessionEnded() { terminal_.sessionEnded(); }
  // The input has ended (a run that tries a well file's values has used
  // them): every read gives nothing, and the dialogue leaves its run.
  bool inputEnded() const { return terminal_.inputEnded(); }
  // About a second, cut short by a key, which is left for the next read.
  void pause();
  // Sends what has been written so far, as before a wait for input: for a
  // message to be seen while the program works.
  void flush();

  // The terminal under the console, for what is not text at the cursor: the
  // graphics screen, the printer's notice.
  platform::Terminal& terminal() { return terminal_; }

 private:
  platform::Terminal& terminal_;
  std::string inputLine_;  // the line readNumber reads into
};

}  // namespace tarvo
