// The files the built programs write whole (the CSV file, the charts): an
// old file is replaced only by a whole new one when the program ends by
// itself, never through a link, never by a refused command line, never past
// a file-size limit without a word; and what a run cut short leaves behind
// is cleared by the next run there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* path;
  std::string name;
  std::string whole;  // a whole session: the well, a pass's tables and chart, its end
};
const Program kTarvo{TARVO_PROGRAM, "tarvo",
                     "  Acme\nW\n\n\nTX\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n2000\n70\n"
                     "2000000\n0.7\n500\n100\n  n0\n"};
const Program kBelko{BELKO_PROGRAM, "belko",
                     "abAcme\nW\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n1\n12\nn\n0\n"};
const Program kPrograms[] = {kTarvo, kBelko};

std::string inFolder(const std::string& folder) { return "cd " + e2e::quoted(folder) + " && "; }

std::string names(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  std::string text;
  for (const std::string& name : found) text += (text.empty() ? "" : " ") + name;
  return text;
}

std::string run(const Program& p, const std::string& folder, const std::string& options, const std::string& keys,
                e2e::ScriptRun* result = nullptr) {
  const std::string printer = p.name == "tarvo" ? "TARVO_PRINTER=/dev/null " : "BELKO_PRINTER=/dev/null ";
  const e2e::ScriptRun r = e2e::runWithInput(inFolder(folder) + printer + p.path + " " + options + " > /dev/null", keys);
  if (result) *result = r;
  return r.errors;
}

TEST(WrittenFiles, AnEarlyEndingLeavesAnExistingCsvFileAsItWasAndMakesNone) {
  struct Case {
    const Program& program;
    const char* keys;
    const char* how;
  };
  for (const Case& c : {Case{kTarvo, "  \n", "an empty operator name"},
                        Case{kTarvo, "  Acme\nW\n\n\nTX\n3", "a pressure source other than 1 or 2"},
                        Case{kBelko, "ab0\n", "operator 0"}}) {
    SCOPED_TRACE(c.program.name + ", " + c.how);
    const e2e::ScratchFolder folder;
    e2e::runWithInput(inFolder(folder.path) + "printf 'old,1\\n' > w.csv", "");
    e2e::ScriptRun r;
    run(c.program, folder.path, "--csv w.csv", c.keys, &r);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), "old,1\n");
    EXPECT_EQ(names(folder.path), "w.csv");
    run(c.program, folder.path, "--csv new.csv", c.keys, &r);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(names(folder.path), "w.csv");
  }
}

TEST(WrittenFiles, ACsvFileOntoASessionFileIsRefusedBeforeAnyScreen) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    const std::string session = "# " + p.name + " session file, format 2, made by " + p.name + " 1.0.0\n";
    e2e::runWithInput(inFolder(folder.path) + "cat > s.txt", session);
    e2e::ScriptRun r;
    run(p, folder.path, "--csv s.txt", p.whole, &r);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, p.name + ": the CSV file 's.txt' cannot be written: it is a session file\n");
    EXPECT_EQ(e2e::readFile(folder.path + "/s.txt"), session);
    EXPECT_EQ(names(folder.path), "s.txt");
  }
}

// Every check of the command line and its files comes before the first file
// is made: a refused one leaves the folder as it was.
TEST(WrittenFiles, ARefusedCommandLineMakesAndChangesNoFile) {
  struct Case {
    std::string options;
    std::string why;
  };
  // A folder where no file can be made, even by root.
  const std::string unwritable = "/proc";
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const Case& c : {Case{"--save new.txt --csv " + unwritable + "/x.csv", "no file can be made in its folder"},
                          Case{"--save new.txt --csv dangling", "it is a link to a file that is not there"},
                          Case{"--save new.txt --csv session.txt", "it is a session file"},
                          Case{"--save new.txt --svg . --csv 'W-pass-1.svg'", "has the name of a chart"},
                          Case{"--save 'W-projection-2.svg' --svg .", "has the name of a chart"},
                          Case{"--save new.txt --csv w.csv --svg " + unwritable, "the SVG charts cannot be written"},
                          Case{"--save new.txt --csv w.csv --load missing.txt", "missing.txt"}}) {
      SCOPED_TRACE(c.options);
      const e2e::ScratchFolder folder;
      e2e::runWithInput(inFolder(folder.path) + "ln -s nowhere/x.csv dangling && printf 'old\\n' > w.csv && " +
                            "printf '# " + p.name + " session file, format 2\\n' > session.txt",
                        "");
      const std::string before = names(folder.path);
      e2e::ScriptRun r;
      run(p, folder.path, c.options, p.whole, &r);
      EXPECT_EQ(r.status, 2) << r.errors;
      EXPECT_NE(r.errors.find(c.why), std::string::npos) << r.errors;
      EXPECT_EQ(names(folder.path), before);
      EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), "old\n");
    }
  }
}

