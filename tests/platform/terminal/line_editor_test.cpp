/*
 * Presses keys into a LineEditor one at a time and checks the text, the cursor and what each press
 * says must be shown again. The table of key sequences runs through one parameterised test that
 * looks at the final line and cursor. The later tests read the Change that a press returns and the
 * screen offsets. The constructor's number is the offset of the line's first cell, and offsets
 * count on from it across rows of 80.
 */
#include "platform/terminal/line_editor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal/keys.h"
#include "platform/base/utf8.h"

namespace {

using namespace platform;
using Kind = LineEditor::Change::Kind;

// Ctrl with a letter sends that letter's place in the alphabet, and U is the 21st.
constexpr int kCtrlU = 21;

// Gives one key per code point, so a combining mark is a key press of its own.
std::vector<int> typedKeys(std::u32string_view text) { return {text.begin(), text.end()}; }

// Takes the left side by value, so the keys are appended to a copy and calls can be chained in the
// table below.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int> times(int count, int key) { return std::vector<int>(static_cast<size_t>(count), key); }

struct EditCase {
  const char* name;
  std::vector<int> keys;
  std::string line;
  size_t cursor;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditedLine : public testing::TestWithParam<EditCase> {};

TEST_P(EditedLine, IsWhatTheKeysMakeOfIt) {
  LineEditor editor(0);
  for (int key : GetParam().keys) editor.press(key);
  EXPECT_EQ(editor.line(), GetParam().line);
  EXPECT_EQ(editor.cursor(), GetParam().cursor);
}

// Movement and deletion go by a character with its marks, though the cursor counts each code
// point. In LeftStepsOverTheMarks the cursor starts at 4, goes to 3 before the b, then to 1 before
// the e, and typing x leaves it at 2. The last argument turns each name into part of the test's
// name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    KeySequences, EditedLine,
    testing::Values(
        EditCase{"Typed", typedKeys(U"abc"), "abc", 3},
        EditCase{"BackspaceTakesTheLastCharacter", typedKeys(U"abc") + std::vector<int>{kKeyBackspace}, "ab", 2},
        EditCase{"RuboutIsBackspace", typedKeys(U"abc") + std::vector<int>{kKeyRubout}, "ab", 2},
        EditCase{"BackspaceAtTheStartDoesNothing", typedKeys(U"ab") + std::vector<int>{kKeyHome, kKeyBackspace}, "ab", 0},
        EditCase{"DeleteTakesTheCharacterAtTheCursor", typedKeys(U"abc") + std::vector<int>{kKeyHome, kKeyDelete}, "bc", 0},
        EditCase{"DeleteAtTheEndDoesNothing", typedKeys(U"abc") + std::vector<int>{kKeyDelete}, "abc", 3},
        EditCase{"LeftThenTypeInserts", typedKeys(U"ac") + std::vector<int>{kKeyLeft, 'b'}, "abc", 2},
        EditCase{"LeftStopsAtTheStart", typedKeys(U"ab") + times(5, kKeyLeft) + std::vector<int>{'x'}, "xab", 1},
        EditCase{"RightStopsAtTheEnd", typedKeys(U"ab") + std::vector<int>{kKeyHome} + times(5, kKeyRight) + std::vector<int>{'x'},
                 "abx", 3},
        EditCase{"HomeThenEnd", typedKeys(U"ab") + std::vector<int>{kKeyHome, 'x', kKeyEnd, 'y'}, "xaby", 4},
        EditCase{"CtrlUTakesTheWholeLine", typedKeys(U"abc") + std::vector<int>{kKeyLeft, kCtrlU, 'z'}, "z", 1},
        EditCase{"OtherKeysDoNothing",
                 typedKeys(U"ab") + std::vector<int>{kKeyUp, kKeyF1, kKeyOther, kKeyEscape, kKeyTab, 0, 0xD800, 0x85}, "ab", 2},
        EditCase{"WideCharactersAreOneCharacterEach",
                 typedKeys(U"日本語abc") + times(4, kKeyLeft) + std::vector<int>{kKeyBackspace}, "日語abc", 1},
        EditCase{"DeleteOfAWideCharacter", typedKeys(U"日本語") + std::vector<int>{kKeyHome, kKeyRight, kKeyDelete}, "日語", 1},
        EditCase{"BackspaceTakesACharacterWithItsMarks", typedKeys(U"ae\u0301\u0302") + std::vector<int>{kKeyBackspace}, "a", 1},
        EditCase{"LeftStepsOverTheMarks", typedKeys(U"ae\u0301b") + times(2, kKeyLeft) + std::vector<int>{'x'},
                 "axe\u0301b", 2},
        EditCase{"RightStepsOverTheMarks",
                 typedKeys(U"e\u0301b") + std::vector<int>{kKeyHome, kKeyRight, 'x'}, "e\u0301xb", 3},
        EditCase{"DeleteTakesTheMarksWithTheirCharacter",
                 typedKeys(U"e\u0301\u0302b") + std::vector<int>{kKeyHome, kKeyDelete}, "b", 0},
        EditCase{"EnterEndsWithoutBeingStored", typedKeys(U"ab") + std::vector<int>{kKeyEnter}, "ab", 2}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(LineEditor, EnterAndLineFeedEndTheLine) {
  LineEditor editor(0);
  EXPECT_EQ(editor.press(kKeyEnter).kind, Kind::kEnded);
  // The same editor is pressed again after its line ended, and it still answers.
  EXPECT_EQ(editor.press('\n').kind, Kind::kEnded);
}

TEST(LineEditor, SaysWhatToShowAgain) {
  LineEditor editor(10);
  EXPECT_EQ(editor.press(U'日').kind, Kind::kAppended);
  EXPECT_EQ(editor.press('a').kind, Kind::kAppended);
  // 日 takes cells 10 and 11 and a takes 12, so the end is 13.
  EXPECT_EQ(editor.endOffset(), 13);
  EXPECT_EQ(editor.press(kKeyLeft).kind, Kind::kMoved);
  EXPECT_EQ(editor.cursorOffset(), 12);
  EXPECT_EQ(editor.press(kKeyRight).kind, Kind::kMoved);
  // The cursor is already at the end, so there is no move to show.
  EXPECT_EQ(editor.press(kKeyRight).kind, Kind::kNothing);

  // A character put in shows the line again from itself; nothing to blank.
  editor.press(kKeyHome);
  LineEditor::Change change = editor.press('x');
  EXPECT_EQ(change.kind, Kind::kRedrawn);
  // A character index, unlike the blank range and cursorOffset, which are screen offsets starting
  // at 10.
  EXPECT_EQ(change.from, 0u);
  // The range to blank excludes its end, so a start at or past the end means it is empty; the
  // exact values are left open.
  EXPECT_GE(change.blankFrom, change.blankTo);

  // A wide character taken away leaves two cells to blank after the end.
  editor.press(kKeyEnd);
  editor.press(kKeyLeft);
  change = editor.press(kKeyBackspace);
  EXPECT_EQ(editor.line(), "xa");
  EXPECT_EQ(change.kind, Kind::kRedrawn);
  EXPECT_EQ(change.from, 1u);
  // The line "x日a" ended at 14 and "xa" ends at 12, so cells 12 and 13 hold leftovers.
  EXPECT_EQ(change.blankFrom, 12);
  EXPECT_EQ(change.blankTo, 14);
  EXPECT_EQ(editor.cursorOffset(), 11);

  // The cursor stands between x and a, yet the whole line goes, so both of its cells, 10 and 11,
  // are blanked.
  change = editor.press(kCtrlU);
  EXPECT_EQ(change.kind, Kind::kRedrawn);
  EXPECT_EQ(change.from, 0u);
  EXPECT_EQ(change.blankFrom, 10);
  EXPECT_EQ(change.blankTo, 12);
  EXPECT_EQ(editor.press(kCtrlU).kind, Kind::kNothing);
}

TEST(LineEditor, AMarkPutInShowsItsCharacterAgain) {
  LineEditor editor(0);
  for (int key : typedKeys(U"eb")) editor.press(key);
  editor.press(kKeyLeft);
  // The mark goes in at index 1 but shares the cell of the e at index 0, so drawing from 1 would
  // miss it.
  const LineEditor::Change change = editor.press(0x0301);
  EXPECT_EQ(change.kind, Kind::kRedrawn);
  EXPECT_EQ(change.from, 0u) << "from the e the mark joins";
}

TEST(LineEditor, AWideCharacterNeverStartsInTheLastColumn) {
  LineEditor editor(78);
  editor.press('a');  // column 78
  editor.press(U'日');  // does not fit in column 79: the next row
  // offsetAfter(1) is where the a ends, and offsetOf(1) is where 日 begins. They differ here
  // because column 79 is skipped.
  EXPECT_EQ(editor.offsetAfter(1), 79);
  EXPECT_EQ(editor.offsetOf(1), 80);
  EXPECT_EQ(editor.endOffset(), 82);
  editor.press(kKeyLeft);
  EXPECT_EQ(editor.cursorOffset(), 80);
  editor.press(kKeyEnd);
  editor.press(U'本');
  // 日 fills 80 and 81, so 本 follows directly at 82 and ends at 84.
  EXPECT_EQ(editor.endOffset(), 84);
  EXPECT_EQ(editor.offsetOf(2), 82);
}

TEST(LineEditor, MarksTakeNoCell) {
  LineEditor editor(0);
  for (int key : typedKeys(U"e\u0301\u0302x")) editor.press(key);
  EXPECT_EQ(editor.endOffset(), 2);
  // Index 3 is the x, after the e and its two marks, which together take just cell 0.
  EXPECT_EQ(editor.offsetOf(3), 1);
}

}  // namespace
