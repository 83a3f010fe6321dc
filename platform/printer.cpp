/*
 * Turns a printer setting into a destination, sends a report there as one job, and words the
 * failure when that does not work. SystemPrinter takes its jobs from startSystemJob, while a
 * printer without its own startJob gets a GatheredJob, which calls back into print() at finish.
 * The small text functions give reasons as fragments, which printFailure sets behind the
 * destination's description. showPrintProblem puts such a line on the screen and then either waits
 * for a key or, in a scripted run, leaves through endScriptAtNotice.
 */
#include "platform/printer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/printer_system.h"
#include "platform/terminal.h"

namespace platform {

namespace {

// The key after a print problem: a wait the system adds, which a saved
// session neither answers nor keeps.
const Wait kPrintProblemWait{"printer notice", true};

}  // namespace

void showPrintProblem(Terminal& terminal, const std::string& problem) {
  terminal.clear();
  terminal.moveCursor(10, 0);
  for (const std::string& line : wrapWords(problem, kScreenColumns)) terminal.write(line + "\n");
  // endScriptAtNotice does not return, so the key is asked for only in an interactive run.
  if (!terminal.interactive()) {
    terminal.write("\nNothing was printed.");
    endScriptAtNotice(terminal, problem + ". Nothing was printed.");
  }
  terminal.write("\nNothing was printed. Press any key to continue.");
  terminal.readKey(kPrintProblemWait);
}

void endScriptAtNotice(Terminal& terminal, const std::string& notice) {
  // Sent first, because the program ends below and the screen text written so far has to be out by
  // then.
  terminal.flush();
  std::string line = notice;
  // Newlines inside the notice become blanks, so "a\nb" goes out as "a b" and the newline added
  // afterwards is the only one.
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // The exit handlers give the screen back as on every other way out.
  std::exit(kScriptNoticeStatus);
}

PrinterDestination parsePrinterSetting(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  std::string setting(value);
  if (setting.front() == '|') {
    // "| lpr -P x" gives the command "lpr -P x". A bar with only blanks after it stays a Command
    // with an empty target and does not fall back to the spooler.
    const size_t start = setting.find_first_not_of(" \t", 1);
    return {PrinterDestination::Kind::Command, start == std::string::npos ? std::string() : setting.substr(start)};
  }
  return {PrinterDestination::Kind::File, setting};
}

std::string describeDestination(const PrinterDestination& destination) {
  switch (destination.kind) {
#ifdef _WIN32
    case PrinterDestination::Kind::Spooler: return "the default Windows printer";
#else
    case PrinterDestination::Kind::Spooler: return "the spooler (lp)";
#endif
    case PrinterDestination::Kind::File: return destination.target;
    case PrinterDestination::Kind::Command: return "the command \"" + destination.target + "\"";
  }
  return {};
}

// A File target /dev/lp0 with tookNothingFor(30) gives "The report could not be printed to
// /dev/lp0: it took nothing for 30 seconds". Reasons therefore start in lower case and carry no
// full stop.
Status printFailure(const PrinterDestination& destination, const std::string& reason) {
  return Failure{"The report could not be printed to " + describeDestination(destination) + ": " + reason};
}

std::string tookNothingFor(int stallSeconds) { return "it took nothing for " + std::to_string(stallSeconds) + " seconds"; }

std::string didNotTakeTheReportWithin(int stallSeconds) {
  return "it did not take the report within " + std::to_string(stallSeconds) + " seconds";
}

std::string didNotEndWithin(int stallSeconds) { return "it did not end within " + std::to_string(stallSeconds) + " seconds"; }

std::string couldNotBeRun(const std::string& why) { return "it could not be run: " + why; }

std::string stoppedReadingAfter(size_t taken, size_t offered) {
  return "it stopped reading after " + std::to_string(taken) + " of " + std::to_string(offered) + " bytes";
}

std::string endedWithStatus(unsigned long status, bool commandNotFound, const std::string& said) {
  std::string reason = "it ended with status " + std::to_string(status);
  if (commandNotFound) reason += " (command not found)";
  if (!said.empty()) reason += " (" + said + ")";
  return reason;
}

std::string noCommandGiven() { return "no command is given after the \"|\""; }

// Leading blank lines are skipped as well: "\r\n no paper \r\nmore" gives "no paper", and text of
// blanks alone gives an empty string.
std::string firstLine(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  const size_t end = text.find_first_of("\r\n", start);
  std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();  // cmd's echo keeps them
  return line;
}

namespace {

// Gathers the report for a printer that takes it whole.
class GatheredJob : public PrintJob {
 public:
  // Only a reference is kept, so the printer must outlive the job.
  explicit GatheredJob(Printer& printer) : printer_(printer) {}
  void write(std::string_view bytes) override { bytes_ += bytes; }
  Status finish() override { return printer_.print(bytes_); }

 private:
  Printer& printer_;
  std::string bytes_;
};

}  // namespace

std::unique_ptr<PrintJob> Printer::startJob() { return std::make_unique<GatheredJob>(*this); }

// A limit of zero or less becomes one second; as a poll timeout, zero would give up at once and a
// negative value would wait without end.
SystemPrinter::SystemPrinter(PrinterDestination destination, int stallSeconds)
    : destination_(std::move(destination)), stallSeconds_(stallSeconds > 0 ? stallSeconds : 1) {}

std::unique_ptr<PrintJob> SystemPrinter::startJob() { return startSystemJob(destination_, stallSeconds_); }

// This print() relies on the overridden startJob(): with the inherited one, GatheredJob::finish
// would call print() again without end.
Status SystemPrinter::print(std::string_view bytes) {
  const std::unique_ptr<PrintJob> job = startJob();
  job->write(bytes);
  return job->finish();
}

}  // namespace platform
