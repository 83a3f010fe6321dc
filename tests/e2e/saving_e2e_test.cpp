// Saving a session in a real terminal while the file is edited, or while
// the disk fills: no answer taken is lost without a word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::quoted;
using e2e::rowReads;
using e2e::ScratchFolder;
using e2e::TmuxSession;
using e2e::typeLine;

const std::string kBelko = BELKO_PROGRAM;

void toTheOperator(TmuxSession& belko) {
  ASSERT_TRUE(belko.waitForText("Enter Any key")) << belko.screenText();
  belko.type("a");
  ASSERT_TRUE(belko.waitForText("Enter Any key")) << belko.screenText();
  belko.type("b");
  ASSERT_TRUE(belko.waitForText("Enter Operator")) << belko.screenText();
}

// The file replaced while it is saved, as sed -i and an editor's save do:
// the edit stays and the later answers go to the new file.
TEST(Saving, AFileEditedWithSedWhileSavedKeepsTheEditAndTheLaterAnswers) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.belko";
  TmuxSession belko(kBelko + " --save " + quoted(file));
  toTheOperator(belko);
  typeLine(belko, "Acme Oil");
  ASSERT_TRUE(belko.waitForText("Enter well name")) << belko.screenText();
  typeLine(belko, "Smith #1");
  ASSERT_TRUE(belko.waitForText("Enter month of 1st entry")) << belko.screenText();
  ASSERT_EQ(std::system(("sed -i 's/^@well: Smith #1$/@well: Jones #2/' " + quoted(file)).c_str()), 0);
  typeLine(belko, "JAN");
  ASSERT_TRUE(belko.waitForText("Enter two number year")) << belko.screenText();
  typeLine(belko, "90");
  ASSERT_TRUE(belko.waitForText("Enter gross oil price")) << belko.screenText();
  belko.press("C-c");
  EXPECT_EQ(belko.waitForExit(), 130);
  const std::string bytes = e2e::readFile(file);
  EXPECT_NE(bytes.find("\n@operator: Acme Oil\n# Enter well name\n@well: Jones #2\n"
                       "# Enter month of 1st entry (MMM):\n@first month: JAN\n"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("\n@first year: 90\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Smith"), std::string::npos) << bytes;
}

// The disk full (a file-size limit of 512 bytes): the notice is on the
// screen with the answer that could not be saved, before the next prompt
// is answered; the session goes on and ends with status 1.
TEST(Saving, AFullDiskIsToldOnTheScreenAtOnceAndTheRunEndsWithStatus1) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.belko";
  TmuxSession belko("sh -c " + quoted("ulimit -f 1 && exec " + kBelko + " --save " + quoted(file)));
  toTheOperator(belko);
  const char* lines[] = {"Acme Oil", "Smith #1", "JAN", "90", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1",
                         "0.1", "3", "1000", "800", "640"};
  int told = -1;
  for (int k = 0; k < 16; ++k) {
    typeLine(belko, lines[k]);
    // Looked for before the next answer is typed.
    if (told < 0 && belko.waitForText("The session file could not be written", std::chrono::milliseconds(700))) told = k;
  }
  EXPECT_GE(told, 3) << "the header and first answers fit";
  ASSERT_TRUE(belko.waitForText("Select")) << belko.screenText();
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 1) << belko.screenText();
  // Standard error, once the terminal is given back.
  EXPECT_TRUE(belko.waitForText("belko: the session file '" + file + "' could not be written: File too"))
      << belko.screenText();
  EXPECT_TRUE(belko.waitForText("large; the answers from here are not saved")) << belko.screenText();
  const std::string bytes = e2e::readFile(file);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\n');
  EXPECT_LE(bytes.size(), 512u);
  // The answers kept: the two keys and the lines before the one told.
  int answers = 0;
  for (size_t start = bytes.find('\n') + 1; start < bytes.size(); start = bytes.find('\n', start) + 1) {
    if (bytes[start] != '#') ++answers;
  }
  EXPECT_EQ(answers, 2 + told) << bytes;
}

}  // namespace
