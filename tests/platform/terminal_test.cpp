/*
 * Runs the terminal on scripted keys and a device that keeps the bytes sent. Most tests check the
 * terminal's own grid, then play the bytes through a small VT emulator and compare its rows and
 * cursor with that grid, so that a device out of step is caught as well as a wrong grid. Output is
 * held back until a flush or a wait for a key, so a test must cause one of these before it
 * compares the device.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_terminal.h"

namespace {

using platform::kKeyBackspace;
using platform::kKeyDelete;
using platform::kKeyEnd;
using platform::kKeyHome;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyRubout;
using testing_support::InputEnded;
using testing_support::ScriptedConsole;
using testing_support::typed;

// Lets a case join typed text and key codes into one list of keys, in the order they are pressed.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a VT terminal with line wrap off and the 25-row scroll region shows
// for the bytes sent: enough of one to check that the device is kept in step
// with the grid.
class VtScreen {
 public:
  explicit VtScreen(std::string_view bytes) {
    // The rows start as empty strings; they must be 80 wide before a character is stored by index.
    for (auto& line : cells_) line = std::u32string(80, U' ');
    // Decoded first, so that a character of several bytes, such as the õ of Jõgeva, takes one
    // cell.
    const std::u32string text = platform::decodeUtf8(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
        // Collects what stands between the bracket and the final byte, 0x40 to 0x7E. The index is
        // left on the final byte, which the outer loop then steps over. A sequence cut off by the
        // end of the text gets a blank as its final byte, which control() ignores.
        std::string parameters;
        i += 2;
        while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) parameters += static_cast<char>(text[i++]);
        control(parameters, i < text.size() ? static_cast<char>(text[i]) : ' ');
      } else if (c == U'\r') {
        column_ = 0;
      } else if (c == U'\n') {
        // A line feed on the bottom row drops the top row and adds a blank one; the cursor stays
        // on row 24, and in the same column, as only a carriage return changes that.
        if (row_ == 24) {
          cells_.erase(cells_.begin());
          cells_.push_back(std::u32string(80, U' '));
        } else {
          ++row_;
        }
      } else if (c >= 32) {
        cells_[row_][column_] = c;
        // With wrap off the cursor stays in column 79, and a further character overwrites that
        // cell. A terminal that relied on the device to wrap would therefore fail the comparison.
        if (column_ < 79) ++column_;
      }
    }
  }
  std::string row(int r) const {
    std::u32string line = cells_[r];
    while (!line.empty() && line.back() == U' ') line.pop_back();
    return platform::encodeUtf8(line);
  }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

 private:
  void control(const std::string& parameters, char final) {
    if (final == 'H') {
      // Parameters that are left out count as 1, so a bare H goes to the top left corner. The
      // sequence counts from 1 and the cells from 0: "25;1" is row 24, column 0. Nothing is
      // clamped, so the position must lie within the screen.
      int r = 1, c = 1;
      std::sscanf(parameters.c_str(), "%d;%d", &r, &c);
      row_ = r - 1;
      column_ = c - 1;
    } else if (final == 'J') {
      // Clears the whole screen whatever the parameter, and leaves the cursor where it is.
      for (auto& line : cells_) line = std::u32string(80, U' ');
    }
  }
  std::vector<std::u32string> cells_ = std::vector<std::u32string>(25);
  int row_ = 0;
  int column_ = 0;
};

void expectDeviceShowsTheGrid(const ScriptedConsole& console) {
  const VtScreen shown(console.device.bytes);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(shown.row(r), console.row(r)) << "row " << r;
  EXPECT_EQ(shown.cursorRow(), console.terminal.row());
  EXPECT_EQ(shown.cursorColumn(), console.terminal.column());
}

struct EditCase {
  const char* name;
  std::vector<int> keys;
  const char* line;
};

// GoogleTest calls this to print a parameter; without it a failure would show the raw contents of
// the struct.
void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, GivesTheEditedLineAndShowsIt) {
  const EditCase& edit = GetParam();
  ScriptedConsole console(edit.keys);
  console.terminal.write("Name :");
  EXPECT_EQ(console.terminal.readLine(), edit.line);
  EXPECT_EQ(console.row(0), std::string("Name :") + edit.line);
  // Enter moves the cursor to the start of the next row, wherever in the line it stood when
  // pressed.
  EXPECT_EQ(console.terminal.row(), 1);
  EXPECT_EQ(console.terminal.column(), 0);
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

// The line is followed key by key. In BackspaceCode8 the third backspace finds the line empty and
// does nothing, so "C" is left and the prompt is not eaten. In DeleteUnderCursor three steps left
// from the end of "ACXME" put the cursor on the X, which Delete takes out.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(EditCase{"Plain", typed("ACME\n"), "ACME"},
                      EditCase{"Empty", typed("\n"), ""},
                      EditCase{"Backspace", typed("ACMX") + std::vector<int>{kKeyRubout} + typed("E\n"), "ACME"},
                      EditCase{"BackspaceCode8", typed("AB") + std::vector<int>{kKeyBackspace, kKeyBackspace, kKeyBackspace} + typed("C\n"), "C"},
                      EditCase{"InsertAfterLeft", typed("ACE") + std::vector<int>{kKeyLeft} + typed("M\n"), "ACME"},
                      EditCase{"DeleteUnderCursor", typed("ACXME") + std::vector<int>{kKeyLeft, kKeyLeft, kKeyLeft, kKeyDelete} + typed("\n"), "ACME"},
                      EditCase{"HomeThenEnd", typed("CME") + std::vector<int>{kKeyHome} + typed("A") + std::vector<int>{kKeyEnd} + typed("!\n"), "ACME!"},
                      EditCase{"RightStopsAtTheEnd", typed("AB") + std::vector<int>{kKeyRight, kKeyRight} + typed("C\n"), "ABC"},
                      EditCase{"CtrlUClears", typed("WRONG") + std::vector<int>{21} + typed("OK\n"), "OK"},
                      EditCase{"ArrowsUpDownAndFunctionKeysTypeNothing", std::vector<int>{platform::kKeyUp, platform::kKeyF5, platform::kKeyOther} + typed("A\n"), "A"},
                      EditCase{"Utf8", typed("Jõgeva\n"), "Jõgeva"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, ALineLongerThanTheRowWrapsAndStaysEditableAtTheBottom) {
  ScriptedConsole console;
  console.terminal.moveCursor(24, 0);
  console.terminal.write(std::string(70, '.'));
  // The 70 dots leave 10 cells on the bottom row, so 10 of the 30 x's go there and 20 on the next.
  // Home with Delete and End with the rubout leave 28, and "yz" makes 30 again: 10 on row 22, 20
  // on row 23.
  const std::string typedText(30, 'x');
  console.keys.add(typed(typedText));
  console.keys.add({kKeyHome, kKeyDelete, kKeyEnd, kKeyRubout});
  console.keys.add(typed("yz\n"));
  EXPECT_EQ(console.terminal.readLine(), std::string(28, 'x') + "yz");
  // the screen scrolled once while typing and once for Enter
  EXPECT_EQ(console.row(22), std::string(70, '.') + std::string(10, 'x'));
  EXPECT_EQ(console.row(23), std::string(18, 'x') + "yz");
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

TEST(Terminal, OutputIsSentOnceBeforeEachWaitForInput) {
  ScriptedConsole console(typed("k"));
  for (int i = 0; i < 500; ++i) console.terminal.write("row of text\n");
  // Nothing goes out while the program only writes, even after far more rows than the screen
  // holds; the wait for a key then sends it in one piece.
  EXPECT_EQ(console.device.sends, 0);
  console.terminal.readKey();
  EXPECT_EQ(console.device.sends, 1);
  expectDeviceShowsTheGrid(console);
}

TEST(Terminal, ClearAndCursorMovesAreSentToTheDevice) {
  ScriptedConsole console;
  console.terminal.write("old text");
  console.terminal.clear();
  console.terminal.moveCursor(10, 26);
  console.terminal.write("Please wait");
  console.terminal.flush();
  EXPECT_EQ(console.row(0), "");
  EXPECT_EQ(console.row(10), std::string(26, ' ') + "Please wait");
  expectDeviceShowsTheGrid(console);
}

TEST(Terminal, AScriptLineIsReadWholeAndEchoed) {
  ScriptedConsole console(typed("5000\n"), /*interactive=*/false);
  console.terminal.write("Depth :");
  EXPECT_EQ(console.terminal.readLine(), "5000");
  EXPECT_EQ(console.row(0), "Depth :5000");
  EXPECT_EQ(console.terminal.row(), 1);
}

TEST(Terminal, RunningOutOfKeysEndsTheScript) {
  ScriptedConsole console(typed("AB"));
  // The keys run out before Enter, so the read throws; it does not return the "AB" typed so far.
  EXPECT_THROW(console.terminal.readLine(), InputEnded);
}

TEST(Terminal, RedrawSendsTheWholeGridAgain) {
  ScriptedConsole console;
  console.terminal.write("first\nsecond");
  console.terminal.flush();
  // The emulator starts blank, so with the earlier bytes gone the redraw alone must bring back the
  // text and the cursor.
  console.device.bytes.clear();
  console.terminal.redraw();
  expectDeviceShowsTheGrid(console);
}

}  // namespace
