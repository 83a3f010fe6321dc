#include "platform/files/session_log.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/session_files.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::SessionAnswers;
using platform::SessionLog;
using testing_support::InputEnded;
using testing_support::ScriptedConsole;
using testing_support::typed;

using testing_support::readAll;
using testing_support::TempFolder;

void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::unique_ptr<SessionLog> opened(const std::string& path) {
  platform::Result<std::unique_ptr<SessionLog>> log = SessionLog::open(path, "tarvo", "1.0.0");
  EXPECT_TRUE(log) << log.reason();
  return log ? std::move(*log) : nullptr;
}

// The answers of a file that must load.
std::vector<std::string> answersOf(const std::string& path) {
  const platform::Result<platform::SessionScript> read = platform::readSessionFile(path, "tarvo");
  EXPECT_TRUE(read) << path << " " << read.reason();
  std::vector<std::string> texts;
  if (read) {
    for (size_t k = 0; k < read->answers().size(); ++k) texts.emplace_back(read->answers()[k].text);
  }
  return texts;
}

// --- Opening ------------------------------------------------------------

TEST(SessionLogs, ANewFileGetsTheHeaderAndAnOldOneIsAddedTo) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  {
    auto log = opened(path);
    ASSERT_TRUE(log);
    // Written through at once, before the log is closed.
    ASSERT_TRUE(log->append("# p\n@a: ACME\n"));
    EXPECT_NE(readAll(path).find("ACME\n"), std::string::npos);
  }
  const std::string first = readAll(path);
  EXPECT_EQ(first.rfind("# tarvo session file, format 2, tarvo 1.0.0, saved ", 0), 0u) << first;
  {
    auto log = opened(path);
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->append("# q\n@a: SMITH\n"));
  }
  const std::string second = readAll(path);
  EXPECT_EQ(second.substr(0, first.size()), first);
  EXPECT_NE(second.find("# continued by tarvo 1.0.0, "), std::string::npos);
  EXPECT_EQ(answersOf(path), (std::vector<std::string>{"ACME", "SMITH"}));
}

TEST(SessionLogs, AFileOfAnythingElseIsLeftAlone) {
  TempFolder folder;
  struct Case {
    std::string path;
    std::string bytes;  // written first, unless "-"
    std::string reason;
  };
  const std::vector<Case> cases = {
      {folder.file("notes.txt"), "my notes\n", "cannot be added to"},
      {folder.file("w.belko"), "# belko session file, format 1, belko 1.0.0, saved x\n", "saved by belko"},
      {folder.file(""), "-", "is a folder, not a file"},
      {folder.file("no/such/folder"), "-", "cannot be written"},
      {folder.file("a.tarvo/"), "-", "names a folder (it ends in \"/\"), not a file"},
  };
  for (const Case& c : cases) {
    if (c.bytes != "-") writeAll(c.path, c.bytes);
    const auto log = SessionLog::open(c.path, "tarvo", "1.0.0");
    ASSERT_FALSE(log) << c.path;
    EXPECT_NE(log.reason().find(c.reason), std::string::npos) << log.reason();
    if (c.bytes != "-") {
      EXPECT_EQ(readAll(c.path), c.bytes);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("a.tarvo")));
  // An empty file is a new one.
  const std::string empty = folder.file("empty");
  writeAll(empty, "");
  EXPECT_TRUE(opened(empty));
}

TEST(SessionLogs, StartingRefusesABadLoadBeforeMakingTheSaveFile) {
  TempFolder folder;
  SessionAnswers answers;
  const std::string save = folder.file("new.tarvo");
  const platform::Status started = platform::startSessionFiles(answers, "tarvo", "1.0.0", folder.file("missing"), save);
  ASSERT_FALSE(started);
  EXPECT_NE(started.reason().find("the session file '" + folder.file("missing") + "' cannot be read"),
            std::string::npos)
      << started.reason();
  EXPECT_FALSE(std::filesystem::exists(save));
  EXPECT_FALSE(answers.inUse());
}