// Links planted where the program makes scratch files: the start check's
// trial file, a chart's file, the CSV file's scratch names. Nothing is
// written through them.
TEST(WrittenFiles, PlantedLinksAreNeverWrittenThrough) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    const std::string picture = p.name == "tarvo" ? "W-pass-1.svg" : "W-projection-1.svg";
    // The old trial name, every scratch name of the old CSV file's pattern
    // that a link can cover, and the chart's own name.
    e2e::runWithInput(inFolder(folder.path) + "mkdir d && printf 'precious\\n' > victim && " +
                          "ln -s ../victim d/.tarvo-belko-trial.tmp && ln -s ../victim 'd/" + picture + "' && " +
                          "ln -s ../victim d/w.csv.part",
                      "");
    e2e::ScriptRun r;
    run(p, folder.path, "--svg d --csv d/w.csv", p.whole, &r);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(e2e::readFile(folder.path + "/victim"), "precious\n");
    // The chart took the place of the link, not of what it points to.
    EXPECT_FALSE(fs::is_symlink(folder.path + "/d/" + picture));
    EXPECT_NE(e2e::readFile(folder.path + "/d/" + picture).find("</svg>"), std::string::npos);
    EXPECT_NE(e2e::readFile(folder.path + "/d/w.csv").find("Acme"), std::string::npos);
  }
}

// New files are their owner's alone until they are whole; an old file keeps
// its permissions.
TEST(WrittenFiles, ScratchFilesAreTheOwnersAloneAndTheOldPermissionsStay) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    e2e::runWithInput(inFolder(folder.path) + "printf 'old\\n' > w.csv && chmod 600 w.csv", "");
    // Stopped at its first wait, with the scratch file made.
    const e2e::ScriptRun listed = e2e::runWithInput(
        inFolder(folder.path) + "umask 022; sleep 1 | " + p.path +
            " --csv w.csv > /dev/null 2>&1 & sleep 0.5; stat -c '%a %n' *.tarvo-belko.tmp; kill -TERM $!; wait",
        "");
    EXPECT_NE(listed.output.rfind("600 w.csv.", 0), std::string::npos) << listed.output;
    EXPECT_EQ(names(folder.path), "w.csv");
    run(p, folder.path, "--csv w.csv", p.whole);
    EXPECT_EQ(fs::status(folder.path + "/w.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    e2e::ScriptRun made;
    e2e::runWithInput(inFolder(folder.path) + "umask 027; " + (p.name == "tarvo" ? "TARVO" : "BELKO") +
                          "_PRINTER=/dev/null " + p.path + " --csv new.csv > /dev/null",
                      p.whole);
    EXPECT_EQ(fs::status(folder.path + "/new.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
}

// A file-size limit (ulimit -f) met by each file written: told, never an
// ending by SIGXFSZ; every old file whole.
TEST(WrittenFiles, AFileSizeLimitIsToldForEachFileAndLeavesTheOldFiles) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    const std::string picture = p.name == "tarvo" ? "W-pass-1.svg" : "W-projection-1.svg";
    e2e::runWithInput(inFolder(folder.path) + "mkdir d && printf 'old\\n' > w.csv && printf 'old\\n' > 'd/" + picture +
                          "'",
                      "");
    // 1 block of 512 bytes: the CSV file and the chart are larger.
    // The screen through a pipe, which no file-size limit touches.
    const e2e::ScriptRun limited = e2e::runWithInput(
        inFolder(folder.path) + "(ulimit -f 1; env " + (p.name == "tarvo" ? "TARVO" : "BELKO") +
            "_PRINTER=/dev/null " + p.path + " --csv w.csv --svg d; echo \"status $?\" >&2) | cat",
        p.whole);
    EXPECT_NE(limited.errors.find("status 1\n"), std::string::npos) << limited.errors;
    EXPECT_NE(limited.errors.find(p.name + ": the CSV file 'w.csv' could not be written in full (File too large); "
                                           "the old file is kept\n"),
              std::string::npos)
        << limited.errors;
    // (The screen's line ends at its 80th column.)
    EXPECT_NE(limited.output.find("The chart file " + picture + " could not be written: it could not be w"),
              std::string::npos);
    EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), "old\n");
    EXPECT_EQ(e2e::readFile(folder.path + "/d/" + picture), "old\n");
    EXPECT_EQ(names(folder.path), "d w.csv");
    EXPECT_EQ(names(folder.path + "/d"), picture);
    // The session file, under the same limit: as the session file has it.
    const e2e::ScriptRun saved = e2e::runWithInput(
        inFolder(folder.path) + "ulimit -f 1; " + (p.name == "tarvo" ? "TARVO" : "BELKO") + "_PRINTER=/dev/null " +
            p.path + " --save s.txt > /dev/null",
        p.whole);
    EXPECT_EQ(saved.status, 1) << saved.errors;
    EXPECT_NE(saved.errors.find("could not be written: File too large"), std::string::npos) << saved.errors;
  }
}

