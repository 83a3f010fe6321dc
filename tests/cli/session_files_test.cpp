// The built programs with session files that must not be lost: files that
// are one file under two names, a full disk, a second program saving the
// same file, control bytes in piped answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::quoted;
using e2e::runWithInput;
using e2e::ScratchFolder;

const std::string kTarvo = TARVO_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;
// A whole BELKO session, to the main menu and out with 0.
const std::string kBelkoSession =
    "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n0\n";

bool loads(const std::string& program, const std::string& file) {
  const e2e::ScriptRun run = runWithInput(program + " --load " + quoted(file), "");
  return run.errors.find("session file") == std::string::npos;
}

// Two names of one file on a command line (or in the printer setting) are
// refused before anything is made or changed, however the names are spelt.
TEST(SessionFiles, OneFileUnderTwoNamesIsRefusedBeforeAnythingIsWritten) {
  ScratchFolder folder;
  const std::string d = folder.path;
  std::filesystem::create_directory(d + "/sub");
  e2e::runWithInput("printf 'keep\\n' > " + quoted(d + "/old.csv") + " && ln -s old.csv " + quoted(d + "/link.csv") +
                        " && ln " + quoted(d + "/old.csv") + " " + quoted(d + "/hard.csv") + " && ln -s sub " +
                        quoted(d + "/subl") + " && ln -s new.csv " + quoted(d + "/dangling"),
                    "");
  struct Case {
    std::string command;
    std::string refusal;  // after "tarvo: "
  };
  const std::vector<Case> cases = {
      {"--save new.tarvo --csv new.tarvo", "the session file 'new.tarvo' and the CSV file 'new.tarvo' are one file"},
      {"--save new.tarvo --csv ./sub/../new.tarvo",
       "the session file 'new.tarvo' and the CSV file './sub/../new.tarvo' are one file"},
      {"--save sub/w --csv subl/w", "the session file 'sub/w' and the CSV file 'subl/w' are one file"},
      {"--save old.csv --csv link.csv", "the session file 'old.csv' and the CSV file 'link.csv' are one file"},
      {"--save hard.csv --csv old.csv", "the session file 'hard.csv' and the CSV file 'old.csv' are one file"},
      {"--save dangling --csv new.csv", "the session file 'dangling' and the CSV file 'new.csv' are one file"},
      {"--load old.csv --csv " + quoted(d + "/hard.csv"),
       "the session file 'old.csv' and the CSV file '" + d + "/hard.csv' are one file"},
      {"TARVO_PRINTER=new.tarvo --save new.tarvo",
       "the session file 'new.tarvo' and the printer path 'new.tarvo' are one file"},
      {"TARVO_PRINTER=" + quoted(d + "/link.csv") + " --csv hard.csv",
       "the CSV file 'hard.csv' and the printer path '" + d + "/link.csv' are one file"},
      {"TARVO_PRINTER=sub/../new.tarvo --load new.tarvo --save new.tarvo",
       "the session file 'new.tarvo' and the printer path 'sub/../new.tarvo' are one file"},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    std::string environment;
    if (command.rfind("TARVO_PRINTER=", 0) == 0) {
      environment = command.substr(0, command.find(' ') + 1);
      command = command.substr(command.find(' ') + 1);
    }
    const e2e::ScriptRun run = runWithInput("cd " + quoted(d) + " && " + environment + kTarvo + " " + command, "  Acme\n");
    EXPECT_EQ(run.status, 2) << c.command;
    EXPECT_EQ(run.errors, "tarvo: " + c.refusal + "; give each its own\n") << c.command;
    EXPECT_EQ(run.output, "") << c.command;
    EXPECT_FALSE(std::filesystem::exists(d + "/new.tarvo")) << c.command;
    EXPECT_FALSE(std::filesystem::exists(d + "/new.csv")) << c.command;
    EXPECT_FALSE(std::filesystem::exists(d + "/sub/w")) << c.command;
    EXPECT_EQ(e2e::readFile(d + "/old.csv"), "keep\n") << c.command;
  }
  // A session loaded and saved to, and a device named twice, are no clash.
  const e2e::ScriptRun same =
      runWithInput("cd " + quoted(d) + " && " + kBelko + " --save w.belko --csv /dev/null", kBelkoSession);
  EXPECT_EQ(same.status, 0) << same.errors;
  const e2e::ScriptRun again = runWithInput(
      "cd " + quoted(d) + " && BELKO_PRINTER=/dev/null " + kBelko + " --load w.belko --save ./w.belko --csv /dev/null",
      "");
  EXPECT_EQ(again.errors.find("one file"), std::string::npos) << again.errors;
}

