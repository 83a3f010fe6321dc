// The CSV file of the built programs: written whole or not at all, never a
// session file, never a FIFO or a device.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

struct Program {
  const char* path;
  std::string name;
  std::string endsAtOnce;   // keys that end the dialogue at its first prompt
  std::string stopsMidway;  // input that runs out after a pass's tables
};
// The answers in stopsMidway stand in the order the dialogue asks for them, one wrong or missing
// line shifting all that follow. A prompt added to a program therefore needs its answer added at
// the same place here.
const Program kPrograms[] = {
    {TARVO_PROGRAM, "tarvo", "  \n",
     "  Acme\nW\n\n\nTX\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n2000\n70\n2000000\n0.7\n"
     "500\n100\n  "},
    {BELKO_PROGRAM, "belko", "ab0\n",
     "abAcme\nW\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n1\n12\n"},
};

// Puts a shell command into the folder, so that files can be given by relative names and the
// messages repeat those. With && nothing runs if the folder cannot be entered.
std::string inFolder(const std::string& folder) { return "cd " + e2e::quoted(folder) + " && "; }

// The folder's names, sorted, joined by blanks.
std::string names(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename());
  // A directory iterator gives its entries in no set order, so they are sorted before they are
  // compared with a fixed text.
  std::sort(found.begin(), found.end());
  std::string text;
  for (const std::string& name : found) text += (text.empty() ? "" : " ") + name;
  return text;
}

TEST(CsvFile, AFifoOrADeviceIsRefusedAtOnceTheNullDeviceTaken) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    e2e::runWithInput("mkfifo " + e2e::quoted(folder.path + "/pipe"), "");
    for (const std::string& path : {folder.path + "/pipe", std::string("/dev/zero")}) {
      // Opening a FIFO for writing blocks until a reader comes. The timeout turns such a hang into
      // status 124, which fails the check for 2 instead of stopping the whole test run.
      const e2e::ScriptRun r = e2e::runWithInput("timeout 10 " + std::string(p.path) + " --csv " + e2e::quoted(path),
                                                 p.endsAtOnce);
      EXPECT_EQ(r.status, 2) << path;
      EXPECT_EQ(r.output, "");
      EXPECT_EQ(r.errors, p.name + ": the CSV file '" + path +
                              "' cannot be written: it is not a regular file (a FIFO, a device or a socket)\n");
    }
    // The null device is a device too, but it is taken, so tables can be thrown away.
    const e2e::ScriptRun discarded = e2e::runWithInput(std::string(p.path) + " --csv /dev/null", p.endsAtOnce);
    EXPECT_EQ(discarded.status, 0) << discarded.errors;
  }
}

TEST(CsvFile, TheSessionFileByAnyNameIsRefusedAndLeftAsItWas) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    // The symbolic link leads to s.txt by another path and the hard link is a second name for the
    // same file, so comparing the names as text would find neither.
    e2e::runWithInput(inFolder(folder.path) + "printf 'kept\\n' > s.txt && ln -s s.txt link && ln s.txt hard", "");
    struct Case {
      const char* options;
      const char* session;
    };
    // In the last case neither name exists yet, so there is no file to compare by identity, and
    // still "new" and "./new" have to be found equal.
    for (const Case& c : {Case{"--save s.txt --csv link", "s.txt"}, Case{"--save s.txt --csv hard", "s.txt"},
                          Case{"--load s.txt --csv ./s.txt", "s.txt"}, Case{"--save new --csv ./new", "new"}}) {
      const e2e::ScriptRun r = e2e::runWithInput(inFolder(folder.path) + p.path + " " + c.options, p.endsAtOnce);
      EXPECT_EQ(r.status, 2) << c.options;
      EXPECT_EQ(r.output, "") << c.options;
      EXPECT_NE(r.errors.find("the session file '" + std::string(c.session) + "' and the CSV file"), std::string::npos)
          << c.options << ": " << r.errors;
      EXPECT_NE(r.errors.find("are one file"), std::string::npos) << c.options << ": " << r.errors;
      EXPECT_EQ(e2e::readFile(folder.path + "/s.txt"), "kept\n") << c.options;
      // The same three names in each case: the refusal comes before "new" is created and leaves no
      // temporary file behind.
      EXPECT_EQ(names(folder.path), "hard link s.txt") << c.options;
    }
  }
}