// Two programs saving one file: the second is refused, the first's file
// is as it was, and once the first is done the file is free again.
TEST(SessionLogs, AFileBeingSavedIsRefusedToASecondSaver) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  auto first = opened(path);
  ASSERT_TRUE(first && first->append("# p\n@a: ACME\n"));
  const std::string before = readAll(path);
  // Another program: a child, with a file descriptor of its own.
  const pid_t child = ::fork();
  if (child == 0) {
    const auto second = SessionLog::open(path, "tarvo", "1.0.0");
    const bool refused = !second && second.reason().find("is being saved by another program") != std::string::npos;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second saver was not refused";
  EXPECT_EQ(readAll(path), before);
  ASSERT_TRUE(first->append("# q\n@a: SMITH\n"));
  first.reset();
  EXPECT_TRUE(opened(path));
  EXPECT_EQ(answersOf(path), (std::vector<std::string>{"ACME", "SMITH"}));
}

// --- Writing ------------------------------------------------------------

// A file put in the place of the one being saved (an editor's save, sed -i)
// gets the answers from then on; so does one emptied or cut in place.
TEST(SessionLogs, AFileReplacedWhileSavedGetsTheLaterAnswers) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  auto log = opened(path);
  ASSERT_TRUE(log && log->append("# p\n@a: ACME\n"));
  // As sed -i does: a new file, renamed over the old one.
  std::string edited = readAll(path);
  edited.replace(edited.find("ACME"), 4, "SMITH");
  writeAll(folder.file("sedXXXX"), edited);
  std::filesystem::rename(folder.file("sedXXXX"), path);
  ASSERT_TRUE(log->append("# q\n@a: 3000\n"));
  EXPECT_EQ(answersOf(path), (std::vector<std::string>{"SMITH", "3000"}));
  // Removed: made again, with its header.
  std::filesystem::remove(path);
  ASSERT_TRUE(log->append("# r\n@a: 2500\n"));
  EXPECT_EQ(answersOf(path), (std::vector<std::string>{"2500"}));
  // Its last line end taken away by an editor: the next answer is a line of its own.
  std::string cut = readAll(path);
  cut.pop_back();
  writeAll(folder.file("edit"), cut);
  std::filesystem::rename(folder.file("edit"), path);
  ASSERT_TRUE(log->append("# s\n@a: JONES\n"));
  EXPECT_EQ(answersOf(path), (std::vector<std::string>{"2500", "JONES"}));
}

// The same size limit saving as reading, named in both refusals.
TEST(SessionLogs, NoFileLargerThanTheReaderTakesIsWritten) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  auto log = opened(path);
  ASSERT_TRUE(log);
  const std::string answer = "# p\n@a: " + std::string(1024 * 1024 - 9, 'x') + "\n";
  int written = 0;
  while (written < 40 && log->append(answer)) ++written;
  EXPECT_EQ(written, 15);
  EXPECT_EQ(log->failure(), "is full: a session file may hold no more than 16 MiB");
  EXPECT_LE(std::filesystem::file_size(path), platform::kLargestSessionFile);
  EXPECT_EQ(answersOf(path).size(), 15u);
  // One byte more than the limit is refused by name.
  log.reset();
  std::ofstream(path, std::ios::binary | std::ios::app)
      << std::string(platform::kLargestSessionFile + 1 - std::filesystem::file_size(path), '\n');
  EXPECT_EQ(platform::readSessionFile(path, "tarvo").reason(), "is larger than the 16 MiB a session file may hold");
  const auto refused = SessionLog::open(path, "tarvo", "1.0.0");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "cannot be added to: it is larger than the 16 MiB a session file may hold");
}

