#pragma once

#include <string>
#include <string_view>

#include "platform/printing/printer.h"
#include "platform/terminal/terminal.h"

// BELKO's text: everything it shows or prints goes through a PrintStream.

namespace belko {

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
  platform::Status deliver(platform::Printer& printer);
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

}  // namespace belko
