#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "oil/dialogue.h"
#include "oil/options.h"
#include "platform/console_session.h"
#include "platform/session_file.h"
#include "tarvo_belko_version.h"
#include "platform/printer.h"

namespace {

// Text for standard output before any screen; status 1 when it cannot be written.
int writeOut(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "belko: standard output could not be written: %s\n", std::strerror(errno));
  return 1;
}

// The CSV file, emptied and opened before any screen; null when it cannot be
// written. It lives as long as the program, so that it is flushed and closed
// on every way out through exit() too (the end of a script's input, a
// notice that ends a script).
std::ostream* openCsv(const std::string& path) {
  static std::ofstream file;
  file.open(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "belko: the CSV file '%s' cannot be written: %s\n", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  return &file;
}

}  // namespace

int main(int argc, char** argv) {
  const belko::ParsedOptions parsed = belko::parseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fputs(belko::usageError(parsed.error).c_str(), stderr);
    return 2;
  }
  const belko::Options& options = parsed.options;
  if (options.help) return writeOut(belko::helpText());
  if (options.version) return writeOut(belko::versionText());
  platform::SessionAnswers answers;
  if (const std::string refused = platform::startSessionFiles(answers, "belko", TARVO_BELKO_VERSION, options.loadFile,
                                                              options.saveFile);
      !refused.empty()) {
    std::fprintf(stderr, "belko: %s\n", refused.c_str());
    return 2;
  }
  std::ostream* csv = nullptr;
  if (!options.csvFile.empty() && !(csv = openCsv(options.csvFile))) return 2;

  platform::ConsoleSession session("belko");
  if (answers.inUse()) session.terminal().setAnswerHook(&answers);
  platform::SystemPrinter printer(platform::parsePrinterSetting(std::getenv("BELKO_PRINTER")));
  const int status = runBelko(session.terminal(), printer, csv);
  // A table that could not be written in full (a full disk) is a failure.
  if (csv != nullptr && !csv->flush()) {
    std::fprintf(stderr, "belko: the CSV file '%s' could not be written in full\n", options.csvFile.c_str());
    return 1;
  }
  return status;
}
