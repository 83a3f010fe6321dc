/*
 * Checks the two ways a table of console cells is filled: textCells() copies a ScreenGrid, and
 * GraphicsCells interprets the terminal's own bytes as they arrive. Both give cells with a
 * character, a colour and a half, a wide character filling a leading and a trailing cell with the
 * same character. The tests read single cells with cellAt() and runs of them with rowOf().
 */
#include "platform/console_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using Half = ConsoleCell::Half;

// A wide character appears twice in the text, once for each of its cells, so an index in the
// string is also a column.
std::u16string rowOf(const ConsoleCells& cells, int row, int columns) {
  std::u16string text;
  for (int c = 0; c < columns; ++c) text += cellAt(cells, row, c).character;
  return text;
}

// Joiners for textCells(): 0 says that the character and the mark have no joined form, and the
// mark is then left out.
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

TEST(ConsoleCells, GraphicsFromTheTerminalsBytes) {
  GraphicsCells graphics;
  // Escape sequences count rows and columns from 1 and cellAt() from 0, so 3;5 is cell (2, 4) and
  // 25;79 is (24, 78).
  graphics.take("\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J\x1b[3;5H\x1b[36m*.\x1b[0m\x1b[1;1HP/Z\x1b[25;79H\xe6\x97\xa5");
  const ConsoleCells& cells = graphics.cells();
  EXPECT_EQ(rowOf(cells, 2, 7), u"    *. ");
  EXPECT_EQ(cellAt(cells, 2, 4).colour, 3);  // cyan, the PC's colour 3
  EXPECT_EQ(cellAt(cells, 2, 5).colour, 3);
  EXPECT_EQ(cellAt(cells, 2, 6).colour, kNoColour);
  EXPECT_EQ(rowOf(cells, 0, 4), u"P/Z ");
  EXPECT_EQ(cellAt(cells, 0, 0).colour, kNoColour);
  EXPECT_EQ(cellAt(cells, 24, 78), (ConsoleCell{u'\u65e5', kNoColour, Half::Leading}));
  EXPECT_EQ(cellAt(cells, 24, 79), (ConsoleCell{u'\u65e5', kNoColour, Half::Trailing}));
}

TEST(ConsoleCells, GraphicsColoursByTheirPcIndex) {
  // The terminal's colour numbers 30 to 37 back to the PC's colour index.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Red and blue swap their bits between the two numberings: 36 is 6 in the terminal's order and 3
  // in the PC's.
  for (int n = 0; n < 8; ++n) {
    GraphicsCells graphics;
    graphics.take("\x1b[3" + std::to_string(n) + "mx\x1b[39my");
    EXPECT_EQ(cellAt(graphics.cells(), 0, 0).colour, expected[n]) << n;
    EXPECT_EQ(cellAt(graphics.cells(), 0, 1).colour, kNoColour) << n;
  }
}

TEST(ConsoleCells, GraphicsNeverWrapAndClearKeepsTheCursor) {
  GraphicsCells graphics;
  graphics.take("\x1b[1;79Habc\x1b[2;80H\xe6\x97\xa5");  // past the last column: left out
  EXPECT_EQ(rowOf(graphics.cells(), 0, 80).substr(78), u"ab");
  // One column is left at 2;80, too few for a wide character, so none of it is drawn, here or on
  // the next row.
  EXPECT_EQ(rowOf(graphics.cells(), 1, 80).substr(79), u" ");
  EXPECT_EQ(cellAt(graphics.cells(), 2, 0).character, u' ');
  graphics.take("\x1b[5;10H\x1b[2Jq");
  EXPECT_EQ(cellAt(graphics.cells(), 0, 78).character, u' ');
  EXPECT_EQ(cellAt(graphics.cells(), 4, 9).character, u'q');
  // Control characters show nothing and do not move the cursor.
  graphics.take("\x1b[7;1Ha\r\n\tb");
  EXPECT_EQ(rowOf(graphics.cells(), 6, 3), u"ab ");
}

TEST(ConsoleCells, GraphicsSequenceOrCharacterCutBetweenPieces) {
  // The cuts fall inside a cursor sequence, right after an escape byte and inside a three-byte
  // character, so the state has to last from one take() to the next.
  GraphicsCells graphics;
  graphics.take("\x1b[4;");
  graphics.take("2H\x1b");
  graphics.take("[32mZ\xe6\x97");
  graphics.take("\xa5");
  EXPECT_EQ(rowOf(graphics.cells(), 3, 5), u" Z\u65e5\u65e5 ");
  EXPECT_EQ(cellAt(graphics.cells(), 3, 1).colour, 2);
}

}  // namespace
}  // namespace platform
