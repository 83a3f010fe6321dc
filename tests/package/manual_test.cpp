// The manual pages: rendered cleanly, and saying what a user needs to run
// the programs, print, script them and read their exit status.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/package/package_support.h"

namespace {

using package::renderedPage;
using package::shell;

struct Page {
  const char* path;
  const char* program;
  std::vector<std::string> texts;  // each must appear in the rendered page
};

const std::vector<Page> kPages = {
    {"man/tarvo.1",
     "tarvo",
     {"tarvo - gas-well analysis by the P/Z (material-balance) method", "THE DIALOGUE", "TERMINAL",
      "80 columns and 25 rows", "dumb", "SCRIPTED USE", "every wait for a single key takes one byte", "TARVO_PRINTER",
      "|command", "lp(1)", "/dev/usb/lp0", "EXIT STATUS", "128 + n", "Standard input ended",
      "standard output could no longer be written"}},
    {"man/belko.1",
     "belko",
     {"belko - oil-well decline curves and projections with their economics", "THE DIALOGUE", "TERMINAL",
      "80 columns and 25 rows", "SCRIPTED USE", "every wait for a single key takes one byte", "BELKO_PRINTER",
      "|command", "lp(1)", "/dev/usb/lp0", "EXIT STATUS", "128 + n", "Standard input ended",
      "standard output could no longer be written"}},
};

TEST(ManualPage, RendersWithoutWarnings) {
  for (const Page& page : kPages) {
    const std::string path = std::string(SOURCE_DIR) + "/" + page.path;
    const e2e::ScriptRun groff = shell("groff -man -ww -z " + e2e::quoted(path));
    EXPECT_EQ(groff.status, 0) << page.path;
    EXPECT_EQ(groff.errors, "") << "groff -ww on " << page.path;
    const e2e::ScriptRun man = shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + e2e::quoted(path));
    EXPECT_EQ(man.status, 0) << page.path;
    EXPECT_EQ(man.errors, "") << "man -l on " << page.path;
  }
}

TEST(ManualPage, DocumentsTheDialoguePrintingScriptingAndExitStatus) {
  for (const Page& page : kPages) {
    const std::string text = package::blanksRunTogether(renderedPage(page.path));
    for (const std::string& wanted : page.texts)
      EXPECT_NE(text.find(wanted), std::string::npos) << "[" << wanted << "] missing from " << page.path << ":\n"
                                                      << text;
  }
}

// Examples included, which man does not fold.
TEST(ManualPage, NoLineIsWiderThanTheTerminal) {
  for (const Page& page : kPages) {
    const std::string text =
        shell("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + e2e::quoted(std::string(SOURCE_DIR) + "/" + page.path)).output;
    std::string tooWide;
    int columns = 0;
    std::string line;
    for (char c : text) {
      if (c == '\n') {
        if (columns > 80) tooWide += line + "\n";
        columns = 0;
        line.clear();
        continue;
      }
      line += c;
      columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes only
    }
    EXPECT_EQ(tooWide, "") << "lines of " << page.path << " past 80 columns";
  }
}

// The scripted example of each manual page and of the README takes its
// program's dialogue through its last screens to one of its own ends
// (status 0), not into the end of its input (status 1).
TEST(ManualPage, ScriptedExamplesEndTheDialogue) {
  struct Example {
    std::string where;
    std::string document;
    const char* program;
    const char* path;
    const char* passed;  // a prompt the script must get to
  };
  const char* tarvoPassed = "Do you want a print out (y/n) ?";
  const char* belkoPassed = "Selection Menu";
  const std::string readme = package::sourceFile("README.md");
  for (const Example& example :
       {Example{"man/tarvo.1", renderedPage("man/tarvo.1"), "tarvo", TARVO_PROGRAM, tarvoPassed},
        Example{"man/belko.1", renderedPage("man/belko.1"), "belko", BELKO_PROGRAM, belkoPassed},
        Example{"README.md", readme, "build/tarvo", TARVO_PROGRAM, tarvoPassed},
        Example{"README.md", readme, "build/belko", BELKO_PROGRAM, belkoPassed}}) {
    const std::string script = package::shownScript(example.document, example.program, example.path);
    ASSERT_NE(script, "") << "no scripted example for " << example.program << " in " << example.where;
    const std::string folder = e2e::temporaryFolder();
    const e2e::ScriptRun run = shell("cd " + e2e::quoted(folder) + " && " + script);
    shell("rm -rf " + e2e::quoted(folder));
    EXPECT_EQ(run.status, 0) << example.program << " example in " << example.where << ":\n"
                             << script << "\nstandard error: " << run.errors;
    EXPECT_NE(run.output.find(example.passed), std::string::npos)
        << example.program << " example in " << example.where << " never showed [" << example.passed << "]";
  }
}

}  // namespace

// Status 1 also when standard output cannot be written, as the pages say
// (the end of input and the signals are pinned in tests/e2e). Each script
// would end its dialogue with status 0 at once.
TEST(ManualPage, AnUnwritableStandardOutputEndsWithStatus1) {
  struct Case {
    const char* program;
    const char* script;
    const char* output;  // where the screen goes
  };
  for (const Case& c : {Case{TARVO_PROGRAM, "  \n", "> /dev/full"}, Case{BELKO_PROGRAM, "ab0\n", "> /dev/full"},
                        Case{TARVO_PROGRAM, "  \n", ">&-"}, Case{BELKO_PROGRAM, "ab0\n", ">&-"}}) {
    const e2e::ScriptRun run = e2e::runWithInput(std::string(c.program) + " " + c.output, c.script);
    EXPECT_EQ(run.status, 1) << c.program << " " << c.output;
    // One line on standard error says why.
    EXPECT_NE(run.errors.find("could not be written"), std::string::npos) << c.program << " " << c.output << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
  // The same scripts with a writable screen end by themselves.
  EXPECT_EQ(e2e::runWithInput(TARVO_PROGRAM, "  \n").status, 0);
  EXPECT_EQ(e2e::runWithInput(BELKO_PROGRAM, "ab0\n").status, 0);
}
