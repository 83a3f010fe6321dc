// The built programs' command lines: help, version and refusals come before
// any screen, with the statuses that --help lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tarvo_belko_version.h"
#include "tests/e2e/tmux_session.h"

namespace {

// The name is compared letter for letter: the help, version and refusal texts expected below are
// built from it.
struct Program {
  const char* path;
  std::string name;
};
// The tests loop over both programs, so a rule that holds for one of them alone has to branch on
// the name, as the usage text does for --chart.
const Program kPrograms[] = {{TARVO_PROGRAM, "tarvo"}, {BELKO_PROGRAM, "belko"}};

// The arguments are joined to the path unquoted and read by a shell, which is what lets "--help >
// /dev/full" redirect the output. A path that may hold blanks therefore has to go through
// e2e::quoted first.
e2e::ScriptRun run(const Program& program, const std::string& arguments, const std::string& input = "") {
  return e2e::runWithInput(std::string(program.path) + " " + arguments, input);
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatus0) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    // Help wins wherever it stands: after an unknown option, after -V, and beside a CSV path in a
    // folder that does not exist, which would be refused with status 2 without it.
    for (const char* help : {"-h", "--help", "--save a --help", "--bogus -h", "-V --help", "--csv /nonexistent/x -h"}) {
      const e2e::ScriptRun r = run(p, help);
      EXPECT_EQ(r.status, 0) << help;
      // rfind with position 0 can match only at the start, so this asks whether the output begins
      // with the usage line; the options after it are left open.
      EXPECT_EQ(r.output.rfind("Usage: " + p.name + " [-h] [-V]", 0), 0u) << help << ": " << r.output;
      EXPECT_NE(r.output.find("Exit status:"), std::string::npos);
      EXPECT_EQ(r.errors, "") << help;
    }
    // The last line repeats --save, which is refused with status 2 when --version does not come
    // before it.
    for (const char* version : {"-V", "--version", "--version --save a --save b"}) {
      const e2e::ScriptRun r = run(p, version);
      EXPECT_EQ(r.status, 0) << version;
      EXPECT_EQ(r.output, p.name + " (tarvo-belko) " + TARVO_BELKO_VERSION + "\n") << version;
      EXPECT_EQ(r.errors, "");
    }
    // Help that cannot be written says so.
    const e2e::ScriptRun full = run(p, "--help > /dev/full");
    // Opening /dev/full succeeds and writing to it fails, so the fault shows only if the program
    // checks its output after writing. The status is 1, not the 2 of a refused command line.
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.errors, p.name + ": standard output could not be written: No space left on device\n");
  }
}

TEST(CommandLine, ARefusedLineGetsAReasonAndTheUsageWithStatus2BeforeAnyScreen) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    struct Case {
      const char* arguments;
      const char* reason;
    };
    for (const Case& c : {Case{"--bogus", "unknown option '--bogus'"}, Case{"-x", "unknown option '-x'"},
                          Case{"--save a --save b", "option '--save' given twice"},
                          Case{"--csv", "option '--csv' needs a file name"},
                          Case{"a b", "a second file 'b': only one session file can be loaded"}, Case{"--load a b", "a file 'b' as well as --load"}}) {
      // Keys that would end the dialogue at once, were it started.
      const e2e::ScriptRun r = run(p, c.arguments, p.name == "tarvo" ? "  \n" : "ab0\n");
      EXPECT_EQ(r.status, 2) << c.arguments;
      // Empty standard output is the proof that no screen was drawn before the refusal.
      EXPECT_EQ(r.output, "") << c.arguments;
      // The whole text is compared, so a new option in the usage line has to be added here too, as
      // --chart is for belko alone.
      EXPECT_EQ(r.errors, p.name + ": " + c.reason + "\nUsage: " + p.name +
                              " [-h] [-V] [--save FILE] [--load FILE | --well FILE | FILE]\n             [--csv FILE] [--svg DIR]" +
                              (p.name == "belko" ? " [--chart]" : "") + "\nTry '" + p.name +
                              " --help' for more.\n")
          << c.arguments;
    }
  }
}

TEST(CommandLine, ACsvFileThatCannotBeWrittenIsToldBeforeAnyScreen) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    // Two ways to fail: a file in a folder that does not exist, and a path that is itself a
    // folder.
    for (const std::string& path : {std::string("/nonexistent/x.csv"), folder.path}) {
      const e2e::ScriptRun r = run(p, "--csv " + e2e::quoted(path), p.name == "tarvo" ? "  \n" : "ab0\n");
      EXPECT_EQ(r.status, 2) << path;
      EXPECT_EQ(r.output, "");
      EXPECT_EQ(r.errors.rfind(p.name + ": the CSV file '" + path + "' cannot be written: ", 0), 0u) << r.errors;
      // One line end means the reason stands alone, without the usage lines that follow a refused
      // option.
      EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    }
    // A file that can be written is taken and the dialogue runs; ended
    // before the well is whole, it leaves the file as it was.
    const std::string csv = folder.path + "/t.csv";
    e2e::runWithInput("printf old > " + e2e::quoted(csv), "");
    // The value is joined with "=" here and stood apart as the next argument above; both forms
    // have to be taken.
    const e2e::ScriptRun r = run(p, "--csv=" + e2e::quoted(csv), p.name == "tarvo" ? "  \n" : "ab0\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(e2e::readFile(csv), "old");
  }
}

}  // namespace

namespace {

TEST(CommandLine, AnSvgFolderThatCannotBeWrittenIsRefusedBeforeAnyScreenAndOnlyBelkoTakesChart) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const e2e::ScratchFolder folder;
    const std::string file = folder.path + "/a-file";
    { std::ofstream(file) << "x"; }
    const std::string ends = p.name == "tarvo" ? "  \n" : "ab0\n";
    struct Case {
      std::string path;
      std::string why;
    };
    // The reasons name the path, so the scratch folder's own name goes into the expected text.
    for (const Case& c : {Case{folder.path + "/missing", "the folder '" + folder.path + "/missing' does not exist"},
                          Case{file, "'" + file + "' is not a folder"}}) {
      const e2e::ScriptRun r = run(p, "--svg " + e2e::quoted(c.path), ends);
      EXPECT_EQ(r.status, 2) << c.path;
      EXPECT_EQ(r.output, "");
      EXPECT_EQ(r.errors, p.name + ": the SVG charts cannot be written: " + c.why + "\n");
    }
    const e2e::ScriptRun missing = run(p, "--svg", ends);
    EXPECT_EQ(missing.status, 2);
    // A missing value is a fault of the command line and not of the folder, so only the start of
    // the errors is compared and what follows the reason is left open.
    EXPECT_EQ(missing.errors.rfind(p.name + ": option '--svg' needs a folder name\n", 0), 0u) << missing.errors;
    // A folder that can be written: the dialogue runs, and leaves nothing there.
    const e2e::ScriptRun fine = run(p, "--svg=" + e2e::quoted(folder.path), ends);
    EXPECT_EQ(fine.status, 0) << fine.errors;
    // The one entry is a-file, made above for the refused case; a chart or a leftover trial file
    // would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);

    // The same keys end both dialogues with status 0, so tarvo's 2 can come only from the option
    // being refused.
    const e2e::ScriptRun chart = run(p, "--chart", ends);
    EXPECT_EQ(chart.status, p.name == "belko" ? 0 : 2) << chart.errors;
  }
}

}  // namespace