// A CSV file that cannot be written is told before the session file is made.
TEST(SessionFiles, ARefusedCsvFileLeavesTheSessionFileUnmade) {
  ScratchFolder folder;
  const std::string save = folder.path + "/w.tarvo";
  for (const std::string& csv : {folder.path, folder.path + "/no/such.csv"}) {
    const e2e::ScriptRun run = runWithInput(kTarvo + " --save " + quoted(save) + " --csv " + quoted(csv), "  Acme\n");
    EXPECT_EQ(run.status, 2) << csv;
    EXPECT_NE(run.errors.find("the CSV file '" + csv + "' cannot be written"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(save)) << csv;
  }
}

TEST(SessionFiles, ASaveFileThatNamesAFolderIsToldSo) {
  ScratchFolder folder;
  const e2e::ScriptRun run = runWithInput("cd " + quoted(folder.path) + " && " + kTarvo + " --save a.tarvo/", "  Acme\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "tarvo: the session file 'a.tarvo/' names a folder (it ends in \"/\"), not a file: "
                        "give the name of the file to save to\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/a.tarvo"));
}

// A file another program is saving (here flock(1) holds it, as a second
// BELKO would) is refused at the start, and left as it was.
TEST(SessionFiles, AFileAnotherProgramIsSavingIsRefused) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.belko";
  const e2e::ScriptRun run = runWithInput("flock " + quoted(file) + " " + kBelko + " --save " + quoted(file), kBelkoSession);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "belko: the session file '" + file +
                            "' is being saved by another program now; let that one end, or save to another file\n");
  EXPECT_EQ(e2e::readFile(file), "");
  // Free again once the other has ended.
  EXPECT_EQ(runWithInput(kBelko + " --save " + quoted(file), kBelkoSession).status, 0);
}

