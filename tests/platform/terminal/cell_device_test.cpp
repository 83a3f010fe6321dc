// A screen device that draws from cells (as the Windows console does) is
// given the text grid after every send, and it is the grid the screen holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal.h"
#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::CapturedDevice;
using testing_support::ScriptedKeys;
using testing_support::typed;

class CellDevice : public CapturedDevice {
 public:
  explicit CellDevice(bool drawsCells) : drawsCells_(drawsCells) {}
  platform::Rendering rendering() const override {
    return drawsCells_ ? platform::Rendering::kCells : platform::Rendering::kVt;
  }
  void present(const platform::ScreenGrid& text, const platform::GraphicsScreen*) override {
    presented.push_back(text.text());
    cursors.emplace_back(text.row(), text.column());
    ++flushes;
  }
  std::vector<std::string> presented;
  std::vector<std::pair<int, int>> cursors;
  int flushes = 0;

 private:
  bool drawsCells_;
};

TEST(CellDevice, GetsTheGridAtEveryFlushHeldLinesIncludedAndNoBytes) {
  std::vector<int> keys = typed("zab");
  keys.push_back(platform::kKeyLeft);
  keys.push_back('x');
  keys.push_back(platform::kKeyEnter);
  ScriptedKeys scripted(keys);
  CellDevice device(true);
  platform::Terminal terminal(scripted, device);
  // A table of 40 lines: only the last screenful reaches the grid, when it
  // is looked at, which the device's picture must not miss.
  for (int k = 0; k < 40; ++k) terminal.writeAsciiLine("row " + std::to_string(k));
  EXPECT_EQ(terminal.readKey({"key"}), 'z');
  ASSERT_EQ(device.presented.size(), 1u);
  EXPECT_EQ(device.presented[0].substr(0, 7), "row 16\n");
  EXPECT_NE(device.presented[0].find("row 39\n\n"), std::string::npos) << device.presented[0];
  EXPECT_EQ(device.cursors[0], std::make_pair(24, 0));
  terminal.write("Name: ");
  const std::string line = terminal.readLine({"line"});
  EXPECT_EQ(line, "axb");
  ASSERT_FALSE(device.presented.empty());
  EXPECT_EQ(device.sends, 0) << "a console of cells is sent no bytes";
  // The picture before the line's first key: the prompt on the last row.
  EXPECT_NE(device.presented[1].find("row 39\nName:"), std::string::npos) << device.presented[1];
  EXPECT_EQ(device.cursors[1], std::make_pair(24, 6));
  // After the Left key: the cursor between a and b.
  EXPECT_EQ(device.cursors[4], std::make_pair(24, 7));
  // The last picture is the screen as the terminal has it.
  terminal.flush();
  EXPECT_EQ(device.presented.back(), terminal.screen().text());
}

TEST(CellDevice, ALongTableIsDrawnAsItGoesNotOnlyAtTheNextWait) {
  ScriptedKeys scripted(typed("q"));
  CellDevice device(true);
  platform::Terminal terminal(scripted, device);
  for (int k = 0; k < 20000; ++k) terminal.writeAsciiLine("row " + std::to_string(k));
  EXPECT_GT(device.flushes, 5) << "drawn while the table is written";
  EXPECT_LT(device.flushes, 200) << "not at every line";
  EXPECT_EQ(device.sends, 0);
  terminal.readKey({"key"});
  EXPECT_NE(device.presented.back().find("row 19999\n"), std::string::npos);
  // A redraw (after a resize) draws the grid again though nothing changed.
  const int before = device.flushes;
  terminal.redraw();
  EXPECT_EQ(device.flushes, before + 1);
}

TEST(CellDevice, ADeviceOfBytesIsNeverGivenTheGrid) {
  ScriptedKeys scripted(typed("q"));
  CellDevice device(false);
  platform::Terminal terminal(scripted, device);
  terminal.write("hello");
  terminal.readKey({"key"});
  EXPECT_GT(device.sends, 0);
  EXPECT_TRUE(device.presented.empty());
}

}  // namespace
