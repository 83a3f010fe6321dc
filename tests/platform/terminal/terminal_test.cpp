#include "platform/terminal/terminal.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a VT terminal with line wrap off and the 25-row scroll region shows
// for the bytes sent: enough of one to check that the device is kept in step
// with the grid. Like xterm, it puts a wide character in two cells, blanks
// what is left of one written half over, and joins a combining mark to the
// character written before it.
class VtScreen {
 public:
  explicit VtScreen(std::string_view bytes) {
    for (auto& line : cells_) line = std::u32string(80, U' ');
    for (auto& line : marks_) line = std::u32string(80, U'\0');
    const std::u32string text = platform::decodeUtf8(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
        std::string parameters;
        i += 2;
        while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) parameters += static_cast<char>(text[i++]);
        control(parameters, i < text.size() ? static_cast<char>(text[i]) : ' ');
        last_ = -1;
      } else if (c == U'\r') {
        column_ = 0;
      } else if (c == U'\n') {
        if (row_ == 24) {
          cells_.erase(cells_.begin());
          cells_.push_back(std::u32string(80, U' '));
          marks_.erase(marks_.begin());
          marks_.push_back(std::u32string(80, U'\0'));
          --lastRow_;
        } else {
          ++row_;
        }
      } else if (c >= 32 && platform::characterWidth(c) == 0) {
        if (last_ >= 0 && lastRow_ >= 0) marks_[lastRow_][last_] = c;
      } else if (c >= 32) {
        const int width = platform::characterWidth(c);
        if (column_ + width > 80) continue;  // no room with line wrap off
        std::u32string& line = cells_[row_];
        if (line[column_] == kHalf && column_ > 0) line[column_ - 1] = U' ';
        if (column_ + width < 80 && line[column_ + width] == kHalf) line[column_ + width] = U' ';
        line[column_] = c;
        marks_[row_][column_] = U'\0';
        if (width == 2) line[column_ + 1] = kHalf;
        last_ = column_;
        lastRow_ = row_;
        column_ = std::min(column_ + width, 79);
      }
    }
  }
  std::string row(int r) const {
    std::u32string line;
    for (int c = 0; c < 80; ++c) {
      if (cells_[r][c] == kHalf) continue;
      line += cells_[r][c];
      if (marks_[r][c] != U'\0') line += marks_[r][c];
    }
    while (!line.empty() && line.back() == U' ') line.pop_back();
    return platform::encodeUtf8(line);
  }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

 private:
  static constexpr char32_t kHalf = U'\uE000';
  void control(const std::string& parameters, char final) {
    if (final == 'H') {
      int r = 1, c = 1;
      std::sscanf(parameters.c_str(), "%d;%d", &r, &c);
      row_ = r - 1;
      column_ = c - 1;
    } else if (final == 'J') {
      for (auto& line : cells_) line = std::u32string(80, U' ');
      for (auto& line : marks_) line = std::u32string(80, U'\0');
    }
  }
  std::vector<std::u32string> cells_ = std::vector<std::u32string>(25);
  std::vector<std::u32string> marks_ = std::vector<std::u32string>(25);
  int row_ = 0;
  int column_ = 0;
  int last_ = -1;  // the last character written, which a mark joins
  int lastRow_ = -1;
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