// The limit is kept to the byte, reading, opening to add and adding alike:
// a file of exactly 16 MiB loads, and is full.
TEST(SessionLogs, TheSizeLimitIsKeptToTheByte) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  const std::uint64_t limit = platform::kLargestSessionFile;
  const std::string header = platform::sessionHeader("tarvo", "1.0.0", "2027-01-04 10:00 UTC");
  const auto fileOf = [&](std::uint64_t size) {
    return header + std::string(size - header.size() - 8, '\n') + "@a: xyz\n";
  };
  struct Case {
    std::uint64_t size;
    std::string read;  // "" for a file that loads
    std::string open;  // why it cannot be added to
  };
  const std::vector<Case> cases = {
      {limit - 1, "", "is full: a session file may hold no more than 16 MiB"},
      {limit, "", "is full: a session file may hold no more than 16 MiB"},
      {limit + 1, "is larger than the 16 MiB a session file may hold",
       "cannot be added to: it is larger than the 16 MiB a session file may hold"},
  };
  for (const Case& c : cases) {
    writeAll(path, fileOf(c.size));
    ASSERT_EQ(std::filesystem::file_size(path), c.size);
    const platform::Result<platform::SessionScript> read = platform::readSessionFile(path, "tarvo");
    EXPECT_EQ(read.reason(), c.read) << c.size;
    if (read) {
      EXPECT_EQ(read->answers().size(), 1u) << c.size;
    }
    const auto added = SessionLog::open(path, "tarvo", "1.0.0");
    EXPECT_FALSE(added) << c.size;
    EXPECT_EQ(added.reason(), c.open) << c.size;
  }
  // Filled to the last byte, and not one more.
  std::filesystem::remove(path);
  auto log = opened(path);
  ASSERT_TRUE(log);
  const std::uint64_t start = std::filesystem::file_size(path);
  ASSERT_TRUE(log->append(std::string(limit - start - 8, '\n') + "@a: xyz\n"));
  EXPECT_EQ(std::filesystem::file_size(path), limit);
  EXPECT_FALSE(log->append("\n"));
  EXPECT_EQ(std::filesystem::file_size(path), limit);
  EXPECT_EQ(answersOf(path).size(), 1u);
}

// The last lines added are taken back only while they end the file as
// written: not twice, not from a file put in its place or added to since.
TEST(SessionLogs, TheLastLinesAreTakenBackOnlyAsTheyWereWritten) {
  struct Case {
    std::string name;
    std::function<void(const std::string& path, SessionLog& log)> between;
    bool takenBack;
  };
  const std::vector<Case> cases = {
      {"as written", [](const std::string&, SessionLog&) {}, true},
      {"a second time", [](const std::string&, SessionLog& log) { EXPECT_TRUE(log.takeBackLast()); }, false},
      {"another file in its place",
       [](const std::string& path, SessionLog&) {
         const std::string bytes = readAll(path);
         writeAll(path + ".new", bytes);
         std::filesystem::rename(path + ".new", path);
       },
       false},
      {"added to by another", [](const std::string& path, SessionLog&) {
         std::ofstream(path, std::ios::binary | std::ios::app) << "# a note\n";
       },
       false},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = folder.file("w.tarvo");
    auto log = opened(path);
    ASSERT_TRUE(log && log->append("# p\n@a: ACME\n"));
    const std::string before = readAll(path);
    ASSERT_TRUE(log->append("# q\n@a: abc\n"));
    c.between(path, *log);
    const std::string untouched = readAll(path);
    EXPECT_EQ(log->takeBackLast(), c.takenBack) << c.name;
    EXPECT_EQ(readAll(path), c.takenBack ? before : untouched) << c.name;
    EXPECT_FALSE(log->failed()) << c.name;
    // Added to as ever after.
    ASSERT_TRUE(log->append("# r\n@a: 2500\n")) << c.name;
    EXPECT_EQ(answersOf(path).back(), "2500") << c.name;
  }
}

