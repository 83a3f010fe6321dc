#include "program/program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "program/command_line.h"
#include "platform/console_session.h"
#include "platform/replacing_file.h"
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

// The CSV file, checked before any file is touched: not one of the
// session files by any name, and a file that can be replaced whole.
bool csvRefused(const char* program, const CommandLine& options) {
  const std::string& csv = options.csvFile;
  for (const std::string* session : {&options.loadFile, &options.saveFile}) {
    if (!session->empty() && sameFilePlace(csv, *session)) {
      std::fprintf(stderr, "%s: the CSV file '%s' is the session file '%s'; give the tables a file of their own\n",
                   program, csv.c_str(), session->c_str());
      return true;
    }
  }
  if (const Status usable = checkReplaceable(csv); !usable) {
    std::fprintf(stderr, "%s: the CSV file '%s' cannot be written: %s\n", program, csv.c_str(),
                 usable.reason().c_str());
    return true;
  }
  return false;
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramTexts& texts, const ProgramDialogue& dialogue) {
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed) {
    std::fputs(texts.usageError(parsed.reason()).c_str(), stderr);
    return 2;
  }
  const CommandLine& options = *parsed;
  if (options.help) return writeOut(texts.name, texts.helpText());
  if (options.version) return writeOut(texts.name, texts.versionText());
  if (!options.csvFile.empty() && csvRefused(texts.name, options)) return 2;
  SessionAnswers answers;
  if (const std::string refused =
          startSessionFiles(answers, texts.name, TARVO_BELKO_VERSION, options.loadFile, options.saveFile);
      !refused.empty()) {
    std::fprintf(stderr, "%s: %s\n", texts.name, refused.c_str());
    return 2;
  }
  // The tables go to a temporary beside the CSV file, which takes its
  // place only when the program ends by itself: any other ending leaves
  // the old file as it was.
  std::unique_ptr<ReplacingFile> csvFile;
  if (!options.csvFile.empty()) {
    Result<std::unique_ptr<ReplacingFile>> opened = ReplacingFile::open(options.csvFile);
    if (!opened) {
      std::fprintf(stderr, "%s: the CSV file '%s' cannot be written: %s\n", texts.name, options.csvFile.c_str(),
                   opened.reason().c_str());
      return 2;
    }
    csvFile = std::move(*opened);
  }
  std::ostream* csv = csvFile ? &csvFile->stream() : nullptr;

  SystemPrinter printer(parsePrinterSetting(std::getenv(texts.printerVariable)));
  ConsoleSession session(texts.name);
  if (answers.inUse()) session.terminal().setAnswerHook(&answers);
  const int status = dialogue(session.terminal(), printer, csv);
  // A table that could not be written in full (a full disk) is a failure.
  if (csvFile) {
    if (const Status put = csvFile->commit(); !put) {
      std::fprintf(stderr, "%s: the CSV file '%s' %s\n", texts.name, options.csvFile.c_str(), put.reason().c_str());
      return 1;
    }
  }
  return status;
}

}  // namespace platform