// The disk full (a file-size limit of 512 bytes here, for the program alone): the file keeps its whole
// lines and loads; the failure is on the screen where it happened and on
// standard error, and the run ends with status 1 though the dialogue ended
// well. Long answers and short ones, and the last answer of the session.
TEST(SessionFiles, AFullDiskLeavesWholeLinesAndEndsWithStatus1) {
  for (const std::string& name : {std::string("Acme Oil"), std::string(3000, 'A'), std::string(10000, 'B')}) {
    ScratchFolder folder;
    const std::string file = folder.path + "/w.belko";
    std::string script = kBelkoSession;
    script.replace(script.find("Acme Oil"), 8, name);
    // One block of 512 bytes: with the short name, only the later answers are lost.
    const e2e::ScriptRun run = runWithInput("( ulimit -f 1 && " + kBelko + " --save " + quoted(file) + "; echo $? > " +
                                                quoted(folder.path + "/status") + " ) | cat",
                                            script);
    EXPECT_EQ(e2e::readFile(folder.path + "/status"), "1\n") << name.size() << ": " << run.errors;
    EXPECT_EQ(run.errors, "belko: the session file '" + file +
                              "' could not be written: File too large; the answers from here are not saved\n")
        << name.size();
    EXPECT_NE(run.output.find("The session file could not be written: File too large"), std::string::npos);
    const std::string bytes = e2e::readFile(file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_LE(bytes.size(), 512u);
    EXPECT_TRUE(loads(kBelko, file)) << bytes;
  }
}

// Control bytes in piped answers (a form feed, ESC [2J, a tab) and in a
// session file's escaped answers reach neither the report nor the file:
// they are dropped, as the line editor drops them when they are typed.
TEST(SessionFiles, ControlBytesInPipedAnswersDoNotReachTheReport) {
  ScratchFolder folder;
  const std::string report = folder.path + "/report";
  const std::string file = folder.path + "/w.belko";
  std::string script = kBelkoSession;
  script.replace(script.find("Acme Oil"), 8, "Ac\x1b[2Jme\fOil\t\x7f");
  // A report: the projection (1), 12 months, printed.
  script.replace(script.rfind("0\n"), 2, "1\n12\ny\nn\n0\n");
  const e2e::ScriptRun run =
      runWithInput("BELKO_PRINTER=" + quoted(report) + " " + kBelko + " --save " + quoted(file), script);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string printed = e2e::readFile(report);
  EXPECT_NE(printed.find("Ac[2JmeOil"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(printed.find("me\f"), std::string::npos);
  EXPECT_EQ(printed.find('\t'), std::string::npos);
  EXPECT_EQ(e2e::readFile(file).find("\\x"), std::string::npos);
  // A hand-written escape in a file is dropped the same way.
  std::string saved = e2e::readFile(file);
  saved.replace(saved.find("Ac[2JmeOil"), 10, "\\Acme\\x0C\\x1B[2JOil");
  std::ofstream(file, std::ios::binary) << saved;
  const std::string again = folder.path + "/again";
  // (it stops before the exit, which is typed)
  const e2e::ScriptRun replayed =
      runWithInput("BELKO_PRINTER=" + quoted(again) + " " + kBelko + " " + quoted(file), "0\n");
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  const std::string reprinted = e2e::readFile(again);
  EXPECT_NE(reprinted.find("Acme[2JOil"), std::string::npos) << reprinted;
  EXPECT_EQ(reprinted.find("\x1b[2J"), std::string::npos);
}

// A session file as Windows' editors save it: with a byte order mark, with
// CR LF, in UTF-16 with its mark. Named alone or with --load, each replays
// as the file saved, and is left as it was.
TEST(SessionFiles, AFileAnEditorSavedInAnotherEncodingReplaysNamedAloneOrWithLoad) {
  ScratchFolder folder;
  const std::string saved = folder.path + "/saved.belko";
  const e2e::ScriptRun typed = runWithInput(kBelko + " --save " + quoted(saved), kBelkoSession);
  ASSERT_EQ(typed.status, 0) << typed.errors;
  const std::string utf8 = e2e::readFile(saved);
  std::string crlf;
  for (const char c : utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The session's text is ASCII: a UTF-16 unit is the byte and a zero.
  const auto utf16 = [](const std::string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"a byte order mark", "\xEF\xBB\xBF" + utf8},
      {"CR LF", crlf},
      {"a mark and CR LF", "\xEF\xBB\xBF" + crlf},
      {"UTF-16 little-endian", utf16(crlf, true)},
      {"UTF-16 big-endian", utf16(utf8, false)},
  };
  for (const Case& c : cases) {
    const std::string file = folder.path + "/w.belko";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    for (const std::string& how : {std::string(" "), std::string(" --load ")}) {
      // (it stops before the exit the session ended on, which is typed)
      const e2e::ScriptRun replayed = runWithInput(kBelko + how + quoted(file), "0\n");
      EXPECT_EQ(replayed.status, 0) << c.name << how << replayed.errors;
      EXPECT_EQ(replayed.errors, "") << c.name << how;
      EXPECT_EQ(replayed.output, typed.output) << c.name << how;
    }
    EXPECT_EQ(e2e::readFile(file), c.bytes) << c.name;
  }
}

}  // namespace
