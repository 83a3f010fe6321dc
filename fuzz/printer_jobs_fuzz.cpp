// The printer setting and real print jobs from arbitrary bytes.
//
// Every input is read as a printer setting (as TARVO_PRINTER or
// BELKO_PRINTER would hold it), which must be taken apart by its rule: empty
// is the spooler, "|" and a command (blanks and tabs after the bar dropped),
// anything else a path. Then it is a report, sent by a SystemPrinter job to
// one of a few destinations chosen by the first byte, written in pieces
// whose sizes the next bytes give: a file in a folder of its own, commands
// that take it, that refuse it and that stop reading, a file that cannot be
// made, a device that is full. Each job must end within its time, keep
// every byte where the destination takes them, fail with one problem line
// where it cannot, and leave no process of its command running.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz/fuzz_session.h"
#include "platform/printing/printer.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PrinterDestination;

constexpr int kStallSeconds = 2;
// A job that does not end in this long hangs the dialogue.
constexpr auto kLongestJob = std::chrono::seconds(4 * kStallSeconds + 4);

// A folder of one input's own, removed when the input is done.
struct Folder {
  Folder() : path(testing_support::makeTemporaryFolder("printer-jobs-fuzz")) {
    if (path.empty()) fuzzing::fail("setup", "no temporary folder");
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

std::string readFile(const std::string& path) { return testing_support::readAll(path); }

void checkSetting(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string value = text.substr(0, text.find('\0'));  // as an environment variable holds it
  const PrinterDestination destination = platform::parsePrinterSetting(value.c_str());
  std::string want = value;
  PrinterDestination::Kind kind = PrinterDestination::Kind::File;
  if (value.empty()) {
    kind = PrinterDestination::Kind::Spooler;
  } else if (value[0] == '|') {
    kind = PrinterDestination::Kind::Command;
    const size_t start = value.find_first_not_of(" \t", 1);
    want = start == std::string::npos ? std::string() : value.substr(start);
  }
  if (destination.kind != kind || destination.target != want)
    fuzzing::fail("printer setting", "\"" + value + "\" is taken as kind " +
                                         std::to_string(static_cast<int>(destination.kind)) + " \"" +
                                         destination.target + "\"");
  const std::string described = platform::describeDestination(destination);
  if (described.empty() || described.find(destination.target) == std::string::npos)
    fuzzing::fail("printer setting", "\"" + value + "\" is described as \"" + described + "\"");
  if (platform::parsePrinterSetting(nullptr).kind != PrinterDestination::Kind::Spooler)
    fuzzing::fail("printer setting", "an unset setting is not the spooler");
}

enum class Expect { Delivered, Failed, Either };

struct Destination {
  std::string setting;
  Expect expect;
  std::string keptIn;  // the file that holds every byte when delivered; empty for none
};

Destination destinationFor(const std::string& folder, uint8_t choice, bool empty) {
  const std::string file = folder + "/report.txt";
  switch (choice % 8) {
    case 0: return {file, Expect::Delivered, file};
    case 1: return {"|cat >/dev/null", Expect::Delivered, {}};
    case 2: return {"|false", Expect::Failed, {}};
    case 3: return {"| head -c 3 >/dev/null", Expect::Either, {}};
    case 4: return {folder + "/no/such/folder/report.txt", Expect::Failed, {}};
    case 5: return {"/dev/full", empty ? Expect::Either : Expect::Failed, {}};
    case 6: return {"|\tcat >" + file, Expect::Delivered, file};
    default: return {folder, Expect::Failed, {}};
  }
}

// Any child of this process still there: a print command left running.
void checkNoChildLeft(const std::string& setting) {
  const pid_t child = ::waitpid(-1, nullptr, WNOHANG);
  if (child == 0 || child > 0) fuzzing::fail("print job", "a process of \"" + setting + "\" outlived its job");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkSetting(data, size);
  if (size < 2) return 0;

  // The report: the bytes after the first two; a line of over 4 KB after
  // them when the second byte is odd.
  std::string report(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (data[1] & 1) report += std::string(5000, static_cast<char>('A' + data[1] % 26)) + "\n";
  const Folder folder;
  const Destination destination = destinationFor(folder.path, data[0], report.empty());

  platform::SystemPrinter printer(platform::parsePrinterSetting(destination.setting.c_str()), kStallSeconds);
  const auto started = std::chrono::steady_clock::now();
  const std::unique_ptr<platform::PrintJob> job = printer.startJob();
  // Pieces of 1 to 256 bytes, then 8 KB ones.
  const size_t piece = 1 + (data[1] >> 1) * 2;
  for (size_t at = 0; at < report.size();) {
    const size_t n = std::min(report.size() - at, at < 4096 ? piece : size_t{8192});
    job->write(std::string_view(report).substr(at, n));
    at += n;
  }
  const platform::Status outcome = job->finish();
  const auto took = std::chrono::steady_clock::now() - started;
  if (took > kLongestJob)
    fuzzing::fail("print job", "\"" + destination.setting + "\" took " +
                                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(took).count()) +
                                   " s");
  checkNoChildLeft(destination.setting);
  if (outcome.ok()) {
    if (destination.expect == Expect::Failed)
      fuzzing::fail("print job", "\"" + destination.setting + "\" is told as delivered");
    if (!outcome.reason().empty()) fuzzing::fail("print job", "a delivered report with a problem: " + outcome.reason());
    if (!destination.keptIn.empty() && readFile(destination.keptIn) != report)
      fuzzing::fail("print job", "\"" + destination.setting + "\" does not hold the report as sent");
  } else {
    if (destination.expect == Expect::Delivered)
      fuzzing::fail("print job", "\"" + destination.setting + "\" failed: " + outcome.reason());
    if (outcome.reason().empty() || outcome.reason().find('\n') != std::string::npos)
      fuzzing::fail("print job", "the problem is not one line: \"" + outcome.reason() + "\"");
  }
  return 0;
}
