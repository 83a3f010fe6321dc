#include "program/program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The largest well file read: a century of months is some 4 KiB.
constexpr std::uintmax_t kLargestWellFile = 64u << 20;
// The faults of a well file written out, the rest counted.
constexpr std::size_t kFaultsShown = 10;

// A bare FILE is a session file when it begins as one does ("# tarvo
// session file, format 2, ..."); a file that cannot be read is left to the
// session reader, which says why.
bool beginsAsSessionFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(filePath(path), error)) return true;
  std::ifstream file(filePath(path), std::ios::binary);
  std::string first;
  if (!file) return true;
  // An empty file is no session: it is told as a well file without rows.
  if (!std::getline(file, first)) return false;
  return first.starts_with("# ") && first.find(" session file") != std::string::npos;
}

// The well file's bytes, or why they cannot be read.
Result<std::string> readWellBytes(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(filePath(path), error);
  if (status.type() == std::filesystem::file_type::not_found) return Failure{"there is no such file"};
  if (error) return Failure{error.message()};
  if (status.type() == std::filesystem::file_type::directory) return Failure{"it is a folder, not a well file"};
  if (status.type() != std::filesystem::file_type::regular) {
    return Failure{"it is not a regular file (a FIFO, a device or a socket)"};
  }
  const std::uintmax_t size = std::filesystem::file_size(filePath(path), error);
  if (!error && size > kLargestWellFile) return Failure{"it is larger than the 64 MiB a well file may be"};
  std::ifstream file(filePath(path), std::ios::binary);
  if (!file) return Failure{std::strerror(errno)};
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Failure{"it could not be read"};
  return bytes;
}

// The well file read and its values tried on the dialogue; false (and the
// faults on standard error) when it cannot be used.
bool readWell(const char* program, const std::string& path, const ProgramTexts& texts,
              const ProgramDialogue& dialogue, Printer& printer, WellAnswers& well) {
  const Result<std::string> bytes = readWellBytes(path);
  if (!bytes) {
    std::fprintf(stderr, "%s: the well file '%s' cannot be read: %s\n", program, path.c_str(),
                 bytes.reason().c_str());
    return false;
  }
  well = texts.readWellFile(*bytes);
  if (well.faults.empty()) {
    well.faults = dryRunRefusals(well, [&](Terminal& terminal) { dialogue(terminal, printer, nullptr); });
  }
  if (well.faults.empty()) return true;
  for (std::size_t k = 0; k < well.faults.size() && k < kFaultsShown; ++k) {
    std::fprintf(stderr, "%s: %s\n", program, wellFaultLine(path, well.faults[k]).c_str());
  }
  if (well.faults.size() > kFaultsShown) {
    std::fprintf(stderr, "%s: %s: and %zu more faults\n", program, path.c_str(), well.faults.size() - kFaultsShown);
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
  CommandLine options = *parsed;
  if (options.help) return writeOut(texts.name, texts.helpText());
  if (options.version) return writeOut(texts.name, texts.versionText());
  if (options.loadIsBare && !beginsAsSessionFile(options.loadFile)) {
    options.wellFile = std::move(options.loadFile);
    options.loadFile.clear();
  }
  if (!options.csvFile.empty() && csvRefused(texts.name, options)) return 2;
  if (!options.wellFile.empty() && !options.saveFile.empty() && sameFilePlace(options.wellFile, options.saveFile)) {
    std::fprintf(stderr, "%s: the well file '%s' is the session file '%s'; save the session in a file of its own\n",
                 texts.name, options.wellFile.c_str(), options.saveFile.c_str());
    return 2;
  }
  SystemPrinter printer(parsePrinterSetting(std::getenv(texts.printerVariable)));
  WellAnswers well;
  if (!options.wellFile.empty() && !readWell(texts.name, options.wellFile, texts, dialogue, printer, well)) return 2;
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

  ConsoleSession session(texts.name);
  AnswerHook* sessionHook = answers.inUse() ? &answers : nullptr;
  WellHook wellHook(well, sessionHook);
  if (!options.wellFile.empty()) {
    session.terminal().setAnswerHook(&wellHook);
  } else if (sessionHook) {
    session.terminal().setAnswerHook(sessionHook);
  }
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
