#include "platform/terminal/plain_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::PlainLines;
using testing_support::ScriptedKeys;
using testing_support::typed;

// A terminal whose device takes the plain lines, captured.
struct PlainConsole {
  explicit PlainConsole(const std::string& keys = "", bool interactive = false) : keys(typed(keys), interactive) {}
  ScriptedKeys keys;
  PlainLines lines;
  platform::Terminal terminal{keys, lines};
  // The session ends: what is gathered goes out, then the last screen.
  void finish() { terminal.finish(); }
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

TEST(PlainScreen, AtAWaitTheRowsUpToTheCursorGoOutThePromptWithoutItsLineEnd) {
  PlainConsole c("Acme\nk");
  c.terminal.clear();
  c.terminal.moveCursor(1, 0);
  c.terminal.write("  Title\n\n     Enter name :");
  c.terminal.moveCursor(10, 0);
  c.terminal.write("help below the prompt");  // below the cursor: written later
  c.terminal.moveCursor(3, 17);
  c.terminal.flush();
  EXPECT_EQ(c.lines.bytes, "") << "a flush is not a wait";
  EXPECT_EQ(c.terminal.readLine({"line"}), "Acme");
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     Enter name :");
  // The answer is on the row written in part; the cursor's row below it is
  // blank, so the row is not ended yet.
  EXPECT_EQ(c.terminal.readKey({"key"}), 'k');
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     Enter name :Acme");
  // In the end the lines are those of the screen as it stood, each once.
  c.finish();
  EXPECT_EQ(c.lines.bytes, "\n  Title\n\n     Enter name :Acme\n\n\n\n\n\n\nhelp below the prompt\n");
}

TEST(PlainScreen, PromptsAnsweredAsTheScreenScrollsAreEachOneLineOnce) {
  // Forty prompts, each answered, down a screen that scrolls: a prompt
  // written at its wait is ended with its answer, never written again.
  std::string keys;
  std::string expected;
  for (int k = 0; k < 40; ++k) {
    keys += "answer " + std::to_string(k) + "\n";
    expected += "prompt " + std::to_string(k) + ": answer " + std::to_string(k) + "\n";
  }
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "keyboard" : "script");
    PlainConsole c(keys, interactive);
    for (int k = 0; k < 40; ++k) {
      c.terminal.write("prompt " + std::to_string(k) + ": ");
      const size_t before = c.lines.bytes.size();
      EXPECT_EQ(c.terminal.readLine({"line"}), "answer " + std::to_string(k));
      // At the wait, the prompt was the last thing written.
      const std::string prompt = "prompt " + std::to_string(k) + ":";
      ASSERT_GE(c.lines.bytes.size(), prompt.size());
      EXPECT_EQ(c.lines.bytes.substr(c.lines.bytes.size() - prompt.size()), prompt) << c.lines.bytes.substr(before);
    }
    c.finish();
    EXPECT_EQ(c.lines.bytes, expected);
  }
}

TEST(PlainScreen, ALineEditedAtTheKeyboardGoesOutAsItWasEnded) {
  std::vector<int> keys = typed("9");
  keys.push_back(platform::kKeyBackspace);
  for (int key : typed("5x")) keys.push_back(key);
  keys.push_back(platform::kKeyLeft);
  keys.push_back(platform::kKeyDelete);
  for (int key : typed("0\n")) keys.push_back(key);
  ScriptedKeys scripted(keys, true);
  PlainLines lines;
  platform::Terminal terminal(scripted, lines);
  terminal.write("Decrement :");
  EXPECT_EQ(terminal.readLine({"line"}), "50");
  EXPECT_EQ(lines.bytes, "Decrement :") << "nothing typed is written as it is typed";
  terminal.finish();
  EXPECT_EQ(lines.bytes, "Decrement :50\n");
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
