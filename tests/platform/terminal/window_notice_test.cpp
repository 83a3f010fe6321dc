/*
 * Checks the notice for a window smaller than the screen, and the wait that shows it. The text is
 * tested alone first; then a scripted WindowWatch hands the wait one size at each look and records
 * the notices, the waits and the end of the notice. The last tests put a real terminal behind the
 * watch, to see that its screen is drawn again only after the wait is over, and try the limits of
 * the size test.
 */
#include "platform/terminal/window_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/scripted_terminal.h"

namespace platform {
namespace {

TEST(WindowNotice, WholeWordsThatFitTheWindowNamingItsSize) {
  const std::vector<std::string> lines = smallWindowNotice("probe", 40, 10);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 40u) << line;
    EXPECT_FALSE(line.empty());
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined,
            "probe needs a window of at least 80 columns and 25 rows. This window has 40 columns and 10 rows. Please "
            "make it larger: the program goes on where it was, with what you type meanwhile kept. Ctrl-C quits.");
  // This line has 35 characters; " columns" would make it 43, more than the 40 the window has, so
  // the word goes to the next line.
  EXPECT_EQ(lines.front(), "probe needs a window of at least 80");
}

TEST(WindowNotice, NoMoreLinesThanTheWindowHasRows) {
  EXPECT_EQ(smallWindowNotice("tarvo", 20, 3).size(), 3u);
  EXPECT_EQ(smallWindowNotice("tarvo", 20, 0).size(), 0u);
  // With rows to spare the text runs to more than 3 lines, which shows that the 3 above came from
  // a cut.
  EXPECT_GT(smallWindowNotice("tarvo", 20, 100).size(), 3u);
}

// A window that has the sizes given, one at each look, and keeps the waits.
class Sizes : public WindowWatch {
 public:
  explicit Sizes(std::vector<WindowSize> sizes) : sizes_(std::move(sizes)) {}
  // Past the end of the list the last size is given again, so a script must end in a size that
  // fits, or the wait would go on for ever. The list must not be empty: size() - 1 would wrap
  // round and the index run off the end.
  WindowSize size() override { return sizes_[std::min(looks++, sizes_.size() - 1)]; }
  void showNotice(const std::vector<std::string>& lines, WindowSize size) override {
    shown.push_back(size);
    EXPECT_EQ(lines, smallWindowNotice("probe", size.columns, size.rows));
  }
  void waitKeepingKeys(int milliseconds) override { waits.push_back(milliseconds); }
  void noticeOver(bool waited) override { over.push_back(waited); }
  size_t looks = 0;
  std::vector<bool> over;
  std::vector<WindowSize> shown;
  std::vector<int> waits;

 private:
  std::vector<WindowSize> sizes_;
};

TEST(WindowWait, TheNoticeAgainAtEveryNewSizeUntilTheWindowHoldsTheScreen) {
  // A size seen twice running is waited on twice but shown once: 79 by 25, 79 by 25, 80 by 24, 80
  // by 25 gives 2 notices and 3 waits.
  struct Case {
    std::vector<WindowSize> sizes;
    std::vector<WindowSize> shown;
    size_t waits;
  } cases[] = {
      {{{80, 25}}, {}, 0},
      {{{0, 0}}, {}, 0},  // not known: taken to fit
      {{{200, 60}}, {}, 0},
      {{{79, 25}, {79, 25}, {80, 24}, {80, 25}}, {{79, 25}, {80, 24}}, 3},
      {{{40, 10}, {120, 30}}, {{40, 10}}, 1},
  };
  for (const Case& c : cases) {
    Sizes window(c.sizes);
    EXPECT_EQ(waitForLargeEnoughWindow(window, "probe", 250), !c.shown.empty());
    EXPECT_EQ(window.shown, c.shown);
    EXPECT_EQ(window.waits, std::vector<int>(c.waits, 250));
    // The end is reported once for each run, with false when no notice was needed.
    EXPECT_EQ(window.over, std::vector<bool>{!c.shown.empty()});
  }
}

// The grid drawn again after the window holds it, not before: a screen the
// notice covered comes back whole.
TEST(WindowWait, AfterAResizeTheScreenIsDrawnAgainOnceTheWindowHoldsIt) {
  for (const std::vector<WindowSize>& sizes : {std::vector<WindowSize>{{80, 25}}, {{40, 10}, {80, 25}}}) {
    testing_support::ScriptedConsole console;
    console.terminal.write("Selection :");
    console.terminal.flush();
    const std::string before = console.device.bytes;

    class Watch : public Sizes {
     public:
      Watch(std::vector<WindowSize> sizes, testing_support::CapturedDevice& device)
          : Sizes(std::move(sizes)), device_(device) {}
      void noticeOver(bool waited) override {
        Sizes::noticeOver(waited);
        // Keeps how much the device had been sent when the notice ended; a redraw that came before
        // this call would make it larger than the text flushed at the start.
        sentBeforeOver = device_.bytes.size();
      }
      size_t sentBeforeOver = 0;

     private:
      testing_support::CapturedDevice& device_;
    } window(sizes, console.device);
    redrawWhenLargeEnough(window, "probe", 250, console.terminal);

    EXPECT_EQ(window.shown.size(), sizes.size() - 1);
    EXPECT_EQ(window.sentBeforeOver, before.size()) << "nothing drawn while the notice is up";
    ASSERT_GT(console.device.bytes.size(), before.size()) << "the screen is drawn again";
    // The search starts after the bytes of the first flush, which hold the same text and would be
    // found without a redraw.
    EXPECT_NE(console.device.bytes.find("Selection :", before.size()), std::string::npos);
    EXPECT_EQ(console.row(0), "Selection :");
  }
}

TEST(WindowWait, LargeEnoughIsBothWaysAtLeastTheScreen) {
  EXPECT_TRUE(largeEnough({80, 25}));
  EXPECT_TRUE(largeEnough({0, 0}));
  EXPECT_FALSE(largeEnough({79, 100}));
  EXPECT_FALSE(largeEnough({100, 24}));
}

}  // namespace
}  // namespace platform
