#include "program/program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "program/command_line.h"
#include "platform/console_session.h"
#include "platform/session_file.h"
#include "tarvo_belko_version.h"

namespace platform {

namespace {

// Text for standard output before any screen; status 1 when it cannot be written.
int writeOut(const char* program, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "%s: standard output could not be written: %s\n", program, std::strerror(errno));
  return 1;
}

// The CSV file, emptied and opened before any screen; null when it cannot be
// written. It lives as long as the program, so that it is flushed and closed
// on every way out through exit() too (the end of a script's input, a
// notice that ends a script).
std::ostream* openCsv(const char* program, const std::string& path) {
  static std::ofstream file;
  file.open(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "%s: the CSV file '%s' cannot be written: %s\n", program, path.c_str(), std::strerror(errno));
    return nullptr;
  }
  return &file;
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramTexts& texts, const ProgramDialogue& dialogue) {
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fputs(texts.usageError(parsed.error).c_str(), stderr);
    return 2;
  }
  const CommandLine& options = parsed.options;
  if (options.help) return writeOut(texts.name, texts.helpText());
  if (options.version) return writeOut(texts.name, texts.versionText());
  SessionAnswers answers;
  if (const Status started =
          startSessionFiles(answers, texts.name, TARVO_BELKO_VERSION, options.loadFile, options.saveFile);
      !started) {
    std::fprintf(stderr, "%s: %s\n", texts.name, started.reason().c_str());
    return 2;
  }
  std::ostream* csv = nullptr;
  if (!options.csvFile.empty() && !(csv = openCsv(texts.name, options.csvFile))) return 2;

  SystemPrinter printer(parsePrinterSetting(std::getenv(texts.printerVariable)));
  ConsoleSession session(texts.name);
  if (answers.inUse()) session.terminal().setAnswerHook(&answers);
  const int status = dialogue(session.terminal(), printer, csv);
  // A table that could not be written in full (a full disk) is a failure.
  if (csv != nullptr && !csv->flush()) {
    std::fprintf(stderr, "%s: the CSV file '%s' could not be written in full\n", texts.name, options.csvFile.c_str());
    return 1;
  }
  return status;
}

}  // namespace platform
