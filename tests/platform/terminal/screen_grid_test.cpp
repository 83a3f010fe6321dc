/*
 * Checks the grid of 25 rows by 80 columns that holds what is on the screen: how the cursor
 * advances, wraps and scrolls, how a wide character occupies two cells, and how a combining mark
 * is kept with the cell before it. Most tests put characters and read back rows, cells and the
 * cursor. Two randomised tests then hold the faster ASCII routines, putAscii and
 * printableAsciiLength, to plain one-by-one references.
 */
#include "platform/terminal/screen_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using platform::ScreenGrid;

// Puts one code point at a time, starting wherever the cursor stands, so text can follow a
// moveCursor.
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
  // The wrap happens as soon as column 79 is filled, not when the next character arrives.
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.column(), 0);
  grid.put(U'\n');  // a line end right after a full line leaves an empty line, as on the PC console
  EXPECT_EQ(grid.row(), 2);
}

TEST(ScreenGrid, PassingTheBottomRowScrollsEverythingUpOneLine) {
  ScreenGrid grid;
  for (int r = 0; r < 25; ++r) {
    putText(grid, std::u32string(1, static_cast<char32_t>(U'A' + r)));
    // The last letter gets no line end, so A to Y fill rows 0 to 24 without a scroll, and the line
    // end put below causes the first one.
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
  // Each row is its text without trailing blanks and then a line end, so a blank grid is 25 line
  // ends.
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
  // The literal is split because \x07b would be read as one hex escape. The carriage return goes
  // back to column 0, so c replaces a and the row reads "cb".
  putText(grid, U"a\x1b\f\x07" U"b\rc");
  EXPECT_EQ(grid.rowText(0), "cb");
}

TEST(ScreenGrid, AWideCharacterFillsTwoCells) {
  ScreenGrid grid;
  putText(grid, U"a日b");
  EXPECT_EQ(grid.rowText(0), "a日b");
  EXPECT_EQ(grid.cell(0, 1), U'日');
  // The right half holds a marker value, which rowText leaves out, so 日 appears once in the text.
  EXPECT_EQ(grid.cell(0, 2), platform::kWideRightHalf);
  EXPECT_EQ(grid.cell(0, 3), U'b');
  EXPECT_EQ(grid.column(), 4);
}

TEST(ScreenGrid, AWideCharacterIsNeverSplitAcrossRows) {
  ScreenGrid grid;
  grid.moveCursor(0, 78);
  putText(grid, U"日");  // fills the last two columns
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.column(), 0);
  grid.moveCursor(1, 79);
  // An x is set in the last column first, so the check below shows that the cell is actively
  // blanked and not merely passed over.
  grid.setCell(1, 79, U'x');
  putText(grid, U"本");  // would start in the last column
  EXPECT_EQ(grid.cell(1, 79), U' ') << "the last column is left blank";
  EXPECT_EQ(grid.rowText(2), "本");
  EXPECT_EQ(grid.row(), 2);
  EXPECT_EQ(grid.column(), 2);
}

TEST(ScreenGrid, WritingOverHalfOfAWideCharacterBlanksTheOtherHalf) {
  // In "a日語" the a is in column 0, 日 in 1 and 2, and 語 in 3 and 4. Writing 本 at column 2 covers 2
  // and 3, which leaves 1 and 4 blank; the blank in 4 is trailing, so the row reads "a 本".
  struct Case {
    int column;
    std::u32string written;
    const char* row;
  } cases[] = {
      {2, U"x", "a x語"},  // over the right half of 日
      {1, U"x", "ax 語"},  // over its left half
      {2, U"本", "a 本"},  // over the right half of 日 and the left half of 語
      {1, U"本", "a本語"},  // exactly over 日
  };
  for (const Case& c : cases) {
    ScreenGrid grid;
    putText(grid, U"a日語");
    grid.moveCursor(0, c.column);
    putText(grid, c.written);
    EXPECT_EQ(grid.rowText(0), c.row) << "written at column " << c.column;
  }
}

TEST(ScreenGrid, ACombiningMarkJoinsTheCharacterBeforeIt) {
  ScreenGrid grid;
  putText(grid, U"Pe\u0301rez");
  EXPECT_EQ(grid.rowText(0), "Pe\xCC\x81rez");
  EXPECT_EQ(grid.cell(0, 2), U'r');
  // The mark is kept beside the e in column 1 and takes no cell, which is why the r is in column
  // 2.
  EXPECT_EQ(grid.mark(0, 1), U'\u0301');
  grid.moveCursor(0, 7);
  putText(grid, U"\u0301");  // after a cursor move there is nothing to join
  EXPECT_EQ(grid.rowText(0), "Pe\xCC\x81rez");
}

