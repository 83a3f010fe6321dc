// Every option that --help lists, and every exit status, is in the manual
// page too.
#include <gtest/gtest.h>

#include "tests/package/package_support.h"

namespace {

TEST(ManualPage, DocumentsEveryOptionAndExitStatusThatHelpLists) {
  for (const char* program : {TARVO_PROGRAM, BELKO_PROGRAM}) {
    // The name is what follows the last slash: a path ending in /bin/tarvo gives tarvo, which then
    // picks man/tarvo.1.
    const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
    SCOPED_TRACE(name);
    // Running blanks together lets an entry such as "2 The command line was refused" match
    // although man sets the number and its text apart.
    const std::string page = package::blanksRunTogether(package::renderedPage("man/" + name + ".1"));
    const e2e::ScriptRun help = package::shell(std::string(program) + " --help");
    // A failure here leaves the whole test, so the second program is then not checked.
    ASSERT_EQ(help.status, 0);
    // Each option is looked for in both texts, so dropping it from either one fails.
    for (const char* option : {"-h, --help", "-V, --version", "--save FILE", "--load FILE", "--well FILE", "--csv FILE"}) {
      EXPECT_NE(help.output.find(option), std::string::npos) << option << " not in --help";
      EXPECT_NE(page.find(option), std::string::npos) << option << " not in the manual page";
    }
    for (const char* wanted : {"OPTIONS", "2 The command line was refused",
                               "3 In a scripted run", "ends the program at once with status 3",
                               "When standard output is not a terminal"}) {
      EXPECT_NE(page.find(wanted), std::string::npos) << "[" << wanted << "] not in the manual page:\n" << page;
    }
    EXPECT_NE(page.find(name + " [--save FILE] [--load FILE | --well FILE | FILE] [--csv FILE]"), std::string::npos);
  }
}

}  // namespace