void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, GivesTheEditedLineAndShowsIt) {
  const EditCase& edit = GetParam();
  ScriptedConsole console(edit.keys);
  console.terminal.write("Name :");
  EXPECT_EQ(console.terminal.readLine({"line"}), edit.line);
  EXPECT_EQ(console.row(0), std::string("Name :") + edit.line);
  EXPECT_EQ(console.terminal.row(), 1);
  EXPECT_EQ(console.terminal.column(), 0);
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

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
                      EditCase{"Utf8", typed("Jõgeva\n"), "Jõgeva"},
                      EditCase{"WideCharacters", typed("日本語abc\n"), "日本語abc"},
                      EditCase{"BackspaceAfterLeftOverWideCharacters", typed("日本語abc") + std::vector<int>(4, kKeyLeft) + std::vector<int>{kKeyRubout} + typed("\n"), "日語abc"},
                      EditCase{"DeleteAWideCharacter", typed("日本語") + std::vector<int>{kKeyHome, kKeyDelete} + typed("\n"), "本語"},
                      EditCase{"InsertBetweenWideCharacters", typed("日語") + std::vector<int>{kKeyLeft} + typed("x\n"), "日x語"},
                      EditCase{"CtrlUClearsWideCharacters", typed("日本語") + std::vector<int>{21} + typed("ab\n"), "ab"},
                      EditCase{"BackspaceErasesACharacterAndItsMark", typed("Pe\u0301") + std::vector<int>{kKeyRubout} + typed("\n"), "P"},
                      EditCase{"LeftStepsOverAMark", typed("e\u0301z") + std::vector<int>{kKeyLeft, kKeyLeft} + typed("P\n"), "Pe\u0301z"},
                      EditCase{"NulTypesNothing", std::vector<int>{0} + typed("a\n"), "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, ALineLongerThanTheRowWrapsAndStaysEditableAtTheBottom) {
  ScriptedConsole console;
  console.terminal.moveCursor(24, 0);
  console.terminal.write(std::string(70, '.'));
  const std::string typedText(30, 'x');
  console.keys.add(typed(typedText));
  console.keys.add({kKeyHome, kKeyDelete, kKeyEnd, kKeyRubout});
  console.keys.add(typed("yz\n"));
  EXPECT_EQ(console.terminal.readLine({"line"}), std::string(28, 'x') + "yz");
  // the screen scrolled once while typing and once for Enter
  EXPECT_EQ(console.row(22), std::string(70, '.') + std::string(10, 'x'));
  EXPECT_EQ(console.row(23), std::string(18, 'x') + "yz");
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

TEST(Terminal, OutputIsSentOnceBeforeEachWaitForInput) {
  ScriptedConsole console(typed("k"));
  // 3,250 bytes, less than a piece that goes out without a wait.
  for (int i = 0; i < 250; ++i) console.terminal.write("row of text\n");
  EXPECT_EQ(console.device.sends, 0);
  console.terminal.readKey({"key"});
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
  EXPECT_EQ(console.terminal.readLine({"line"}), "5000");
  EXPECT_EQ(console.row(0), "Depth :5000");
  EXPECT_EQ(console.terminal.row(), 1);
}

TEST(Terminal, RunningOutOfKeysEndsTheScript) {
  ScriptedConsole console(typed("AB"));
  EXPECT_THROW(console.terminal.readLine({"line"}), InputEnded);
}

TEST(Terminal, RedrawSendsTheWholeGridAgain) {
  ScriptedConsole console;
  console.terminal.write("first\nsecond");
  console.terminal.flush();
  console.device.bytes.clear();
  console.terminal.redraw();
  expectDeviceShowsTheGrid(console);
}

// Keys typed after the prompt "Name :", and what the row and the cursor then
// show before Enter.
struct WideEditCase {
  const char* name;
  std::vector<int> keys;
  const char* shown;
  int cursorColumn;
};

void PrintTo(const WideEditCase& edit, std::ostream* out) { *out << edit.name; }

class WideCharacterEditing : public ::testing::TestWithParam<WideEditCase> {};

TEST_P(WideCharacterEditing, ShowsTheTextAndPutsTheCursorOnTheRightCell) {
  const WideEditCase& edit = GetParam();
  ScriptedConsole console(edit.keys);
  console.terminal.write("Name :");
  EXPECT_THROW(console.terminal.readLine({"line"}), InputEnded);
  EXPECT_EQ(console.row(0), std::string("Name :") + edit.shown);
  EXPECT_EQ(console.terminal.column(), edit.cursorColumn);
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WideCharacterEditing,
    ::testing::Values(
        WideEditCase{"TheIssuesCase", typed("日本語abc") + std::vector<int>(4, kKeyLeft) + std::vector<int>{kKeyRubout}, "日語abc", 8},
        WideEditCase{"LeftOntoAWideCharacter", typed("日本") + std::vector<int>{kKeyLeft}, "日本", 8},
        WideEditCase{"RightOverAWideCharacter", typed("日本") + std::vector<int>{kKeyHome, kKeyRight}, "日本", 8},
        WideEditCase{"EndAfterWideCharacters", typed("日本a") + std::vector<int>{kKeyHome, kKeyEnd}, "日本a", 11},
        WideEditCase{"DeleteShiftsTheRestBackTwoCells", typed("日本語abc") + std::vector<int>{kKeyHome, kKeyDelete}, "本語abc", 6},
        WideEditCase{"InsertAWideCharacter", typed("ab") + std::vector<int>{kKeyLeft} + typed("日"), "a日b", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, AWideCharacterTypedAtTheLastColumnStartsTheNextRowWhole) {
  ScriptedConsole console(typed("a日b"));
  console.terminal.write(std::string(77, '.'));
  console.keys.add({kKeyHome});
  console.keys.add(typed("x"));  // pushes 日 from columns 78-79 to the next row
  console.keys.add({kKeyHome, kKeyDelete, kKeyDelete, kKeyDelete});
  EXPECT_THROW(console.terminal.readLine({"line"}), InputEnded);
  EXPECT_EQ(console.row(0), std::string(77, '.') + "b");
  EXPECT_EQ(console.row(1), "");
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);

  ScriptedConsole pushed(typed("a日b"));
  pushed.terminal.write(std::string(77, '.'));
  pushed.keys.add({kKeyHome});
  pushed.keys.add(typed("x"));
  EXPECT_THROW(pushed.terminal.readLine({"line"}), InputEnded);
  EXPECT_EQ(pushed.row(0), std::string(77, '.') + "xa") << "column 79 is left blank";
  EXPECT_EQ(pushed.row(1), "日b");
  EXPECT_EQ(pushed.terminal.row(), 0);
  EXPECT_EQ(pushed.terminal.column(), 78);
  pushed.terminal.flush();
  expectDeviceShowsTheGrid(pushed);
}

TEST(Terminal, ACombiningMarkIsShownWithItsCharacter) {
  ScriptedConsole console(typed("Pe\u0301rez\n"));
  console.terminal.write("Operator :");
  EXPECT_EQ(console.terminal.readLine({"line"}), "Pe\u0301rez");
  EXPECT_EQ(console.row(0), "Operator :Pe\u0301rez");
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

TEST(Terminal, AWideCharacterWrittenAtTheLastColumnGoesToTheNextRowOnTheDeviceToo) {
  ScriptedConsole console;
  console.terminal.moveCursor(3, 79);
  console.terminal.write("日本\u0301");
  console.terminal.flush();
  EXPECT_EQ(console.row(4), "日本\u0301");
  expectDeviceShowsTheGrid(console);
}


// Pieces of text, each one whole character or a malformed byte: plain ASCII
// most of all, and every other kind the screen treats its own way.
std::vector<std::string> randomPieces(std::mt19937& random, int count) {
  static const std::vector<std::string> kOthers = {"\n", "\r", "\x1b", "\x07", "\x7f", "é", "日", "\u0301",
                                                   "\xC3(", "\xFF", "😀"};
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::uniform_int_distribution<size_t> other(0, kOthers.size() - 1);
  std::vector<std::string> pieces;
  for (int k = 0; k < count; ++k) {
    pieces.push_back(kind(random) < 8 ? std::string(1, static_cast<char>(printable(random))) : kOthers[other(random)]);
  }
  return pieces;
}

void expectSameScreens(const ScriptedConsole& expected, const ScriptedConsole& actual) {
  EXPECT_EQ(actual.device.bytes, expected.device.bytes);
  EXPECT_EQ(actual.screen(), expected.screen());
  EXPECT_EQ(actual.terminal.row(), expected.terminal.row());
  EXPECT_EQ(actual.terminal.column(), expected.terminal.column());
}

TEST(Terminal, ATextWrittenAtOnceLeavesWhatItsCharactersWrittenOneByOneLeave) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const std::vector<std::string> pieces = randomPieces(random, 600);
    ScriptedConsole whole;
    ScriptedConsole oneByOne;
    std::string text;
    for (const std::string& piece : pieces) {
      text += piece;
      oneByOne.terminal.write(piece);
    }
    whole.terminal.write(text);
    whole.terminal.flush();
    oneByOne.terminal.flush();
    SCOPED_TRACE("round " + std::to_string(round));
    expectSameScreens(oneByOne, whole);
    expectDeviceShowsTheGrid(whole);
  }
}

// Lines written as lines (a table that scrolls) leave the screen, the cursor,
// the scroll count and the device's bytes just as the same text written with
// its line ends does, whatever comes between them: other text, wide
// characters, cursor moves, a cleared screen, lines that wrap.
TEST(Terminal, LinesWrittenAsLinesLeaveWhatTheirTextWithLineEndsLeaves) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> step(0, 19);
  std::uniform_int_distribution<int> length(0, 90);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::uniform_int_distribution<int> place(0, 30);
  for (int round = 0; round < 30; ++round) {
    ScriptedConsole asLines;
    ScriptedConsole asText;
    for (int k = 0; k < 400; ++k) {
      const int chosen = step(random);
      if (chosen < 15) {
        // A burst of lines, some of them more than a screenful.
        for (int lines = place(random) * 2; lines >= 0; --lines) {
          std::string line;
          for (int n = length(random); n > 0; --n) line += static_cast<char>(printable(random));
          asLines.terminal.writeAsciiLine(line);
          asText.terminal.write(line + "\n");
        }
      } else if (chosen < 17) {
        const std::string other = chosen == 15 ? "\u65e5x" : "ab\u0301";
        asLines.terminal.write(other);
        asText.terminal.write(other);
      } else if (chosen < 19) {
        const int row = place(random) % 25, column = place(random) * 2;
        asLines.terminal.moveCursor(row, column);
        asText.terminal.moveCursor(row, column);
      } else {
        asLines.terminal.clear();
        asText.terminal.clear();
      }
      if (k % 97 == 0) {
        asLines.terminal.flush();
        asText.terminal.flush();
      }
    }
    asLines.terminal.flush();
    asText.terminal.flush();
    SCOPED_TRACE("round " + std::to_string(round));
    expectSameScreens(asText, asLines);
    EXPECT_EQ(asLines.terminal.screen().scrolls(), asText.terminal.screen().scrolls());
    expectDeviceShowsTheGrid(asLines);
  }
}

// A prompt written in pieces and the line a script answers it with (a long
// history piped in), whose row is held until the screen is looked at, leave
// the screen, the cursor and the device's bytes just as their text written
// does: looked at while the row is still open, after rows that wrap or hold
// other characters, cursor moves and cleared screens.
TEST(Terminal, PromptsAndTheLinesAScriptAnswersLeaveWhatTheirTextLeaves) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> step(0, 19);
  std::uniform_int_distribution<int> length(0, 90);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::uniform_int_distribution<int> place(0, 30);
  auto printableText = [&](int count) {
    std::string text;
    for (; count > 0; --count) text += static_cast<char>(printable(random));
    return text;
  };
  for (int round = 0; round < 30; ++round) {
    ScriptedConsole held({}, false);
    ScriptedConsole asText({}, false);
    for (int k = 0; k < 400; ++k) {
      const int chosen = step(random);
      if (chosen < 12) {
        // Mostly short answers, as a month's figure; some that reach the
        // row's end, and some with a character that is not ASCII.
        const std::string prompt = printableText(place(random)), mark = printableText(place(random) % 3);
        std::string answer = printableText(length(random) % (chosen < 9 ? 12 : 91));
        if (chosen == 11) answer += "\u00e9";
        held.terminal.writeAscii(prompt);
        held.terminal.writeAscii(mark);
        held.keys.add(typed(answer + "\n"));
        EXPECT_EQ(held.terminal.readLine({"month"}), answer);
        asText.terminal.write(prompt + mark + answer + "\n");
      } else if (chosen < 14) {
        const std::string line = printableText(length(random));
        held.terminal.writeAsciiLine(line);
        asText.terminal.write(line + "\n");
      } else if (chosen == 14) {
        const std::string prompt = printableText(place(random));
        held.terminal.writeAscii(prompt);
        asText.terminal.write(prompt);
        // Looked at with the prompt's row still open.
        EXPECT_EQ(held.terminal.column(), asText.terminal.column());
        EXPECT_EQ(held.screen(), asText.screen());
      } else if (chosen < 17) {
        const std::string other = chosen == 15 ? "\u65e5x" : "ab\u0301";
        held.terminal.write(other);
        asText.terminal.write(other);
      } else if (chosen < 19) {
        const int row = place(random) % 25, column = place(random) * 2;
        held.terminal.moveCursor(row, column);
        asText.terminal.moveCursor(row, column);
      } else {
        held.terminal.clear();
        asText.terminal.clear();
      }
    }
    held.terminal.flush();
    asText.terminal.flush();
    SCOPED_TRACE("round " + std::to_string(round));
    expectSameScreens(asText, held);
    EXPECT_EQ(held.terminal.screen().scrolls(), asText.terminal.screen().scrolls());
    expectDeviceShowsTheGrid(held);
  }
}