TEST(CsvFile, AnEndingOtherThanTheDialoguesOwnLeavesTheOldFileAndNoTemporary) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    const std::string csv = folder.path + "/w.csv";
    e2e::runWithInput("printf 'old\\n' > " + e2e::quoted(csv), "");
    // The input runs out after a pass's tables were written: status 1.
    const e2e::ScriptRun ranOut = e2e::runWithInput(std::string(p.path) + " --csv " + e2e::quoted(csv), p.stopsMidway);
    EXPECT_EQ(ranOut.status, 1) << ranOut.errors;
    // The old line is still there although tables were already written in this run, so they cannot
    // have gone straight into the file.
    EXPECT_EQ(e2e::readFile(csv), "old\n");
    EXPECT_EQ(names(folder.path), "w.csv");
    // Ended by a signal while it waits.
    const e2e::ScriptRun ended = e2e::runWithInput(
        "{ printf '" + std::string(p.name == "tarvo" ? "  " : "ab") + "'; sleep 5; } | { exec 3<&0; " + p.path + " --csv " +
            e2e::quoted(csv) + " <&3 & sleep 1; kill -TERM $!; wait $!; }",
        "");
    // The sleep keeps the pipe open, so the program waits for a key instead of meeting the end of
    // its input. Descriptor 3 hands it that pipe, since a shell without job control gives a
    // background command an empty standard input. wait then reports 128 plus the signal's number,
    // 143 for SIGTERM.
    EXPECT_EQ(ended.status, 128 + 15) << ended.errors;
    EXPECT_EQ(e2e::readFile(csv), "old\n");
    // Ended by itself: the new tables in place, with the old file's permissions.
    e2e::runWithInput("chmod 640 " + e2e::quoted(csv), "");
    // The same answers as in the run that stopped, now followed by the keys that leave the
    // dialogue, so the ending is what makes the difference.
    const e2e::ScriptRun done =
        e2e::runWithInput(std::string(p.path) + " --csv " + e2e::quoted(csv), p.stopsMidway + (p.name == "tarvo" ? "n0\n" : "n\n0\n"));
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_EQ(e2e::readFile(csv).find("old"), std::string::npos);
    // 640 is read and write for the owner and read for the group. A newly created file would get
    // its permissions from the umask, so the old ones have to be carried over to it.
    EXPECT_EQ(std::filesystem::status(csv).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(names(folder.path), "w.csv");
  }
}

// The Linux build writes no byte order mark (the Windows build writes one
// for Excel); a dialogue that wrote no table leaves the file empty.
TEST(CsvFile, TheLinuxBuildWritesNoByteOrderMark) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    const std::string csv = folder.path + "/w.csv";
    const e2e::ScriptRun done =
        e2e::runWithInput(std::string(p.path) + " --csv " + e2e::quoted(csv), p.stopsMidway + (p.name == "tarvo" ? "n0\n" : "n\n0\n"));
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_EQ(e2e::readFile(csv).rfind("operator,Acme", 0), 0u) << e2e::readFile(csv).substr(0, 40);
    // A run that wrote nothing leaves the file as it was, no mark added,
    // and makes none where there was none.
    const std::string before = e2e::readFile(csv);
    const e2e::ScriptRun none = e2e::runWithInput(std::string(p.path) + " --csv " + e2e::quoted(csv), p.endsAtOnce);
    EXPECT_EQ(none.status, 0) << none.errors;
    EXPECT_EQ(e2e::readFile(csv), before);
    const e2e::ScriptRun fresh =
        e2e::runWithInput(std::string(p.path) + " --csv " + e2e::quoted(folder.path + "/new.csv"), p.endsAtOnce);
    EXPECT_EQ(fresh.status, 0) << fresh.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/new.csv"));
  }
}

}  // namespace
