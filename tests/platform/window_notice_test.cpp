/*
 * Checks that the notice for a small window is broken between words to fit its width and cut to
 * its number of rows.
 */
#include "platform/window_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(WindowNotice, WholeWordsThatFitTheWindowNamingItsSize) {
  const std::vector<std::string> lines = smallWindowNotice("probe", 40, 10);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 40u) << line;
    EXPECT_FALSE(line.empty());
    // Joined with single blanks, the lines must give the full text, so a word split or dropped at
    // a break shows.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined,
            "probe needs a window of at least 80 columns and 25 rows. This window has 40 columns and 10 rows. Please "
            "make it larger: the program goes on where it was, with what you type meanwhile kept. Ctrl-C quits.");
  EXPECT_EQ(lines.front(), "probe needs a window of at least 80");
}

TEST(WindowNotice, NoMoreLinesThanTheWindowHasRows) {
  EXPECT_EQ(smallWindowNotice("tarvo", 20, 3).size(), 3u);
  EXPECT_EQ(smallWindowNotice("tarvo", 20, 0).size(), 0u);
  // The full text needs more than 3 lines at this width, so the first check sees a real cut.
  EXPECT_GT(smallWindowNotice("tarvo", 20, 100).size(), 3u);
}

}  // namespace
}  // namespace platform
