/*
 * Feeds characters and cursor moves to a text grid, then checks its row text, cursor position and
 * scroll count. Each grid test starts with a new grid. The last test checks UTF-8 conversion
 * without one.
 */
#include "platform/screen_grid.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenGrid;

void putText(ScreenGrid& grid, std::u32string_view text) {
  for (char32_t c : text) grid.put(c);
}

TEST(ScreenGrid, TextAdvancesAndLineEndsGoToTheNextRowStart) {
  ScreenGrid grid;
  putText(grid, U"ab\ncd");
  EXPECT_EQ(grid.rowText(0), "ab");
  EXPECT_EQ(grid.rowText(1), "cd");
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.column(), 2);
}

TEST(ScreenGrid, TheEightiethCharacterMovesTheCursorToTheNextLine) {
  ScreenGrid grid;
  putText(grid, std::u32string(80, U'x'));
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.column(), 0);
  grid.put(U'\n');  // a line end right after a full line leaves an empty line, as on the PC console
  EXPECT_EQ(grid.row(), 2);
}

TEST(ScreenGrid, PassingTheBottomRowScrollsEverythingUpOneLine) {
  ScreenGrid grid;
  for (int r = 0; r < 25; ++r) {
    putText(grid, std::u32string(1, static_cast<char32_t>(U'A' + r)));
    // No line end follows Y, the 25th letter, so the cursor stays on row 24 with A still at the
    // top; the next line end causes the one scroll.
    if (r < 24) grid.put(U'\n');
  }
  EXPECT_EQ(grid.rowText(0), "A");
  grid.put(U'\n');
  EXPECT_EQ(grid.rowText(0), "B");
  EXPECT_EQ(grid.rowText(23), "Y");
  EXPECT_EQ(grid.rowText(24), "");
  EXPECT_EQ(grid.row(), 24);
  EXPECT_EQ(grid.scrolls(), 1);
}

TEST(ScreenGrid, ClearBlanksEveryCellAndLeavesTheCursor) {
  ScreenGrid grid;
  putText(grid, U"hello\nworld");
  grid.clear();
  EXPECT_EQ(grid.text(), std::string(25, '\n'));
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.column(), 5);
}

TEST(ScreenGrid, CursorMovesAreClampedToTheGrid) {
  ScreenGrid grid;
  grid.moveCursor(40, 100);
  EXPECT_EQ(grid.row(), 24);
  EXPECT_EQ(grid.column(), 79);
  grid.moveCursor(-3, -1);
  EXPECT_EQ(grid.row(), 0);
  EXPECT_EQ(grid.column(), 0);
}

TEST(ScreenGrid, ControlCharactersOtherThanLineEndsShowNothing) {
  ScreenGrid grid;
  // The literal is split because b is a hex digit and would be read into the \x07 escape. The
  // carriage return returns to column 0, so c overwrites a.
  putText(grid, U"a\x1b\f\x07" U"b\rc");
  EXPECT_EQ(grid.rowText(0), "cb");
}

TEST(Utf8, RoundTripsAndKeepsMalformedBytes) {
  EXPECT_EQ(platform::encodeUtf8(platform::decodeUtf8("Göteborg ⣿")), "Göteborg ⣿");
  // C3 opens a two-byte sequence that ( cannot continue, so it is kept as one code point, making
  // four.
  const std::u32string broken = platform::decodeUtf8("a\xC3(b");
  ASSERT_EQ(broken.size(), 4u);
  EXPECT_EQ(broken[1], U'\xC3');
}

}  // namespace
