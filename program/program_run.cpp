#include "program/program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "program/command_line.h"
#include "platform/console_session.h"
#include "platform/display_width.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/picture_files.h"
#include "platform/screen_grid.h"
#include "platform/session_file.h"
#include "platform/system_text.h"
#include "platform/utf8.h"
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
  const std::filesystem::file_status status = std::filesystem::status(filePath(path), error);
  if (std::filesystem::is_directory(status)) return Failure{std::string("cannot be written: ") + std::strerror(EISDIR)};
  if (std::filesystem::exists(status)) {
    std::ofstream probe(filePath(path), std::ios::binary | std::ios::app);
    if (!probe) return Failure{std::string("cannot be written: ") + std::strerror(errno)};
    return {};
  }
  const std::filesystem::path folder = std::filesystem::absolute(filePath(path), error).parent_path();
  if (!std::filesystem::is_directory(folder, error)) {
    return Failure{std::string("cannot be written: ") + std::strerror(ENOENT)};
  }
  return {};
}

// A session file that could not be written, told at once, as the answer is
// taken: on the graphics screen on its bottom row; on the text screen on
// lines of its own below the answer, where the dialogue goes on.
void showWriteFailure(Terminal& terminal, const std::string& notice) {
  if (terminal.inGraphics()) {
    terminal.drawGraphics(kScreenRows - 1, 0, notice.size() < kScreenColumns ? notice : notice.substr(0, kScreenColumns - 1));
  } else {
    std::string text = terminal.column() == 0 ? "" : "\n";
    for (const std::string& line : wrapWords(notice, kScreenColumns - 1)) text += line + "\n";
    terminal.write(text);
  }
  terminal.flush();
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
  const ParsedCommandLine parsed =
      parseCommandLine(static_cast<int>(argumentTexts.size()), argumentTexts.data(), texts.takesChart);
  if (!parsed) {
    writeStandardError(texts.usageError(parsed.reason()));
    return 2;
  }
  const CommandLine& options = *parsed;
  if (options.help) return writeOut(texts.name, texts.helpText());
  if (options.version) return writeOut(texts.name, texts.versionText());
  const ProgramPictures pictures{options.chart, options.svgFolder};
  if (!pictures.svgFolder.empty()) {
    if (const std::string problem = pictureFolderProblem(pictures.svgFolder); !problem.empty()) {
      writeStandardError(std::string(texts.name) + ": the SVG charts cannot be written: " + problem + "\n");
      return 2;
    }
  }

  const std::optional<std::string> printerSetting = environmentValue(texts.printerVariable);
  const PrinterDestination printerDestination = parsePrinterSetting(printerSetting ? printerSetting->c_str() : nullptr);
  if (const Status apart = filesApart(options, printerDestination); !apart) {
    writeStandardError(std::string(texts.name) + ": " + apart.reason() + "\n");
    return 2;
  }
  if (!options.csvFile.empty()) {
    if (const Status writable = csvWritable(options.csvFile); !writable) {
      writeStandardError(std::string(texts.name) + ": the CSV file '" + options.csvFile + "' " + writable.reason() + "\n");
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
      writeStandardError(std::string(texts.name) + ": " + writeFailure + "\n");
      writeFailure.clear();
    }
  };
  SessionAnswers answers;
  if (const Status started = startSessionFiles(answers, texts.name, TARVO_BELKO_VERSION, options.loadFile,
                                               options.saveFile, tellWriteFailure);
      !started) {
    writeStandardError(std::string(texts.name) + ": " + started.reason() + "\n");
    return 2;
  }
  std::ostream* csv = nullptr;
  if (!options.csvFile.empty() && !(csv = openCsv(texts.name, options.csvFile))) return 2;

  SystemPrinter printer(printerDestination, printerWaitSeconds());
  int status = 0;
  {
    ConsoleSession session(texts.name);
    screen = &session.terminal();
    if (answers.inUse()) session.terminal().setAnswerHook(&answers);
    status = dialogue(session.terminal(), printer, csv, pictures);
    screen = nullptr;
  }
  // The terminal given back: standard error is seen now.
  if (answers.recordFailed()) {
    if (!writeFailure.empty()) writeStandardError(std::string(texts.name) + ": " + writeFailure + "\n");
    if (status == 0) status = 1;
  }
  // A table that could not be written in full (a full disk) is a failure.
  if (csv != nullptr && !csv->flush()) {
    writeStandardError(std::string(texts.name) + ": the CSV file '" + options.csvFile + "' could not be written in full\n");
    return 1;
  }
  return status;
}

}  // namespace platform
