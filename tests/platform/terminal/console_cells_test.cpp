#include "platform/terminal/console_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using Half = ConsoleCell::Half;

std::u16string rowOf(const ConsoleCells& cells, int row, int columns) {
  std::u16string text;
  for (int c = 0; c < columns; ++c) text += cellAt(cells, row, c).character;
  return text;
}

char16_t noJoin(char16_t, char32_t) { return 0; }
char16_t joinAcute(char16_t character, char32_t mark) { return character == u'e' && mark == 0x301 ? u'é' : 0; }

TEST(ConsoleCells, TheTextGridCellByCell) {
  ScreenGrid grid;
  grid.moveCursor(2, 3);
  for (char32_t c : std::u32string(U"a\u00e9\u65e5b")) grid.put(c);
  ConsoleCells cells;
  textCells(grid, cells, noJoin);
  EXPECT_EQ(rowOf(cells, 2, 8), u"   a\u00e9\u65e5\u65e5b");
  EXPECT_EQ(cellAt(cells, 2, 5).half, Half::Leading);
  EXPECT_EQ(cellAt(cells, 2, 6).half, Half::Trailing);
  EXPECT_EQ(cellAt(cells, 2, 7).half, Half::Whole);
  EXPECT_EQ(cellAt(cells, 2, 4).half, Half::Whole);
  EXPECT_EQ(cellAt(cells, 2, 3).colour, kNoColour);
  EXPECT_EQ(rowOf(cells, 0, 3), u"   ");
}

TEST(ConsoleCells, BeyondOneUnitAndCombiningMarks) {
  ScreenGrid grid;
  for (char32_t c : std::u32string(U"\U0001F600x\U00010348e\u0301o\u0302")) grid.put(c);
  ConsoleCells cells;
  textCells(grid, cells, joinAcute);
  // The wide emoji: a narrow replacement and a blank; the narrow Gothic
  // letter: one replacement; e and its acute joined; o and its circumflex
  // not joined by this joiner: the o alone.
  EXPECT_EQ(rowOf(cells, 0, 7), u"\uFFFD x\uFFFD\u00e9o ");
  for (int c = 0; c < 7; ++c) EXPECT_EQ(cellAt(cells, 0, c).half, Half::Whole) << c;
}

TEST(ConsoleCells, TheGraphicsScreenCellByCellInItsColours) {
  GraphicsScreen graphics;
  graphics.draw(2, 4, "*.", 3);
  graphics.draw(0, 0, "P/Z", kNoColour);
  graphics.draw(24, 78, "\xe6\x97\xa5", 2);
  graphics.draw(10, 0, "\xf0\x9f\x98\x80x", 1);  // a wide emoji beyond one unit
  ConsoleCells cells;
  graphicsCells(graphics, cells);
  EXPECT_EQ(rowOf(cells, 2, 7), u"    *. ");
  EXPECT_EQ(cellAt(cells, 2, 4).colour, 3);
  EXPECT_EQ(cellAt(cells, 2, 5).colour, 3);
  EXPECT_EQ(cellAt(cells, 2, 6).colour, kNoColour);
  EXPECT_EQ(rowOf(cells, 0, 4), u"P/Z ");
  EXPECT_EQ(cellAt(cells, 24, 78), (ConsoleCell{u'\u65e5', 2, Half::Leading}));
  EXPECT_EQ(cellAt(cells, 24, 79), (ConsoleCell{u'\u65e5', 2, Half::Trailing}));
  EXPECT_EQ(rowOf(cells, 10, 3), u"\uFFFD x");
  for (int c = 0; c < 3; ++c) EXPECT_EQ(cellAt(cells, 10, c).half, Half::Whole) << c;
}

TEST(GraphicsScreen, TextNeverWrapsAndLeavesOutWhatShowsNothing) {
  GraphicsScreen graphics;
  graphics.draw(0, 78, "abc", 9);                 // past the last column: left out; no such colour
  graphics.draw(1, 79, "\xe6\x97\xa5z", 1);       // a wide character that does not fit, then one that does
  graphics.draw(6, 0, "a\r\n\tb\xcc\x81", 4);     // control characters and a mark show nothing, move nothing
  graphics.draw(25, 0, "x", 1);                   // below the screen
  EXPECT_EQ(graphics.cell(0, 78), (GraphicsScreen::Cell{U'a', kNoColour}));
  EXPECT_EQ(graphics.cell(0, 79).character, U'b');
  EXPECT_EQ(graphics.cell(1, 79).character, U'z');
  EXPECT_EQ(graphics.cell(6, 0).character, U'a');
  EXPECT_EQ(graphics.cell(6, 1), (GraphicsScreen::Cell{U'b', 4}));
  EXPECT_EQ(graphics.cell(6, 2).character, U' ');
  // Half of a wide character written over blanks the other half.
  graphics.draw(3, 0, "\xe6\x97\xa5", 2);
  graphics.draw(3, 1, "q", 2);
  EXPECT_EQ(graphics.cell(3, 0).character, U' ');
  EXPECT_EQ(graphics.cell(3, 1).character, U'q');
  graphics.clear();
  EXPECT_EQ(graphics.cell(6, 1), GraphicsScreen::Cell{});
}

}  // namespace
}  // namespace platform
