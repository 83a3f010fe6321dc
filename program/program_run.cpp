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
#include <new>
#include <optional>
#include <vector>

#include "program/command_line.h"
#include "program/csv_output.h"
#include "program/well_bytes.h"
#include "platform/terminal/console_session.h"
#include "platform/base/display_width.h"
#include "platform/files/dry_run.h"
#include "platform/files/file_identity.h"
#include "platform/base/files.h"
#include "platform/pictures/picture_files.h"
#include "platform/files/replacing_file.h"
#include "platform/files/scratch_file.h"
#include "platform/tables/csv_tokens.h"
#include "platform/terminal/screen_grid.h"
#include "platform/terminal/session_ending.h"
#include "platform/files/session_files.h"
#include "platform/base/system_text.h"
#include "platform/base/utf8.h"
#include "tarvo_belko_version.h"

namespace program {

// The run stands on the platform throughout.
using namespace platform;

namespace {

// Text for standard output before any screen; status 1 when it cannot be written.
int writeOut(const char* program, const std::string& text) {
  if (writeStandardOutput(text)) return 0;
  writeStandardError(std::string(program) + ": standard output could not be written: " + std::strerror(errno) + "\n");
  return 1;
}

// The faults of a well file written out, the rest counted.
constexpr std::size_t kFaultsShown = 10;


// The well file read and its values tried on the dialogue; false (and the
// faults on standard error) when it cannot be used. The answers read their
// table from the file's bytes, kept in wellBytes.
bool readWell(const char* program, const std::string& path, const std::string& wellName, const ProgramTexts& texts,
              const ProgramDialogue& dialogue, Printer& printer, std::string& wellBytes, WellAnswers& well) {
  // Memory run out of while the file is read is a refusal of the file.
  Result<std::string> bytes = Failure{"there is not the memory to read it"};
  try {
    bytes = readWellBytes(path);
  } catch (const std::bad_alloc&) {
  }
  if (!bytes) {
    writeStandardError(std::string(program) + ": the well file '" + path + "' cannot be read: " + bytes.reason() + "\n");
    return false;
  }
  wellBytes = std::move(*bytes);
  try {
    if (std::optional<std::string> text = windows1252AsUtf8(wellBytes)) {
      wellBytes = std::move(*text);
      writeStandardError(std::string(program) + ": " + path + ": read as Windows-1252 (Latin-1) text, not UTF-8\n");
    }
    well = texts.readWellFile(wellBytes, wellName);
    if (well.faults.empty()) {
      well.faults = dryRunRefusals(well, [&](Terminal& terminal) { dialogue(terminal, printer, nullptr, nullptr, ProgramPictures{}); });
    }
  } catch (const std::bad_alloc&) {
    well = WellAnswers{};
    well.faults.push_back(WellFault{0, 0, "there is not the memory to read the file"});
  }
  if (well.faults.empty()) {
    if (!well.summary.empty()) writeStandardError(std::string(program) + ": " + path + ": " + well.summary + "\n");
    return true;
  }
  for (std::size_t k = 0; k < well.faults.size() && k < kFaultsShown; ++k) {
    writeStandardError(std::string(program) + ": " + wellFaultLine(path, well.faults[k]) + "\n");
  }
  if (well.faults.size() > kFaultsShown) {
    writeStandardError(std::string(program) + ": " + path + ": and " + std::to_string(well.faults.size() - kFaultsShown) +
                       " more faults\n");
  }
  return false;
}

// The files of the command line that the program writes or reads, each
// with what it is.
std::vector<NamedFile> namedFiles(const CommandLine& options, const PrinterDestination& printer) {
  std::vector<NamedFile> files;
  if (!options.loadFile.empty()) files.push_back({"the session file", options.loadFile});
  if (!options.saveFile.empty()) files.push_back({"the session file", options.saveFile});
  if (!options.wellFile.empty()) files.push_back({"the well file", options.wellFile});
  if (!options.csvFile.empty()) files.push_back({"the CSV file", options.csvFile});
  if (printer.kind == PrinterDestination::Kind::File && !printer.target.empty()) {
    files.push_back({"the printer path", printer.target});
  }
  return files;
}

// No two of the files may be one file (by what they name, not how they are
// spelt), or one would spoil the other. A session loaded and saved to is
// one exception: that is how a session is gone on with; a well file and its
// CSV file the other, the well refreshed. A device (/dev/null) may be named
// twice. Nor may one of them lie in the SVG folder under a name of a
// chart's shape, which a chart could take.
Status filesApart(const std::vector<NamedFile>& files, const std::string& svgFolder) {
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t j = i + 1; j < files.size(); ++j) {
      const bool sessionTwice = files[i].what == "the session file" && files[j].what == "the session file";
      // A well file is read whole before its CSV file is written in its place.
      const bool wellRefreshed = files[i].what == "the well file" && files[j].what == "the CSV file";
      if (sessionTwice || wellRefreshed || !fileOrNothing(files[i].path) || !sameFile(files[i].path, files[j].path)) continue;
      return Failure{files[i].what + " '" + files[i].path + "' and " + files[j].what + " '" + files[j].path +
                     "' are one file; give each its own"};
    }
  }
  if (svgFolder.empty()) return {};
  for (const NamedFile& file : files) {
    const std::filesystem::path path = filePath(file.path);
    if (!fileOrNothing(file.path) || !hasPictureShape(utf8Path(path.filename()))) continue;
    const std::string folder = utf8Path(path.parent_path());
    if (!sameFile(folder.empty() ? "." : folder, svgFolder)) continue;
    return Failure{file.what + " '" + file.path + "' has the name of a chart in the SVG folder; give each its own"};
  }
  return {};
}

