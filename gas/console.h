#pragma once

#include <cstdarg>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/terminal.h"

// The console operations every TARVO screen is written with, over the
// platform's 80 x 25 terminal.

namespace tarvo {

// printf-style formatting into a string: "%5.0f", "%u", "%s".
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string formatList(const char* pattern, std::va_list arguments) __attribute__((format(printf, 1, 0)));

// printf's "%W.Df" of the value (D at most 20), appended to the text: the
// value rounded correctly to D decimals, right-aligned in W columns.
void appendFixed(std::string& text, double value, int width, int decimals);
// The pattern, whose only conversions are "%W.Df", with the values put in
// in turn, appended to the text exactly as snprintf writes it: for the rows
// of a long table, which printf would make the slow part of writing it.
void appendFormatted(std::string& text, std::string_view pattern, std::initializer_list<double> values);
// The same for a line of the program's figures, except that no figure shows
// as "-0": a value that rounds to 0 from below is written as 0.
void appendFigures(std::string& text, std::string_view pattern, std::initializer_list<double> values);

// The decimal number the text begins with: leading blanks, an optional sign,
// digits with an optional point and fraction, an optional exponent. What
// follows it is ignored; a text that does not begin with a number gives 0.
// A number beyond double precision's range gives an infinity.
double leadingNumber(std::string_view text);

// The value as it is written with that many decimals, except that one
// rounding to 0 from below is 0: a figure never shows as "-0".
double noNegativeZero(double value, int decimals);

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

  // One key, not echoed; its code.
  int waitForKey();
  // One typed line, echoed and editable; the line end is not kept.
  std::string readLine();
  // A typed line read as its leading number.
  double readNumber();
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