// What a run cut short left where this run writes is removed and told, once
// the command line is taken; a refused one leaves it.
TEST(WrittenFiles, ScratchFilesLeftBehindAreRemovedAndToldByTheNextRun) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    e2e::runWithInput(inFolder(folder.path) + "mkdir d && printf 'old\\n' > w.csv && " +
                          "for f in w.csv.0badf00d.tarvo-belko.tmp d/W-pass-1.svg.12345678.tarvo-belko.tmp; do " +
                          "printf half > \"$f\"; touch -d '1 hour ago' \"$f\"; done",
                      "");
    e2e::ScriptRun refused;
    run(p, folder.path, "--csv w.csv --svg d --load missing.txt", p.whole, &refused);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(names(folder.path), "d w.csv w.csv.0badf00d.tarvo-belko.tmp");
    e2e::ScriptRun r;
    run(p, folder.path, "--csv w.csv --svg d", p.whole, &r);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, p.name + ": 'w.csv.0badf00d.tarvo-belko.tmp', left by a run that was cut short, removed\n" +
                            p.name + ": 'd/W-pass-1.svg.12345678.tarvo-belko.tmp', left by a run that was cut short, " +
                            "removed\n");
    EXPECT_EQ(names(folder.path), "d w.csv");
  }
}

// Random kills while every file is written (the CSV file, the charts, the
// session file, the printer's file): each old file is whole (the CSV file
// and the chart old or new, never a part; the printer's file, added to,
// still begins with its old bytes), and the next run in the folder leaves
// no scratch file behind.
TEST(WrittenFiles, RandomKillsLeaveEveryOldFileWholeAndTheNextRunClearsWhatIsLeft) {
  std::mt19937 random(20270104);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  int kills = 0, cutShort = 0, replaced = 0;
  for (int round = 0; std::chrono::steady_clock::now() < deadline; ++round) {
    const Program& p = kPrograms[round % 2];
    const e2e::ScratchFolder folder;
    const std::string picture = p.name == "tarvo" ? "W-pass-1.svg" : "W-projection-1.svg";
    e2e::runWithInput(inFolder(folder.path) + "mkdir d && printf 'old\\n' > w.csv && printf 'old\\n' > 'd/" + picture +
                          "' && printf 'old\\n' > report.txt",
                      "");
    // The whole session, with its report printed.
    std::string keys = p.whole;
    keys.replace(keys.rfind('n'), 1, "y");
    // The keys wait in a pipe, so that the program is the child itself.
    int typed[2];
    ASSERT_EQ(::pipe(typed), 0);
    ASSERT_EQ(::write(typed[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    ::close(typed[1]);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(typed[0], 0);
      const int nowhere = ::open("/dev/null", O_WRONLY);
      ::dup2(nowhere, 1);
      ::dup2(nowhere, 2);
      if (::chdir(folder.path.c_str()) != 0) ::_exit(126);
      ::setenv(p.name == "tarvo" ? "TARVO_PRINTER" : "BELKO_PRINTER", "report.txt", 1);
      ::execl(p.path, p.path, "--csv", "w.csv", "--svg", "d", "--save", "s.txt", nullptr);
      ::_exit(127);
    }
    ::close(typed[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++kills;
    const std::string csv = e2e::readFile(folder.path + "/w.csv");
    EXPECT_TRUE(csv == "old\n" || (csv.find("Acme") != std::string::npos && csv.back() == '\n')) << csv;
    const std::string svg = e2e::readFile(folder.path + "/d/" + picture);
    EXPECT_TRUE(svg == "old\n" || svg.ends_with("</svg>\n")) << svg.substr(0, 80);
    EXPECT_EQ(e2e::readFile(folder.path + "/report.txt").rfind("old\n", 0), 0u);
    if (csv != "old\n") ++replaced;
    // Aged, as a scratch file left long ago would be.
    bool scratchLeft = false;
    for (const std::string& where : {folder.path, folder.path + "/d"}) {
      for (const auto& entry : fs::directory_iterator(where)) {
        scratchLeft = scratchLeft || entry.path().string().ends_with(".tarvo-belko.tmp");
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
      }
    }
    if (scratchLeft) ++cutShort;
    const e2e::ScriptRun next = e2e::runWithInput(
        inFolder(folder.path) + (p.name == "tarvo" ? "TARVO" : "BELKO") + "_PRINTER=/dev/null " + p.path +
            " --csv w.csv --svg d > /dev/null",
        p.whole);
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(names(folder.path), fs::exists(folder.path + "/s.txt") ? "d report.txt s.txt w.csv" : "d report.txt w.csv");
    EXPECT_EQ(names(folder.path + "/d"), picture);
  }
  // The kills came at every stage: before the files were made, while they
  // were written (scratch files left), after they were put in place.
  EXPECT_GT(kills, 10);
  EXPECT_GT(cutShort, 0) << kills << " kills";
  EXPECT_GT(replaced, 0) << kills << " kills";
}

}  // namespace
