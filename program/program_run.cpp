#include "program/program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "program/command_line.h"
#include "platform/console_session.h"
#include "platform/files.h"
#include "platform/session_file.h"
#include "platform/system_text.h"
#include "tarvo_belko_version.h"

namespace platform {

namespace {

// Text for standard output before any screen; status 1 when it cannot be written.
int writeOut(const char* program, const std::string& text) {
  if (writeStandardOutput(text)) return 0;
  writeStandardError(std::string(program) + ": standard output could not be written: " + std::strerror(errno) + "\n");
  return 1;
}

// The CSV file, emptied and opened before any screen; null when it cannot be
// written. It lives as long as the program, so that it is flushed and closed
// on every way out through exit() too (the end of a script's input, a
// notice that ends a script).
std::ostream* openCsv(const char* program, const std::string& path) {
  static std::ofstream file;
  file.open(filePath(path), std::ios::binary | std::ios::trunc);
  if (!file) {
    writeStandardError(std::string(program) + ": the CSV file '" + path + "' cannot be written: " +
                       std::strerror(errno) + "\n");
    return nullptr;
  }
  return &file;
}

// How long a printer may take nothing, or a command go on, before it counts
// as failed: 30 seconds; the tests shorten it with TARVO_BELKO_PRINT_WAIT
// (1 to 30 seconds), which is not for users.
int printerWaitSeconds() {
  constexpr int kPrinterWait = 30;
  const std::optional<std::string> setting = environmentValue("TARVO_BELKO_PRINT_WAIT");
  if (!setting || setting->empty() || setting->size() > 2) return kPrinterWait;
  int seconds = 0;
  for (const char c : *setting) {
    if (c < '0' || c > '9') return kPrinterWait;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds >= 1 && seconds <= kPrinterWait ? seconds : kPrinterWait;
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramTexts& texts, const ProgramDialogue& dialogue) {
  const std::vector<std::string> arguments = takeCommandLine(argc, argv);
  std::vector<const char*> argumentTexts;
  for (const std::string& argument : arguments) argumentTexts.push_back(argument.c_str());
  const ParsedCommandLine parsed = parseCommandLine(static_cast<int>(argumentTexts.size()), argumentTexts.data());
  if (!parsed) {
    writeStandardError(texts.usageError(parsed.reason()));
    return 2;
  }
  const CommandLine& options = *parsed;
  if (options.help) return writeOut(texts.name, texts.helpText());
  if (options.version) return writeOut(texts.name, texts.versionText());
  SessionAnswers answers;
  if (const std::string refused =
          startSessionFiles(answers, texts.name, TARVO_BELKO_VERSION, options.loadFile, options.saveFile);
      !refused.empty()) {
    writeStandardError(std::string(texts.name) + ": " + refused + "\n");
    return 2;
  }
  std::ostream* csv = nullptr;
  if (!options.csvFile.empty() && !(csv = openCsv(texts.name, options.csvFile))) return 2;

  const std::optional<std::string> printerSetting = environmentValue(texts.printerVariable);
  SystemPrinter printer(parsePrinterSetting(printerSetting ? printerSetting->c_str() : nullptr), printerWaitSeconds());
  ConsoleSession session(texts.name);
  if (answers.inUse()) session.terminal().setAnswerHook(&answers);
  const int status = dialogue(session.terminal(), printer, csv);
  // A table that could not be written in full (a full disk) is a failure.
  if (csv != nullptr && !csv->flush()) {
    writeStandardError(std::string(texts.name) + ": the CSV file '" + options.csvFile + "' could not be written in full\n");
    return 1;
  }
  return status;
}

}  // namespace platform
