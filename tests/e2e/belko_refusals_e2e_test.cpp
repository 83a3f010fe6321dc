// BELKO's refusals in a real terminal at 80 x 25: each one asks again and
// the program goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

// Takes one BELKO session through its refusals: two bad counts and a negative production figure.
// After each refusal the question comes again and the next answer is typed there, so a single run
// shows that the dialogue goes on to the main menu. The expected rows depend on the refusals
// before them, so the order of the answers matters.
TEST(BelkoRefusals, BadCountsAndANegativeFigureAreAskedAgainAndEnterAloneEndsTheRun) {
  TmuxSession belko(BELKO_PROGRAM);
  ASSERT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.press("Up");
  ASSERT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.press("Down");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
  for (const char* answer : {"Acme Oil", "Smith #1", "mar", "89", "18.5", "0.06", "0.05", "1200", "0.03", "0.875", "1",
                             "0.1"})
    typeLine(belko, answer);
  ASSERT_TRUE(rowReads(belko, 4, "Enter number of entry points"));
  const std::string countReason = "The number of entry points must be a whole number from 2 to 9999999";
  typeLine(belko, "1");
  EXPECT_TRUE(rowReads(belko, 5, countReason));
  // A fraction is refused like a count below 2. Each refusal moves the prompt down two rows, from
  // 4 to 6 and then to 8.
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
  // Point 2 is asked on row 3, since the refused figure, its reason and the second "?" fill rows 0
  // to 2.
  ASSERT_TRUE(rowReads(belko, 3, "Enter data point  2 ?"));
  typeLine(belko, "50");
  ASSERT_TRUE(rowReads(belko, 16, "Select"));
  belko.press("Enter");
  EXPECT_EQ(belko.waitForExit(), 0);
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

}  // namespace
