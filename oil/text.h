#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/terminal.h"

// BELKO's text: everything it shows or prints goes through a PrintStream, and
// everything it reads through the Console's three inputs.

// A number as BELKO writes it without a picture: a sign position ("-" or a
// blank), at most 7 significant digits (the float's exact value rounded half
// up), and one trailing blank. " 90 ", " .5 ", "-.25 ", " 1.234568E+07 ".
std::string numberText(float value);
// The same text by the general rule alone, digit by digit from the exact
// value, where numberText takes a short way for whole numbers below 10^7:
// kept apart so that the two can be compared.
std::string numberTextByRule(float value);

// A number through a picture of "#" positions and at most one ".": rounded to
// the decimals of the picture, right-aligned in a field as wide as the
// picture, and with "%" in front, in full, when the field is too narrow.
std::string pictureText(std::string_view picture, float value);

// The value of one typed numeric line: an optional sign, digits with an
// optional point, an optional exponent (E or e, optionally signed), blanks
// around it. A line of blanks only is 0. Nothing when the line is not such a
// number or the number is beyond the single range; a number too small for a
// single is 0.
std::optional<float> parseNumber(std::string_view line);

// The text of one typed item: blanks around it dropped, and the quotes taken
// off a text in double quotes. Nothing when a comma stands outside quotes or
// something other than blanks follows the closing quote.
std::optional<std::string> parseTextItem(std::string_view line);

// A destination of text, the screen or the printer, with the same writing
// operations for both. Lines are 80 columns; a text that would not fit in the
// rest of a line that already holds something starts on a new line, and a
// line filled to the last column goes on on the next one.
class PrintStream {
 public:
  static constexpr int kLineWidth = 80;
  static constexpr int kZoneWidth = 14;

  // Bytes gathered for the printer before they go to its job.
  static constexpr size_t kPrinterChunk = 64 * 1024;

  // The screen. Its bytes go to the terminal in pieces as they come, so a
  // long table streams at the terminal's own speed.
  explicit PrintStream(platform::Terminal& screen);
  ~PrintStream() { sendLine(); }
  // The printer, one report as one job: the bytes go to the job a chunk at
  // a time, so a report of any length takes the same memory.
  explicit PrintStream(platform::PrintJob& job);
  // The printer: the bytes of one report are gathered until `deliver`.
  PrintStream();

  void writeText(std::string_view text);
  // On to the start of the next 14-column zone, or to a new line where the
  // whole of that zone would not fit.
  void nextZone();
  // Blanks up to column n (counted from 1), after a line end when the
  // current column is already past it.
  void tabTo(int column);
  void writeNumber(float value);
  void writeUsing(std::string_view picture, float value);
  void endLine();
  // Screen only: the text of the line so far onto the screen, as before
  // anything else uses the terminal (an input, a cleared screen).
  void sendLine();
  // A line with nothing on it; a line that holds text is ended first.
  void emptyLine();
  void emptyLines(int count);
  // The text, then the line end.
  void writeLine(std::string_view text);

  bool onScreen() const { return screen_ != nullptr; }
  // Counted from 0; 80 while a full line waits for its line end.
  int column() const { return column_; }
  // The cursor went to the start of a line by other means (the Enter of an
  // input, a cleared screen).
  void lineStarted() { column_ = 0; }

  // Printer only: what has been gathered, and its sending as one job.
  const std::string& bytes() const { return bytes_; }
  platform::PrintOutcome deliver(platform::Printer& printer);
  // Printer with a job: what is still gathered goes to the job.
  void sendGathered();

 private:
  void put(std::string_view text);
  // As above, told whether the text is all printable ASCII characters.
  void put(std::string_view text, bool plainAscii);
  // Text that is not plain ASCII, or any text for the printer.
  void putCounted(std::string_view text);
  void writeText(std::string_view text, bool plainAscii);
  void gather(std::string_view bytes);

  platform::Terminal* screen_ = nullptr;
  platform::PrintJob* job_ = nullptr;
  std::string bytes_;
  std::string out_;   // the bytes of one put, kept for its capacity
  std::string line_;  // screen only: plain text of the line not yet on the screen
  int column_ = 0;
};

// The keyboard side: the screen's stream and the three kinds of input.
class Console {
 public:
  // A reason why a typed number is refused, or empty when it is taken.
  using Refusal = std::string_view (*)(float value);

  explicit Console(platform::Terminal& terminal);

  PrintStream& screen() { return screen_; }

  // Screen empty, cursor at the top-left corner.
  void clearConsole();
  // Any one key; which key it was does not matter.
  void awaitKey();
  // The prompt, then "? " where `askMark` is set; a line that is not a number
  // gets "Redo from start" and the same prompt again. Enter alone is 0.
  float inputNumber(std::string_view prompt, bool askMark);
  // As above; a number that `refusal` gives a reason for gets that reason on
  // a line of its own and the same prompt again.
  float inputNumber(std::string_view prompt, bool askMark, Refusal refusal);
  // The whole line exactly as typed.
  std::string inputLine(std::string_view prompt);
  // One text item (see parseTextItem), with "Redo from start" for a line
  // that is not one.
  std::string inputText(std::string_view prompt);

  // Sends what is still gathered for the screen.
  void flush() {
    screen_.sendLine();
    terminal_.flush();
  }
  // A report that did not reach the printer: the problem on a cleared
  // screen and a wait for any key.
  void showPrintProblem(const std::string& problem);

 private:
  std::string readAnswer(std::string_view prompt);
  void writeLine(std::string_view text);

  platform::Terminal& terminal_;
  PrintStream screen_;
};
