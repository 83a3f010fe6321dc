/*
 * Compares whole byte strings from the vt functions for a repaint, a colour, the start of the
 * screen and a notice, so a change in the order or form of a sequence fails here.
 */
#include "platform/terminal/vt_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/graphics_screen.h"

namespace platform {
namespace {

TEST(VtWriter, ARepaintIsTheGridRowByRowThenTheCursor) {
  ScreenGrid grid;
  grid.moveCursor(1, 2);
  for (char32_t c : std::u32string(U"ab\u65e5")) grid.put(c);
  grid.moveCursor(24, 79);
  grid.put(U'z');  // the last cell: the grid scrolls
  std::string bytes;
  vt::appendRepaint(bytes, grid);
  std::string expected = "\x1b[0m\x1b[2J";
  for (int r = 0; r < kScreenRows; ++r) {
    expected += "\x1b[" + std::to_string(r + 1) + ";1H";
    // Put at row 1, column 2, the text is one row higher after the scroll. Two blanks stand before
    // it; the blanks after it are not sent.
    if (r == 0) expected += "  ab\xe6\x97\xa5";
    if (r == 23) expected += std::string(79, ' ') + "z";
  }
  expected += "\x1b[25;1H";
  EXPECT_EQ(bytes, expected);
}

TEST(VtWriter, ColoursByThePcIndexAndNoneForTheTerminalsOwn) {
  // The PC index has blue in bit 0 and red in bit 2, ANSI the reverse: 1 gives 34 and 4 gives 31.
  const char* expected[8] = {"\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m",
                             "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[37m"};
  for (int colour = 0; colour < 8; ++colour) {
    std::string bytes;
    vt::appendColour(bytes, colour);
    EXPECT_EQ(bytes, expected[colour]) << colour;
  }
  for (int colour : {kNoColour, 8, 100}) {
    std::string bytes;
    vt::appendColour(bytes, colour);
    EXPECT_EQ(bytes, "") << colour;
  }
}

TEST(VtWriter, TheStartAndTheNoticeOfASmallWindow) {
  EXPECT_EQ(vt::startScreen(3), "\x1b[3;1H\n\n\n\x1b[H\x1b[2J");
  EXPECT_EQ(vt::notice({"one", "two"}), "\x1b[0m\x1b[r\x1b[?7l\x1b[H\x1b[2Jone\r\ntwo");
  EXPECT_EQ(vt::notice({}), "\x1b[0m\x1b[r\x1b[?7l\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace platform
