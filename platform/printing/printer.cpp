/*
 * Reads the printer setting into a destination, runs reports to it as jobs, and builds the notices
 * for reports that fail wholly or in part. A failure travels as one string: the problem, and after
 * a newline, when some bytes were taken, a sentence on how much got there. jobFailure chooses
 * between the two forms, and showPrintProblem splits the string again at its first newline. After
 * the notice an interactive run waits for a key, while a scripted run is ended by an EndOfRun
 * exception. SystemPrinter gets its jobs from startSystemJob; other printers can use the gathering
 * job made here.
 */
#include "platform/printing/printer.h"

#include <cstdio>
#include <string>

#include "platform/printing/printer_system.h"
#include "platform/base/system_text.h"
#include "platform/terminal/session_ending.h"
#include "platform/terminal/terminal.h"

namespace platform {

namespace {

// The key after a print problem: a wait the system adds, which a saved
// session neither answers nor keeps.
const Wait kPrintProblemWait{"printer notice", true};

}  // namespace

void showPrintProblem(Terminal& terminal, const std::string& notice) {
  // The problem, and on a line of its own how much of the report got there.
  const size_t lineEnd = notice.find('\n');
  // Without a newline lineEnd is npos, and substr then takes the whole notice as the problem.
  const std::string problem = notice.substr(0, lineEnd);
  const std::string reached = lineEnd == std::string::npos ? std::string() : notice.substr(lineEnd + 1);
  // No second part means that no byte was reported as taken, as jobFailure arranges it.
  const std::string told = reached.empty() ? "Nothing was printed." : reached;
  terminal.clear();
  terminal.moveCursor(10, 0);
  for (const std::string& line : wrapWords(problem, kScreenColumns)) terminal.write(line + "\n");
  // endScriptAtNotice leaves by throwing, so a scripted run never gets to readKey below.
  if (!terminal.interactive()) {
    terminal.write("\n" + told);
    endScriptAtNotice(terminal, problem + ". " + told);
  }
  // The fixed short sentence shares its line with the key prompt. A sentence with byte counts can
  // be wider than the screen, so it is wrapped and the prompt gets its own line.
  if (reached.empty()) {
    terminal.write("\n" + told + " Press any key to continue.");
  } else {
    terminal.write("\n");
    for (const std::string& line : wrapWords(told, kScreenColumns)) terminal.write(line + "\n");
    terminal.write("Press any key to continue.");
  }
  terminal.readKey(kPrintProblemWait);
}

// Bytes taken are not bytes printed, hence "may have been". With 500 of 1200 it says "It took 500
// of the report's 1200 bytes"; a job can also fail after taking everything, and then the first
// form is used.
std::string partlyTaken(size_t taken, size_t reportBytes) {
  if (taken >= reportBytes)
    return "It took all " + std::to_string(reportBytes) + " bytes of the report: some or all of it may have been printed.";
  return "It took " + std::to_string(taken) + " of the report's " + std::to_string(reportBytes) +
         " bytes: some of it may have been printed.";
}

void endScriptAtNotice(Terminal& terminal, const std::string& notice) {
  // The screen goes out before the notice is written and the run is ended.
  terminal.flush();
  std::string line = notice;
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  line += '\n';
  writeStandardError(line);
  // Unwinding destroys the locals on the way up to the handler of EndOfRun. A catch-all in between
  // that does not rethrow would keep the script running.
  throw EndOfRun{kScriptNoticeStatus};
}

PrinterDestination parsePrinterSetting(const char* value, bool windowsSettings) {
  if (value == nullptr || *value == '\0') return {};
  std::string setting(value);
  // The quotes come off before the other tests, so "|lpr" in quotes is still a command. The size
  // check keeps a lone quote character from counting as both the opening and the closing one.
  if (windowsSettings && setting.size() >= 2 && setting.front() == '"' && setting.back() == '"') {
    setting = setting.substr(1, setting.size() - 2);
    // Two quotes with nothing between them count as an empty setting, and front() below needs at
    // least one character.
    if (setting.empty()) return {};
  }
  if (setting.front() == '|') {
    const size_t start = setting.find_first_not_of(" \t", 1);
    return {PrinterDestination::Kind::Command, start == std::string::npos ? std::string() : setting.substr(start)};
  }
  // "raw:Office" gives the target "Office", and "raw:" alone an empty target, described as the
  // default printer. The prefix must be in lower case; without windowsSettings the same text is a
  // file path.
  if (constexpr std::string_view raw = "raw:"; windowsSettings && setting.starts_with(raw))
    return {PrinterDestination::Kind::RawPrinter, setting.substr(raw.size())};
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
    case PrinterDestination::Kind::RawPrinter:
      return destination.target.empty() ? "the default Windows printer (raw)"
                                        : "the printer \"" + destination.target + "\" (raw)";
  }
  return {};
}

Status printFailure(const PrinterDestination& destination, const std::string& reason) {
  return Failure{"The report could not be printed to " + describeDestination(destination) + ": " + reason};
}

// The newline is the mark showPrintProblem splits at, so the reason itself must not contain one,
// or its tail would be shown as the part about how much arrived.
Status printedInPart(const PrinterDestination& destination, const std::string& reason, const std::string& reached) {
  return Failure{printFailure(destination, reason).reason() + "\n" + reached};
}

// Zero bytes taken gives the one-line failure, which the notice completes with "Nothing was
// printed."; from one byte on, the count is added.
Status jobFailure(const PrinterDestination& destination, const std::string& reason, size_t taken, size_t offered) {
  if (taken > 0) return printedInPart(destination, reason, partlyTaken(taken, offered));
  return printFailure(destination, reason);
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

// Status 127, not found, with "sh: x" said gives "it ended with status 127 (command not found)
// (sh: x)".
std::string endedWithStatus(unsigned long status, bool commandNotFound, const std::string& said) {
  std::string reason = "it ended with status " + std::to_string(status);
  if (commandNotFound) reason += " (command not found)";
  if (!said.empty()) reason += " (" + said + ")";
  return reason;
}

std::string noCommandGiven() { return "no command is given after the \"|\""; }

// Gives one trimmed line, so a command's output of several lines cannot bring a newline into the
// reason.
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
  // The job keeps a reference, so the printer has to live until finish() has run.
  explicit GatheredJob(Printer& printer) : printer_(printer) {}
  void write(std::string_view bytes) override { bytes_ += bytes; }
  Status finish() override { return printer_.print(bytes_); }

 private:
  Printer& printer_;
  std::string bytes_;
};

}  // namespace

// Only for printers whose print() does not itself call startJob(), since the gathered job ends by
// calling print().
std::unique_ptr<PrintJob> Printer::startJob() { return std::make_unique<GatheredJob>(*this); }

// Zero or a negative limit is raised to one second, so a job is started with a positive limit.
SystemPrinter::SystemPrinter(PrinterDestination destination, int stallSeconds)
    : destination_(std::move(destination)), stallSeconds_(stallSeconds > 0 ? stallSeconds : 1) {}

std::unique_ptr<PrintJob> SystemPrinter::startJob() { return startSystemJob(destination_, stallSeconds_); }

// What write() runs into is not returned there; the status comes from finish(), which therefore
// has to be called.
Status SystemPrinter::print(std::string_view bytes) {
  const std::unique_ptr<PrintJob> job = startJob();
  job->write(bytes);
  return job->finish();
}

}  // namespace platform
