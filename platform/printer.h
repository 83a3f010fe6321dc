#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

class Terminal;

// Where a program's printed reports go, from its printer setting:
//   unset or empty  the system spooler, `lp` (which honours LPDEST and PRINTER);
//                   on Windows the default printer, the bytes sent as they are;
//   "|command"      the bytes piped to the command, run by the shell (cmd.exe
//                   on Windows);
//   anything else   a path: the bytes appended to that file or device.
struct PrinterDestination {
  enum class Kind { Spooler, File, Command };
  Kind kind = Kind::Spooler;
  std::string target;  // the path or the command; empty for the spooler
};

PrinterDestination parsePrinterSetting(const char* value);

// "the spooler (lp)", "the file /dev/lp0", "the command lpr -P office".
std::string describeDestination(const PrinterDestination& destination);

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
// its text is written on standard error, and the program ends at once with
// exit status 3 (see endScriptAtNotice), so that a script whose report is
// lost fails instead of feeding its next answers to the wrong prompts.
void showPrintProblem(Terminal& terminal, const std::string& problem);

// The exit status of a scripted run ended by a notice that would have
// waited for a key because of the system (not the dialogue).
inline constexpr int kScriptNoticeStatus = 3;

// Ends a scripted run at such a notice: the screen as it stands is sent, the
// notice's text goes to standard error, one line, and the program exits
// with kScriptNoticeStatus.
[[noreturn]] void endScriptAtNotice(Terminal& terminal, const std::string& notice);

}  // namespace platform