// Many lines at once: only a screenful of them can still be seen, and the
// grid shows it as the lines one by one would.
TEST(Terminal, AThousandLinesLeaveTheLastScreenfulAndTheirScrolls) {
  ScriptedConsole console;
  console.terminal.moveCursor(3, 0);
  for (int k = 1; k <= 1000; ++k) console.terminal.writeAsciiLine("line " + std::to_string(k));
  EXPECT_EQ(console.row(0), "line 977");
  EXPECT_EQ(console.row(23), "line 1000");
  EXPECT_EQ(console.row(24), "");
  EXPECT_EQ(console.terminal.row(), 24);
  EXPECT_EQ(console.terminal.screen().scrolls(), 1000 + 3 - 24);
  console.terminal.flush();
  expectDeviceShowsTheGrid(console);
}

// Plain ASCII goes to the device as it is, with "\r\n" for a line end and
// after every full row.
TEST(Terminal, PlainTextIsSentAsItIsWithALineEndAfterEveryFullRow) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> length(0, 200);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  std::string text;
  std::string expected;
  int column = 0;
  for (int line = 0; line < 200; ++line) {
    for (int k = length(random); k > 0; --k) {
      const char c = static_cast<char>(printable(random));
      text += c;
      expected += c;
      if (++column == 80) {
        expected += "\r\n";
        column = 0;
      }
    }
    text += '\n';
    expected += "\r\n";
    column = 0;
  }
  ScriptedConsole console;
  console.terminal.write(text);
  console.terminal.flush();
  EXPECT_EQ(console.device.bytes, expected);
  expectDeviceShowsTheGrid(console);
}

