#include "program/program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "program/command_line.h"
#include "platform/console_session.h"
#include "platform/file_identity.h"
#include "platform/screen_grid.h"
#include "platform/session_file.h"
#include "platform/utf8.h"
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

// The files of the command line that the program writes or reads: no two may
// be one file (by what they name, not how they are spelt), or one would
// spoil the other. A session loaded and saved to is the one exception: that
// is how a session is gone on with. A device (/dev/null) may be named twice.
Status filesApart(const CommandLine& options, const PrinterDestination& printer) {
  struct Named {
    std::string what;
    std::string path;
  };
  std::vector<Named> files;
  if (!options.loadFile.empty()) files.push_back({"the session file", options.loadFile});
  if (!options.saveFile.empty()) files.push_back({"the session file", options.saveFile});
  if (!options.csvFile.empty()) files.push_back({"the CSV file", options.csvFile});
  if (printer.kind == PrinterDestination::Kind::File && !printer.target.empty()) {
    files.push_back({"the printer path", printer.target});
  }
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t j = i + 1; j < files.size(); ++j) {
      const bool sessionTwice = files[i].what == "the session file" && files[j].what == "the session file";
      if (sessionTwice || !fileOrNothing(files[i].path) || !sameFile(files[i].path, files[j].path)) continue;
      return Failure{files[i].what + " '" + files[i].path + "' and " + files[j].what + " '" + files[j].path +
                     "' are one file; give each its own"};
    }
  }
  return {};
}

// Whether the CSV file can be written, found out without changing it, so
// that a command line refused for it has touched no other file.
Status csvWritable(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return Failure{std::string("cannot be written: ") + std::strerror(EISDIR)};
  if (std::filesystem::exists(status)) {
    std::ofstream probe(path, std::ios::binary | std::ios::app);
    if (!probe) return Failure{std::string("cannot be written: ") + std::strerror(errno)};
    return {};
  }
  const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
  if (!std::filesystem::is_directory(folder, error)) {
    return Failure{std::string("cannot be written: ") + std::strerror(ENOENT)};
  }
  return {};
}

// A session file that could not be written, told at once: on the graphics
// screen on its bottom row; on the text screen on a line of its own where
// the cursor stands, with the text before the cursor on its row again
// below it (a prompt whose key is still to come).
void showWriteFailure(Terminal& terminal, const std::string& notice) {
  if (terminal.inGraphics()) {
    terminal.drawGraphics(kScreenRows - 1, 0, notice.size() < kScreenColumns ? notice : notice.substr(0, kScreenColumns - 1));
  } else {
    std::string text;
    for (const std::string& line : wrapWords(notice, kScreenColumns - 1)) text += (text.empty() ? "" : "\n") + line;
    std::string before;
    for (int c = 0; c < terminal.column(); ++c) {
      const char32_t cell = terminal.screen().cell(terminal.row(), c);
      if (cell != kWideRightHalf) appendUtf8(before, cell);
    }
    terminal.write((terminal.column() == 0 ? "" : "\n") + text + "\n" + before);
  }
  terminal.flush();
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
  const PrinterDestination printerDestination = parsePrinterSetting(std::getenv(texts.printerVariable));
  if (const Status apart = filesApart(options, printerDestination); !apart) {
    std::fprintf(stderr, "%s: %s\n", texts.name, apart.reason().c_str());
    return 2;
  }
  if (!options.csvFile.empty()) {
    if (const Status writable = csvWritable(options.csvFile); !writable) {
      std::fprintf(stderr, "%s: the CSV file '%s' %s\n", texts.name, options.csvFile.c_str(),
                   writable.reason().c_str());
      return 2;
    }
  }
  // A session file that cannot be written is told on the screen when it
  // happens, on standard error (at once when a script is read, since the run
  // may end at any answer), and makes the run end with status 1.
  Terminal* screen = nullptr;
  std::string writeFailure;
  const auto tellWriteFailure = [&](const SessionLog& log) {
    writeFailure = "the session file '" + log.path() + "' " + log.failure() + "; the answers from here are not saved";
    if (screen == nullptr) return;
    showWriteFailure(*screen, "The session file " + log.failure() + "; the answers from here are not saved.");
    if (!screen->interactive()) {
      std::fprintf(stderr, "%s: %s\n", texts.name, writeFailure.c_str());
      writeFailure.clear();
    }
  };
  SessionAnswers answers;
  if (const Status started = startSessionFiles(answers, texts.name, TARVO_BELKO_VERSION, options.loadFile,
                                               options.saveFile, tellWriteFailure);
      !started) {
    std::fprintf(stderr, "%s: %s\n", texts.name, started.reason().c_str());
    return 2;
  }
  std::ostream* csv = nullptr;
  if (!options.csvFile.empty() && !(csv = openCsv(texts.name, options.csvFile))) return 2;

  SystemPrinter printer(printerDestination);
  int status = 0;
  {
    ConsoleSession session(texts.name);
    screen = &session.terminal();
    if (answers.inUse()) session.terminal().setAnswerHook(&answers);
    status = dialogue(session.terminal(), printer, csv);
    screen = nullptr;
  }
  // The terminal given back: standard error is seen now.
  if (answers.recordFailed()) {
    if (!writeFailure.empty()) std::fprintf(stderr, "%s: %s\n", texts.name, writeFailure.c_str());
    if (status == 0) status = 1;
  }
  // A table that could not be written in full (a full disk) is a failure.
  if (csv != nullptr && !csv->flush()) {
    std::fprintf(stderr, "%s: the CSV file '%s' could not be written in full\n", texts.name, options.csvFile.c_str());
    return 1;
  }
  return status;
}

}  // namespace platform
