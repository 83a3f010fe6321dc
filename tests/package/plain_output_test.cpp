// The README's scripted examples with standard output sent to a file: the
// file holds the screens' text as plain lines and no control sequence.
#include <gtest/gtest.h>

#include "tests/package/package_support.h"

namespace {

using package::shell;

TEST(PlainOutput, TheReadmeExamplesWriteTheScreensTextToAFile) {
  struct Example {
    const char* program;
    const char* path;
    std::vector<std::string> lines;  // each a whole line of the file
  };
  const std::string readme = package::sourceFile("README.md");
  for (const Example& example :
       {Example{"build/tarvo",
                TARVO_PROGRAM,
                {"     Enter operators name  :Acme", "              3000          0.817       3692                  0",
                 "          P/Z =     2052          Cum. mcf =          2883038",
                 "                       Do you want a print out (y/n) ?",
                 "Enter P/Z projection decrements (psi)        :0"}},
        Example{"build/belko",
                BELKO_PROGRAM,
                {"                             Selection Menu", "Number of projections 12"}}}) {
    SCOPED_TRACE(example.program);
    const std::string script = package::shownScript(readme, example.program, example.path);
    ASSERT_NE(script, "");
    const e2e::ScratchFolder folder;
    const e2e::ScriptRun run = shell("cd " + e2e::quoted(folder.path) + " && " + script + " > out.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string text = e2e::readFile(folder.path + "/out.txt");
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (const std::string& line : example.lines)
      EXPECT_NE(("\n" + text).find("\n" + line + "\n"), std::string::npos) << "[" << line << "] not in:\n" << text;
    // The report was printed as well.
    EXPECT_NE(e2e::readFile(folder.path + "/report.txt"), "");
  }
}

}  // namespace