// A long screen goes out as it is written, a few kilobytes at a time (4 KiB
// and the row that passed them), never held whole.
TEST(Terminal, ALongScreenIsSentInPiecesAsItIsWritten) {
  ScriptedConsole console;
  const std::string row = std::string(60, 'x') + "\n";
  for (int k = 0; k < 10000; ++k) console.terminal.write(row);
  EXPECT_GT(console.device.sends, 50);  // 620,000 bytes
  size_t previous = 0;
  for (size_t end : console.device.sendEnds) {
    EXPECT_LE(end - previous, 4u * 1024 + row.size() + 1) << "a piece of " << end - previous << " bytes";
    previous = end;
  }
}

// Keys of a script whose bytes are already there, as a file's or a pipe's
// written ahead are, but for the last key, which is still to come.
class KeysAlreadyThere : public testing_support::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  bool inputWaiting() override { return remaining() > 1; }
};

// Answers given by the hook at the waits named "month", as a well file's are.
class MonthAnswers : public platform::AnswerHook {
 public:
  explicit MonthAnswers(int months) : left_(months) {}
  std::optional<int> keyInstead(platform::Terminal&, const platform::Wait&) override { return std::nullopt; }
  std::optional<std::string> lineInstead(platform::Terminal&, const platform::Wait& wait) override {
    if (wait.name != "month" || left_ == 0) return std::nullopt;
    return std::to_string(1000 + left_--);
  }
  void keyTaken(const platform::Wait&, int) override {}
  void lineTaken(const platform::Wait&, const std::string&) override {}
  void refused(const platform::Wait&) override {}
  void sessionEnded() override {}
  bool answersWaiting() const override { return left_ > 0; }

