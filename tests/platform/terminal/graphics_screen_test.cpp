/*
 * Checks the bytes a terminal sends when it goes to the graphics screen, draws there, draws again
 * and comes back. A scripted keyboard and a device that captures the bytes stand round a real
 * terminal, and the tests look at what was added after a remembered length or a clearing. The text
 * grid must outlast the visit, since the text has to be drawn again on return.
 */
#include <gtest/gtest.h>

#include "platform/terminal/terminal.h"
#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::typed;

// Notes, at each change of the graphics screen, how many bytes had been sent.
class GraphicsWatchingDevice : public testing_support::CapturedDevice {
 public:
  // The byte count places the notice among the bytes sent, so that its order against the escape
  // sequences can be checked.
  void graphicsMode(bool shown) override { changes.push_back({shown, bytes.size()}); }
  std::vector<std::pair<bool, std::size_t>> changes;
};

struct GraphicsScreen {
  GraphicsScreen() : keys(typed("")), terminal(keys, device) {}
  testing_support::ScriptedKeys keys;
  GraphicsWatchingDevice device;
  platform::Terminal terminal;
};

TEST(TerminalGraphics, TheGraphicsScreenIsTheAlternateScreenAndTheTextScreenComesBackAsItWas) {
  GraphicsScreen screen;
  screen.terminal.moveCursor(10, 25);
  screen.terminal.write("Do you want a graph (y/n) ?");
  screen.terminal.flush();
  const std::string text = screen.terminal.screen().text();
  const std::size_t textSent = screen.device.bytes.size();

  screen.terminal.enterGraphics();
  screen.terminal.drawGraphics(0, 0, "ACME GAS", 6);
  screen.terminal.drawGraphics(5, 10, "\u28ff dots", platform::kNoColour);
  screen.terminal.flush();
  const std::string shown = screen.device.bytes.substr(textSent);
  // Rows and columns count from 0 in the call and from 1 in the sequence: (5, 10) goes out as
  // 6;11. Text drawn with kNoColour gets neither a colour sequence nor a reset.
  EXPECT_EQ(shown, "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J" "\x1b[1;1H\x1b[33mACME GAS\x1b[0m" "\x1b[6;11H\u28ff dots");
  EXPECT_EQ(screen.terminal.screen().text(), text) << "the text grid is untouched";
  EXPECT_TRUE(screen.terminal.inGraphics());

  const std::size_t chartSent = screen.device.bytes.size();
  screen.terminal.leaveGraphics();
  const std::string back = screen.device.bytes.substr(chartSent);
  EXPECT_EQ(back.rfind("\x1b[0m\x1b[?1049l\x1b[?25h", 0), 0u) << "left first, cursor shown";
  EXPECT_NE(back.find("Do you want a graph (y/n) ?"), std::string::npos) << "and the text drawn again";
  // The text began in column 25 and has 27 characters, which leaves the cursor in column 52 of row
  // 10, sent as 11;53.
  EXPECT_EQ(back.substr(back.size() - 8), "\x1b[11;53H") << "the cursor where it was";
  EXPECT_FALSE(screen.terminal.inGraphics());

  // Told before the alternate screen went out and after it was left.
  ASSERT_EQ(screen.device.changes.size(), 2u);
  EXPECT_EQ(screen.device.changes[0], std::make_pair(true, textSent));
  EXPECT_EQ(screen.device.changes[1].first, false);
  // 18 is the length of the three sequences checked above: 4 for the reset, 8 for leaving the
  // alternate screen and 6 for showing the cursor.
  EXPECT_GE(screen.device.changes[1].second, chartSent + 18);
}

TEST(TerminalGraphics, RedrawOnTheGraphicsScreenSendsTheDrawingAgain) {
  GraphicsScreen screen;
  screen.terminal.write("text");
  screen.terminal.enterGraphics();
  screen.terminal.drawGraphics(3, 0, "P/Z");
  screen.terminal.flush();
  screen.device.bytes.clear();
  screen.terminal.redraw();
  EXPECT_EQ(screen.device.bytes, "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J\x1b[4;1HP/Z");
}

TEST(TerminalGraphics, DrawingNeedsTheGraphicsScreenAndLeavesOutControlCharacters) {
  GraphicsScreen screen;
  screen.terminal.drawGraphics(0, 0, "lost");
  screen.terminal.leaveGraphics();
  screen.terminal.flush();
  EXPECT_EQ(screen.device.bytes, "");
  EXPECT_TRUE(screen.device.changes.empty());
  screen.terminal.enterGraphics();
  screen.terminal.drawGraphics(0, 0, "a\x1b[2Jb\n");
  screen.terminal.flush();
  // The escape character is dropped, and '[2J' without it is drawn as plain text instead of
  // clearing the screen.
  EXPECT_NE(screen.device.bytes.find("\x1b[1;1Ha[2Jb"), std::string::npos);
}

}  // namespace
