// The README's scripted examples with --csv: the tables a spreadsheet reads
// (Python's csv module) hold the figures the screen showed.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "tests/package/package_support.h"

namespace {

using package::shell;

// Blanks run together, so that a screen row compares with a figure line.
std::string squeezed(const std::string& line) {
  std::istringstream words(line);
  std::string word, out;
  while (words >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(CsvOutput, TheReadmeExamplesTablesHoldTheScreensFigures) {
  struct Example {
    const char* program;
    const char* name;
    const char* path;
    size_t rows;  // projection rows the example shows
  };
  const std::string readme = package::sourceFile("README.md");
  for (const Example& example : {Example{"build/tarvo", "tarvo", TARVO_PROGRAM, 4},
                                 Example{"build/belko", "belko", BELKO_PROGRAM, 12}}) {
    SCOPED_TRACE(example.program);
    const std::string script = package::shownScript(readme, example.program, example.path);
    ASSERT_NE(script, "");
    const e2e::ScratchFolder folder;
    const e2e::ScriptRun run =
        shell("cd " + e2e::quoted(folder.path) + " && " + script + " --csv tables.csv > out.txt");
    ASSERT_EQ(run.status, 0) << run.errors;
    const e2e::ScriptRun rows = shell("python3 " + e2e::quoted(std::string(SOURCE_DIR) + "/tests/package/csv_rows.py") + " " +
                                      example.name + " " + e2e::quoted(folder.path + "/tables.csv"));
    ASSERT_EQ(rows.status, 0) << rows.errors;
    std::istringstream screen(e2e::readFile(folder.path + "/out.txt"));
    std::string shown;
    for (std::string line; std::getline(screen, line);) shown += squeezed(line) + "\n";
    std::istringstream figures(rows.output);
    size_t count = 0;
    for (std::string line; std::getline(figures, line); ++count)
      EXPECT_NE(("\n" + shown).find("\n" + line + "\n"), std::string::npos) << "[" << line << "] not on the screen:\n"
                                                                            << shown;
    EXPECT_EQ(count, example.rows) << rows.output;
  }
}

// A table cut short (a full device) is a failed run, status 1, whatever
// the dialogue's own status, and says so on standard error.
TEST(CsvOutput, ATableThatCouldNotBeWrittenInFullLeavesTheOldFile) {
  const std::string readme = package::sourceFile("README.md");
  for (const auto& [program, name, path] : {std::tuple{"build/tarvo", "tarvo", TARVO_PROGRAM},
                                            std::tuple{"build/belko", "belko", BELKO_PROGRAM}}) {
    SCOPED_TRACE(program);
    const std::string script = package::shownScript(readme, program, path);
    ASSERT_NE(script, "");
    // The same session with a file that takes it all ends with status 0.
    const e2e::ScratchFolder folder;
    const e2e::ScriptRun whole = shell("cd " + e2e::quoted(folder.path) + " && " + script + " --csv t.csv > /dev/null");
    ASSERT_EQ(whole.status, 0) << whole.errors;
    // A device that takes nothing is refused before any screen.
    const e2e::ScriptRun full = shell(script + " --csv /dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.output, "");
    EXPECT_EQ(full.errors, std::string(name) +
                               ": the CSV file '/dev/full' cannot be written: it is not a regular file (a FIFO, a "
                               "device or a socket)\n");
    // A file size limit cuts the table: a line says so, the run ends with
    // status 1, and the old file is as it was, without a scratch file beside
    // it. (The report goes nowhere, so that only the table meets the limit.)
    shell("cd " + e2e::quoted(folder.path) + " && printf 'old\\n' > t.csv");
    std::string quiet = script;
    const std::size_t printer = quiet.find("'|cat > report.txt'");
    ASSERT_NE(printer, std::string::npos) << quiet;
    quiet.replace(printer, std::string("'|cat > report.txt'").size(), "/dev/null");
    const e2e::ScriptRun cut =
        shell("cd " + e2e::quoted(folder.path) + " && (ulimit -f 1; " + quiet + " --csv t.csv > /dev/null)");
    EXPECT_EQ(cut.status, 1) << cut.errors;
    EXPECT_EQ(cut.errors, std::string(name) +
                              ": the CSV file 't.csv' could not be written in full (File too large); the old file is "
                              "kept\n");
    EXPECT_EQ(e2e::readFile(folder.path + "/t.csv"), "old\n");
    const e2e::ScriptRun listed = shell("ls " + e2e::quoted(folder.path) + " | grep -v '^report'");
    EXPECT_EQ(listed.output, "t.csv\n");
  }
}

}  // namespace