// The CSV file, as far as can be told before any file is made: a file that
// can be written whole in its place, and no session file by another name.
Status csvTarget(const std::string& path) {
  if (Status writable = checkReplaceable(path); !writable) return writable;
  std::error_code error;
  if (std::filesystem::is_regular_file(filePath(path), error) && std::filesystem::file_size(filePath(path), error) > 0) {
    if (std::FILE* file = openFile(path, "rb")) {
      std::fclose(file);
      if (beginsAsSessionFile(path)) return Failure{"it is a session file"};
    }
  }
  return {};
}

// Scratch files that runs cut short left in the folders this run writes in,
// removed and told.
void tellAndRemoveLeftBehind(const char* program, const std::vector<std::string>& folders) {
  for (size_t k = 0; k < folders.size(); ++k) {
    bool seen = false;
    for (size_t before = 0; before < k && !seen; ++before) seen = sameFile(folders[before], folders[k]);
    if (seen) continue;
    for (const std::string& path : removeLeftBehindIn(folders[k])) {
      writeStandardError(std::string(program) + ": '" + path + "', left by a run that was cut short, removed\n");
    }
  }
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
  // A write past a file-size limit is told like one to a full disk.
  failWritesPastSizeLimit();
  const std::vector<std::string> arguments = takeCommandLine(argc, argv);
  std::vector<const char*> argumentTexts;
  for (const std::string& argument : arguments) argumentTexts.push_back(argument.c_str());
  const ParsedCommandLine parsed =
      parseCommandLine(static_cast<int>(argumentTexts.size()), argumentTexts.data(), texts.takesChart);
  if (!parsed) {
    writeStandardError(texts.usageError(parsed.reason()));
    return 2;
  }
  CommandLine options = *parsed;
  if (options.help) return writeOut(texts.name, texts.helpText());
  if (options.version) return writeOut(texts.name, texts.versionText());
  if (options.field) {
    if (!texts.field) {
      writeStandardError(texts.usageError("option '--field' is not taken"));
      return 2;
    }
    return runField(texts.name, options, *texts.field);
  }
  // A bare FILE is a session file when it begins as one does ("# tarvo
  // session file, format 2, ..."), whatever an editor made of its text.
  if (options.loadIsBare && !beginsAsSessionFile(options.loadFile)) {
    options.wellFile = std::move(options.loadFile);
    options.loadFile.clear();
  }
  if (!options.wellName.empty() && options.wellFile.empty()) {
    writeStandardError(texts.usageError("option '--well-name' with '" + options.loadFile +
                                        "', a session file: it picks the well of a well file"));
    return 2;
  }
  // Every check of the command line and of its files comes before the
  // first file is opened for writing: a command line refused makes and
  // changes no file.
  const std::optional<std::string> printerSetting = environmentValue(texts.printerVariable);
  const PrinterDestination printerDestination = parsePrinterSetting(printerSetting ? printerSetting->c_str() : nullptr);
  const std::vector<NamedFile> named = namedFiles(options, printerDestination);
  const ProgramPictures pictures{options.chart, PictureFolder(options.svgFolder, named)};
  if (!options.svgFolder.empty()) {
    if (const Status usable = checkPictureFolder(options.svgFolder); !usable) {
      writeStandardError(std::string(texts.name) + ": the SVG charts cannot be written: " + usable.reason() + "\n");
      return 2;
    }
  }
  if (const Status apart = filesApart(named, options.svgFolder); !apart) {
    writeStandardError(std::string(texts.name) + ": " + apart.reason() + "\n");
    return 2;
  }
  // Found out without changing it; a FIFO or a device is refused at once.
  if (!options.csvFile.empty()) {
    if (const Status writable = csvTarget(options.csvFile); !writable) {
      writeStandardError(std::string(texts.name) + ": the CSV file '" + options.csvFile + "' cannot be written: " +
                         writable.reason() + "\n");
      return 2;
    }
  }
  SystemPrinter printer(printerDestination, printerWaitSeconds());
  std::string wellBytes;
  WellAnswers well;
  if (!options.wellFile.empty() && !readWell(texts.name, options.wellFile, options.wellName, texts, dialogue, printer, wellBytes, well)) {
    return 2;
  }
  // The tables go to a scratch file beside the CSV file, which takes its
  // place only when the program ends by itself: any other ending leaves
  // the old file as it was. Made before the session file, so that a folder
  // where it cannot be made leaves no session file either; a session file
  // refused after it removes it again.
  std::unique_ptr<ReplacingFile> csvFile;
  if (!options.csvFile.empty()) {
    Result<std::unique_ptr<ReplacingFile>> opened = ReplacingFile::open(options.csvFile);
    if (!opened) {
      writeStandardError(std::string(texts.name) + ": the CSV file '" + options.csvFile + "' cannot be written: " +
                         opened.reason() + "\n");
      return 2;
    }
    csvFile = std::move(*opened);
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
  // The command line taken: what runs cut short left where this one writes
  // is cleared away.
  std::vector<std::string> scratchFolders;
  if (csvFile && !csvFile->scratchFolder().empty()) scratchFolders.push_back(csvFile->scratchFolder());
  if (!options.svgFolder.empty()) scratchFolders.push_back(options.svgFolder);
  tellAndRemoveLeftBehind(texts.name, scratchFolders);
  std::optional<CsvOutput> csvOutput;
  if (csvFile) csvOutput.emplace(csvFile->stream());
  std::ostream* csv = csvOutput ? &csvOutput->stream() : nullptr;

  int status = 0;
  Status csvPut;
  {
    ConsoleSession session(texts.name);
    screen = &session.terminal();
    AnswerHook* sessionHook = answers.inUse() ? &answers : nullptr;
    WellHook wellHook(well, sessionHook);
    if (!options.wellFile.empty()) {
      session.terminal().setAnswerHook(&wellHook);
    } else if (sessionHook) {
      session.terminal().setAnswerHook(sessionHook);
    }
    // A dialogue that cannot go on ends the run here, as when it returns.
    try {
      status = dialogue(session.terminal(), printer, csv, options.wellFile.empty() ? nullptr : &well.kept, pictures);
    } catch (const EndOfRun& end) {
      status = end.status;
    }
    screen = nullptr;
    // Put in place before the session's end, whose way out removes the
    // scratch files of files not yet in place. A dialogue that ended before
    // the well was whole wrote nothing: the old file stays as it was.
    if (csvFile && csvFile->bytesGiven() == 0) csvFile->discard();
    if (csvFile) csvPut = csvFile->commit();
  }
  // The terminal given back: standard error is seen now.
  if (answers.recordFailed()) {
    if (!writeFailure.empty()) writeStandardError(std::string(texts.name) + ": " + writeFailure + "\n");
    if (status == 0) status = 1;
  }
  // A table that could not be written in full (a full disk) is a failure.
  if (!csvPut) {
    writeStandardError(std::string(texts.name) + ": the CSV file '" + options.csvFile + "' " + csvPut.reason() + "\n");
    return 1;
  }
  return status;
}

}  // namespace program