TEST(ScreenGrid, C1ControlsShowNothing) {
  ScreenGrid grid;
  putText(grid, U"a\u0085\u009Bb");
  EXPECT_EQ(grid.rowText(0), "ab");
}

// Compares everything the two grids expose: cells, marks, cursor, last position and scroll count.
// It returns void because the ASSERT macros need that.
void expectSameGrids(const ScreenGrid& expected, const ScreenGrid& actual) {
  for (int r = 0; r < platform::kScreenRows; ++r) {
    for (int c = 0; c < platform::kScreenColumns; ++c) {
      ASSERT_EQ(actual.cell(r, c), expected.cell(r, c)) << "cell " << r << "," << c << "\n" << actual.text();
      ASSERT_EQ(actual.mark(r, c), expected.mark(r, c)) << "mark " << r << "," << c;
    }
  }
  ASSERT_EQ(actual.row(), expected.row());
  ASSERT_EQ(actual.column(), expected.column());
  ASSERT_EQ(actual.lastRow(), expected.lastRow());
  // A negative lastRow means there is no last position, so lastColumn is not compared then.
  if (expected.lastRow() >= 0) {
    ASSERT_EQ(actual.lastColumn(), expected.lastColumn());
  }
  ASSERT_EQ(actual.scrolls(), expected.scrolls());
}

// Runs of ASCII written at once, over wide characters, marks and line ends
// left by everything else, against the same characters put one by one.
TEST(ScreenGrid, PutAsciiLeavesWhatPuttingItsCharactersOneByOneLeaves) {
  // The seed is fixed, so a failing sequence comes up again on the next run.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> step(0, 5);
  std::uniform_int_distribution<int> length(0, 120);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::uniform_int_distribution<int> row(0, platform::kScreenRows - 1);
  std::uniform_int_distribution<int> column(0, platform::kScreenColumns - 1);
  // Two wide characters, a combining mark, both line ends and an accented letter of one cell:
  // things that ASCII runs must overwrite or follow correctly.
  const std::u32string others = U"日😀\u0301\n\ré";
  std::uniform_int_distribution<size_t> other(0, others.size() - 1);
  ScreenGrid fast;
  ScreenGrid reference;
  // The grids are not reset between rounds, so each step works on what all earlier ones left.
  // Comparing after each step shows a difference where it first arises.
  for (int k = 0; k < 20000; ++k) {
    switch (step(random)) {
      case 0: {
        const int r = row(random), c = column(random);
        fast.moveCursor(r, c);
        reference.moveCursor(r, c);
        break;
      }
      case 1:
      case 2: {
        const char32_t c = others[other(random)];
        fast.put(c);
        reference.put(c);
        break;
      }
      // Steps 3 to 5, half of the rounds on average. Runs reach 120 characters, so some are longer
      // than a whole row.
      default: {
        std::string run;
        for (int n = length(random); n > 0; --n) run += static_cast<char>(printable(random));
        // Must be read before the run is put, as putAscii stops at the end of the row: at column
        // 70 a run of 30 writes 10. The reference then gets just those 10, and the rest is
        // dropped.
        const int room = platform::kScreenColumns - reference.column();
        const size_t written = fast.putAscii(run);
        ASSERT_EQ(written, std::min(run.size(), static_cast<size_t>(room)));
        for (size_t n = 0; n < written; ++n) reference.put(static_cast<unsigned char>(run[n]));
      }
    }
    expectSameGrids(reference, fast);
  }
}

TEST(PrintableAscii, TheLengthIsThatOfTheRunOfBlankToTilde) {
  std::mt19937 random(9);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> oneIn(0, 30);
  for (int k = 0; k < 20000; ++k) {
    std::string text;
    for (int n = length(random); n > 0; --n) {
      // About one byte in 31 is drawn from the full range, so the printable run breaks off at
      // varying places, or not at all.
      text += static_cast<char>(oneIn(random) == 0 ? anyByte(random) : printable(random));
    }
    size_t expected = 0;
    while (expected < text.size() && text[expected] >= ' ' && text[expected] <= '~') ++expected;
    ASSERT_EQ(platform::printableAsciiLength(text), expected) << testing::PrintToString(text);
  }
  // Tries each byte value at index 10, between printable text. A printable one gives the full
  // length of 14; any other, such as 0x7F, ends the run at 10.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = "abcdefghij" + std::string(1, static_cast<char>(byte)) + "klm";
    EXPECT_EQ(platform::printableAsciiLength(text), byte >= 0x20 && byte <= 0x7E ? text.size() : 10u) << byte;
  }
}

}  // namespace
