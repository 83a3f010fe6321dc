#include "platform/plain_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::CapturedDevice;
using testing_support::ScriptedKeys;

// A terminal whose device is the plain screen, its lines captured.
struct PlainConsole {
  ScriptedKeys keys;
  CapturedDevice lines;
  platform::PlainScreen plain{lines};
  platform::Terminal terminal{keys, plain};
  // The session ends: what is gathered goes out, then the last screen.
  void finish() {
    terminal.flush();
    plain.finish();
  }
};

TEST(PlainScreen, ClearWritesTheRowsAsTheyStoodWithoutTrailingBlanksOrBlankFoot) {
  PlainConsole c;
  c.terminal.clear();
  c.terminal.moveCursor(0, 0);
  c.terminal.write("\n  Title   \n\n     Enter a value :");
  c.terminal.moveCursor(3, 5);
  c.terminal.write("ENTER");  // written over
  c.terminal.flush();
  EXPECT_EQ(c.lines.bytes, "");  // nothing until the screen is cleared or left
  c.terminal.clear();
  c.terminal.flush();
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     ENTER a value :\n");
  // A blank screen cleared writes nothing.
  c.terminal.clear();
  c.terminal.flush();
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     ENTER a value :\n");
  c.terminal.moveCursor(0, 0);
  c.terminal.write("last");
  c.finish();
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     ENTER a value :\nlast\n");
  c.finish();  // once
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     ENTER a value :\nlast\n");
}

TEST(PlainScreen, AScrollingTableGoesOutRowByRowAsItScrolls) {
  PlainConsole c;
  std::string expected;
  for (int k = 0; k < 100; ++k) {
    const std::string line = "row " + std::to_string(k);
    c.terminal.writeAsciiLine(line);
    if (k == 30) c.terminal.write("mixed \xC3\xA9 text\n");  // a line written as any text
    expected += line + "\n";
    if (k == 30) expected += "mixed \xC3\xA9 text\n";
  }
  c.terminal.flush();
  // The rows that scrolled off the top are out; the 24 above the cursor and
  // its blank row are still on the screen.
  const std::string shown = c.lines.bytes;
  EXPECT_EQ(expected.substr(0, shown.size()), shown);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 101 - 24);
  c.finish();
  EXPECT_EQ(c.lines.bytes, expected);
}

TEST(PlainScreen, AFullRowIsOneLineAndWideCharactersAndMarksAreKept) {
  PlainConsole c;
  const std::string full(80, 'x');
  c.terminal.write(full + "next\n");                  // 80 columns, then the grid's own line end
  c.terminal.write(std::string(79, '-') + "\xE6\xBC\xA2");  // a wide character that does not fit: next row
  c.terminal.write("\ne\xCC\x81 and \xE6\xBC\xA2\xE5\xAD\x97|\n");  // e and a combining acute
  c.finish();
  EXPECT_EQ(c.lines.bytes, full + "\nnext\n" + std::string(79, '-') + "\n\xE6\xBC\xA2\ne\xCC\x81 and \xE6\xBC\xA2\xE5\xAD\x97|\n");
  EXPECT_EQ(c.lines.bytes.find('\x1b'), std::string::npos);
  EXPECT_EQ(c.lines.bytes.find('\r'), std::string::npos);
}

TEST(PlainScreen, ACharacterOverHalfOfAWideOneBlanksTheOtherHalf) {
  PlainConsole c;
  c.terminal.write("\xE6\xBC\xA2\xE5\xAD\x97z");
  c.terminal.moveCursor(0, 1);
  c.terminal.write("a");
  c.finish();
  EXPECT_EQ(c.lines.bytes, " a\xE5\xAD\x97z\n");
  EXPECT_EQ(c.terminal.screen().rowText(0), " a\xE5\xAD\x97z");
}

TEST(PlainScreen, TheGraphicsScreenWritesNothingAndTheTextScreenIsNotWrittenTwice) {
  PlainConsole c;
  c.terminal.write("before the chart\n");
  c.terminal.enterGraphics();
  c.terminal.drawGraphics(3, 4, "chart dots", 2);
  c.terminal.flush();
  c.terminal.leaveGraphics();
  c.terminal.write("after the chart\n");
  c.terminal.clear();
  c.terminal.moveCursor(0, 0);
  c.terminal.write("next screen\n");
  c.finish();
  EXPECT_EQ(c.lines.bytes, "before the chart\nafter the chart\nnext screen\n");
}

TEST(PlainScreen, ASequenceOrCharacterCutBetweenTwoSendsIsTakenWhole) {
  CapturedDevice lines;
  platform::PlainScreen plain(lines);
  const std::string bytes = "\x1b[2J\x1b[1;1Hab\x1b[3;2Hc\xE6\xBC\xA2\r\nd\x1b[0m";
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    lines.bytes.clear();
    plain.send(bytes.substr(0, cut));
    plain.send(bytes.substr(cut));
    plain.finish();
    EXPECT_EQ(lines.bytes, "ab\n\n c\xE6\xBC\xA2\nd\n");
  }
}

TEST(PlainScreen, AnUnendedSequenceIsNotHeldForever) {
  CapturedDevice lines;
  platform::PlainScreen plain(lines);
  plain.send("ab\x1b[" + std::string(70, '1'));
  plain.send("cd");
  plain.finish();
  EXPECT_EQ(lines.bytes, "ab" + std::string(70, '1') + "cd\n");
}

TEST(PlainScreen, WhatOneSendMakesGoesOutInOnePiece) {
  PlainConsole c;
  for (int k = 0; k < 60; ++k) c.terminal.writeAsciiLine("line");
  c.terminal.clear();
  c.terminal.flush();
  EXPECT_EQ(c.lines.sends, 1);
  EXPECT_EQ(std::count(c.lines.bytes.begin(), c.lines.bytes.end(), '\n'), 60);
}

}  // namespace