// In a child under a file-size limit: answers of `size` bytes written until
// one fails. The child's exit status: 0 when a write failed and said so, 2
// when none did, and the signal when one ended it.
int writeUnderLimit(const std::string& path, rlim_t limit, size_t size, bool sizeSignalIgnored) {
  const pid_t child = ::fork();
  if (child == 0) {
    auto log = SessionLog::open(path, "tarvo", "1.0.0");
    if (!log) ::_exit(3);
    if (sizeSignalIgnored) std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited{};
    ::getrlimit(RLIMIT_FSIZE, &limited);
    limited.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    bool told = false;
    (*log)->onFailure([&](const SessionLog&) { told = true; });
    const std::string answer = "# p\n@a: " + std::string(size, 'y') + "\n";
    for (int i = 0; i < 100; ++i) {
      if (!(*log)->append(answer)) {
        ::_exit(told && (*log)->failure().find("could not be written: File too large") == 0 ? 0 : 4);
      }
    }
    ::_exit(2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A write cut by a limit on the size of files (as by a full disk) is
// undone: the file ends with the last whole answer and loads; the failure
// is told at once, and no signal ends the program.
TEST(SessionLogs, AWriteCutByAFileSizeLimitIsUndone) {
  for (const bool ignored : {true, false}) {
    for (const size_t size : {size_t{10}, size_t{5000}, size_t{70000}}) {
      TempFolder folder;
      const std::string path = folder.file("w.tarvo");
      const rlim_t limit = 1000 + 3 * size;
      EXPECT_EQ(writeUnderLimit(path, limit, size, ignored), 0) << size << (ignored ? " ignored" : "");
      const std::string bytes = readAll(path);
      ASSERT_FALSE(bytes.empty());
      EXPECT_EQ(bytes.back(), '\n') << size;
      EXPECT_LT(bytes.size(), limit);
      EXPECT_GE(answersOf(path).size(), 1u) << size;
    }
  }
}

// SIGTERM at any moment while long answers are written: the file always
// ends with a whole answer.
TEST(SessionLogs, ASignalBetweenWritesLeavesWholeLines) {
  TempFolder folder;
  for (int attempt = 0; attempt < 60; ++attempt) {
    std::string name = std::to_string(attempt);  // appended, not "w" + ...: GCC 12's -O3 -Wrestrict
    name.insert(name.begin(), 'w');
    name.append(".tarvo");
    const std::string path = folder.file(name);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      auto log = SessionLog::open(path, "tarvo", "1.0.0");
      if (!log) ::_exit(3);
      const std::string answer = "# p\n@a: " + std::string(512 * 1024, 'z') + "\n";
      (void)(*log)->append(answer);
      ::write(ready[1], "r", 1);
      for (int i = 0; i < 25 && (*log)->append(answer); ++i) {}
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(attempt * 97 % 3000));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string bytes = readAll(path);
    ASSERT_EQ(bytes.back(), '\n') << "attempt " << attempt << ": cut after " << bytes.size() << " bytes";
    ASSERT_FALSE(answersOf(path).empty());
  }
}

// --- In a dialogue ------------------------------------------------------

// A file that can no longer be written to (a full disk, here a limit on the
// size of files) is told once, at the answer whose write failed, before the
// next prompt; the dialogue goes on and the file keeps its whole lines.
TEST(SessionDialogue, AFileThatCanNoLongerBeWrittenIsToldAtOnce) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  SessionAnswers answers;
  std::vector<std::string> told;
  ScriptedConsole console(typed("3000\nSMITH\nJONES\n"));
  platform::Terminal& terminal = console.terminal;
  ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", "", path, [&](const SessionLog& log) {
    told.push_back(log.failure() + " at " + terminal.screen().text().substr(0, 20));
  }));
  const auto size = static_cast<rlim_t>(std::filesystem::file_size(path));
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*const previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = size + 40;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  terminal.setAnswerHook(&answers);
  std::vector<std::string> taken;
  for (const char* prompt : {"Enter pressure :", "Enter well/lease name :", "Enter operator :"}) {
    terminal.clear();
    terminal.moveCursor(0, 0);
    terminal.write(prompt);
    taken.push_back(terminal.readLine({"answer"}));
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(taken, (std::vector<std::string>{"3000", "SMITH", "JONES"}));
  EXPECT_TRUE(answers.recordFailed());
  // Told once, while the screen of the answer not saved was still up.
  EXPECT_EQ(told, (std::vector<std::string>{"could not be written: File too large at Enter well/lease nam"}));
  EXPECT_EQ(answersOf(path), (std::vector<std::string>{"3000"}));
}

}  // namespace
