#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace platform {

class Terminal;

// Where a program's printed reports go, from its printer setting:
//   unset or empty  the system spooler, `lp` (which honours LPDEST and PRINTER);
//                   on Windows the default printer through Windows' own
//                   printing: the report's text drawn in a fixed-pitch font,
//                   page by page, so that any printer gets a readable report;
//   "|command"      the bytes piped to the command, run by the shell (cmd.exe
//                   on Windows);
//   "raw:NAME"      on Windows only: the printer NAME (the default printer
//                   when NAME is empty) sent the bytes as they are (RAW), for
//                   a printer that takes plain text and its set-up commands;
//   anything else   a path: the bytes appended to that file or device.
// On Windows a setting wholly in double quotes (set X="C:\my reports\q.txt",
// as cmd users write it) has them taken off first.
struct PrinterDestination {
  enum class Kind { Spooler, File, Command, RawPrinter };
  Kind kind = Kind::Spooler;
  std::string target;  // the path, the command or the printer's name; empty for the spooler
};

// Whether the settings are read with Windows' habits (quotes, "raw:").
#ifdef _WIN32
inline constexpr bool kWindowsSettings = true;
#else
inline constexpr bool kWindowsSettings = false;
#endif

PrinterDestination parsePrinterSetting(const char* value, bool windowsSettings = kWindowsSettings);

// "the spooler (lp)", "the file /dev/lp0", "the command lpr -P office".
std::string describeDestination(const PrinterDestination& destination);

// "It took 2078 of the report's 4000 bytes: some of it may have been
// printed.", or that it took them all: what a notice says of a destination
// that failed after taking some of the report.
std::string partlyTaken(size_t taken, size_t reportBytes);

// One printed report on its way to the printer: its bytes go out exactly as
// written, in order, so a long report is never held whole in memory.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // The next bytes of the report. After a failure the rest is dropped, and
  // finish() tells why.
  virtual void write(std::string_view bytes) = 0;
  // Ends the job: whether the whole report got there; when not, one line
  // naming the destination and the reason.
  virtual Status finish() = 0;
};

// One printed report is one job.
class Printer {
 public:
  virtual ~Printer() = default;
  // A job whose bytes are gathered and handed to print() when it finishes;
  // a printer that can take a report piece by piece gives its own.
  virtual std::unique_ptr<PrintJob> startJob();
  // A whole report at once.
  virtual Status print(std::string_view bytes) = 0;
};

// The printer of this system, reached as the destination says. A job writes
// a file or device as its bytes come and feeds a command as they come, so
// memory stays the same for a report of any length. A destination that
// takes nothing for this long, or a command that does not end in it once
// the report is all there, counts as failed, so a report never hangs the
// dialogue.
class SystemPrinter : public Printer {
 public:
  explicit SystemPrinter(PrinterDestination destination, int stallSeconds = 30);
  std::unique_ptr<PrintJob> startJob() override;
  Status print(std::string_view bytes) override;

 private:
  PrinterDestination destination_;
  int stallSeconds_;
};

// Tells the user that a report did not reach the printer: the problem line
// on a cleared screen, then a wait for any key. The caller's dialogue goes on
// from there with its next screen.
//
// When the keys come from a script, no key is taken: the notice is shown,
// its text is written on standard error, and the run ends there with exit
// status 3 (see endScriptAtNotice), so that a script whose report is
// lost fails instead of feeding its next answers to the wrong prompts.
// A problem that holds a second line (see printedInPart) has there how much
// of the report reached the destination; without one, the notice says that
// nothing was printed.
void showPrintProblem(Terminal& terminal, const std::string& problem);

// The exit status of a scripted run ended by a notice that would have
// waited for a key because of the system (not the dialogue).
inline constexpr int kScriptNoticeStatus = 3;

// Ends a scripted run at such a notice: the screen as it stands is sent, the
// notice's text goes to standard error, one line, and the run ends with
// kScriptNoticeStatus (EndOfRun, which the run takes as the dialogue's end).
[[noreturn]] void endScriptAtNotice(Terminal& terminal, const std::string& notice);

}  // namespace platform