 private:
  int left_;
};

// Output goes out before every wait that waits; while the answer is
// already there (the hook's, or the input's) only as much as fills a piece,
// the same bytes in fewer writes. The last screen is out before the wait
// for input that is not there.
TEST(Terminal, OutputGoesOutAtWaitsThatWaitAndInPiecesWhileTheAnswersAreThere) {
  constexpr int kMonths = 400;
  std::string answers;
  for (int k = kMonths; k > 0; --k) answers += std::to_string(1000 + k) + "\n";
  struct Case {
    const char* what;
    bool interactive;
    bool alreadyThere;  // the input holds the answers
    bool fromHook;
    bool fewSends;
    bool plain = false;  // the plain lines, standard output not a terminal
  };
  const Case cases[] = {
      {"typed at a keyboard", true, false, false, false},
      {"a script read as it comes", false, false, false, false},
      {"a script whose answers are there", false, true, false, true},
      {"a well file's answers", false, false, true, true},
      {"a script read as it comes, in plain lines", false, false, false, false, true},
      {"a script whose answers are there, in plain lines", false, true, false, true, true},
      {"a well file's answers, in plain lines", false, false, true, true, true},
  };
  std::string expected, expectedPlain;
  for (const Case& c : cases) {
    std::unique_ptr<testing_support::ScriptedKeys> keys;
    const std::vector<int> typedKeys = typed(c.fromHook ? std::string("k") : answers + "k");
    if (c.alreadyThere) {
      keys = std::make_unique<KeysAlreadyThere>(typedKeys, c.interactive);
    } else {
      keys = std::make_unique<testing_support::ScriptedKeys>(typedKeys, c.interactive);
    }
    std::unique_ptr<testing_support::CapturedDevice> shown =
        c.plain ? std::make_unique<testing_support::PlainLines>() : std::make_unique<testing_support::CapturedDevice>();
    testing_support::CapturedDevice& device = *shown;
    platform::Terminal terminal(*keys, device);
    MonthAnswers hook(kMonths);
    if (c.fromHook) terminal.setAnswerHook(&hook);
    for (int k = 1; k <= kMonths; ++k) {
      terminal.write("Month " + std::to_string(k) + " oil production :");
      terminal.readLine({"month"});
    }
    terminal.write("Selection :");
    const int sendsBefore = device.sends;
    terminal.readKey({"menu"});
    EXPECT_TRUE(device.sentEndingWith("Selection :")) << c.what << ": the screen is out before the wait";
    EXPECT_EQ(device.sends, sendsBefore + 1) << c.what;
    if (c.fewSends) {
      EXPECT_LT(device.sends, kMonths / 10) << c.what;
    } else {
      EXPECT_GE(device.sends, kMonths) << c.what << ": every echo is out before the next wait";
    }
    size_t previous = 0;
    for (size_t end : device.sendEnds) {
      EXPECT_LE(end - previous, 4u * 1024 + 80) << c.what << ": a piece of " << end - previous << " bytes";
      previous = end;
    }
    if (c.interactive) continue;  // typed lines are echoed key by key
    std::string& same = c.plain ? expectedPlain : expected;
    if (same.empty()) same = device.bytes;
    EXPECT_EQ(device.bytes, same) << c.what << ": the same bytes";
  }
}

}  // namespace
