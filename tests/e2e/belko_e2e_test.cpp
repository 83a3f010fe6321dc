// BELKO in a real terminal at 80 x 25, and with scripted standard input.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::blanks;
using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

const std::string kBelko = BELKO_PROGRAM;

// Through the title and notice screens with the two keys (tmux key names)
// to the operator prompt.
void passStartScreens(TmuxSession& belko, const std::string& titleKey, const std::string& noticeKey) {
  ASSERT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.press(titleKey);
  ASSERT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.press(noticeKey);
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
}

TEST(BelkoTerminal, FromTheTitleScreenToTheMainMenuAndOutByZero) {
  TmuxSession belko(kBelko);
  ASSERT_TRUE(rowReads(belko, 2, blanks(33) + "BELKO"));
  EXPECT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.press("Left");  // an arrow key is one key: nothing of it reaches the next prompt
  ASSERT_TRUE(rowReads(belko, 5, blanks(33) + "**NOTICE**"));
  EXPECT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.press("F5");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
  typeLine(belko, "Acme Oil");
  ASSERT_TRUE(rowReads(belko, 6, "Enter well name"));
  typeLine(belko, "Smith #1");
  ASSERT_TRUE(rowReads(belko, 8, "Enter month of 1st entry (MMM):"));
  typeLine(belko, "JAN");
  ASSERT_TRUE(rowReads(belko, 10, "Enter two number year designation of 1st entry (yy):"));
  for (const char* value : {"90", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1", "0.1"}) typeLine(belko, value);
  ASSERT_TRUE(rowReads(belko, 4, "Enter number of entry points"));
  typeLine(belko, "3");
  ASSERT_TRUE(rowReads(belko, 0, "Enter data point  1 ?"));
  typeLine(belko, "1000");
  typeLine(belko, "800");
  typeLine(belko, "640");
  ASSERT_TRUE(rowReads(belko, 4, blanks(29) + "Selection Menu"));
  EXPECT_TRUE(rowReads(belko, 9, blanks(26) + "0-Exit program"));
  EXPECT_TRUE(rowReads(belko, 12, blanks(26) + "3-Economic limit projection"));
  EXPECT_TRUE(rowReads(belko, 16, "Select"));
  typeLine(belko, "x");
  EXPECT_TRUE(rowReads(belko, 17, "Redo from start"));
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 0);
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

TEST(BelkoTerminal, AZeroFigureBringsTheNoticeAndTheEntryStartsAgainOnACleanScreen) {
  TmuxSession belko(kBelko);
  passStartScreens(belko, "a", "a");
  for (const char* value : {"Acme Oil", "Smith #1", "mar", "89", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1", "0.1", "6"})
    typeLine(belko, value);
  ASSERT_TRUE(rowReads(belko, 0, "Enter data point  1 ?"));
  typeLine(belko, "1000");
  typeLine(belko, "900");
  typeLine(belko, "0");
  ASSERT_TRUE(rowReads(belko, 4, "          A zero entry is not permitted, entering a zero creates"));
  EXPECT_TRUE(rowReads(belko, 5, "          improbable answers.  Discard the zero entry and adjust"));
  EXPECT_TRUE(rowReads(belko, 6, "          the number of entry points to a realistic value then"));
  EXPECT_TRUE(rowReads(belko, 7, "          start over."));
  EXPECT_TRUE(rowReads(belko, 9, "          Enter any key to continue"));
  belko.press("Down");
  ASSERT_TRUE(rowReads(belko, 0, "Enter month of 1st entry (MMM):"));
  for (int r = 1; r < 25; ++r) EXPECT_TRUE(rowReads(belko, r, ""));
}

TEST(BelkoTerminal, OperatorZeroEndsAtOnce) {
  TmuxSession belko(kBelko);
  passStartScreens(belko, "a", "a");
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 0);
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

TEST(BelkoTerminal, BadCountsAndANegativeFigureAreAskedAgainAndEnterAloneEndsTheRun) {
  TmuxSession belko(kBelko);
  passStartScreens(belko, "Up", "Down");
  for (const char* answer : {"Acme Oil", "Smith #1", "mar", "89", "18.5", "0.06", "0.05", "1200", "0.03", "0.875", "1",
                             "0.1"})
    typeLine(belko, answer);
  ASSERT_TRUE(rowReads(belko, 4, "Enter number of entry points"));
  const std::string countReason = "The number of entry points must be a whole number from 2 to 9999999";
  typeLine(belko, "1");
  EXPECT_TRUE(rowReads(belko, 5, countReason));
  typeLine(belko, "3.5");
  EXPECT_TRUE(rowReads(belko, 7, countReason));
  EXPECT_TRUE(rowReads(belko, 8, "Enter number of entry points"));
  typeLine(belko, "2");
  ASSERT_TRUE(rowReads(belko, 0, "Enter data point  1 ?"));
  typeLine(belko, "-100");
  EXPECT_TRUE(rowReads(belko, 1, "A production figure cannot be negative"));
  EXPECT_TRUE(rowReads(belko, 0, "Enter data point  1 ? -100"));
  EXPECT_TRUE(rowReads(belko, 2, "?"));
  typeLine(belko, "100");
  ASSERT_TRUE(rowReads(belko, 3, "Enter data point  2 ?"));
  typeLine(belko, "50");
  ASSERT_TRUE(rowReads(belko, 16, "Select"));
  belko.press("Enter");
  EXPECT_EQ(belko.waitForExit(), 0);
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

const char* kToTheMainMenu = "ab" "Acme Oil\nSmith #1\n" "JAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n" "3\n1000\n800\n640\n";

TEST(BelkoScript, ASessionThatEndsAtMenuChoiceZeroExitsWith0) {
  const e2e::ScriptRun run = e2e::runWithInput(kBelko, std::string(kToTheMainMenu) + "0\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Selection Menu"), std::string::npos);
  EXPECT_EQ(run.errors, "");
}

TEST(BelkoScript, InputThatRunsOutMidDialogueExitsWith1AndAMessage) {
  const e2e::ScriptRun run = e2e::runWithInput(kBelko, "ab" "Acme Oil\nSmith #1\nJAN\n90\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "belko: the input ended before the dialogue did\n");
}

}  // namespace
