/*
 * Runs three tables of cases through characterWidth, displayWidth and wrapWords, which measure
 * text in terminal columns. Combining marks and control codes take no column, wide East Asian
 * characters and emoji take two, and the other characters tried take one. Wrapping counts in the
 * same columns, so its line widths follow from the first two tables.
 */
#include "platform/base/display_width.h"

#include <gtest/gtest.h>

namespace {

using platform::characterWidth;
using platform::displayWidth;
using platform::wrapWords;

TEST(CharacterWidth, FollowsWcwidth) {
  struct Case {
    char32_t character;
    int width;
    const char* what;
  } cases[] = {
      {U'a', 1, "ASCII"},
      {U'é', 1, "Latin-1 letter"},
      {U'º', 1, "ordinal indicator"},
      {U'\u0301', 0, "combining acute accent"},
      {U'\u200B', 0, "zero width space"},
      {U'\uFE0F', 0, "variation selector"},
      {U'\u1160', 0, "medial Hangul jamo"},
      {U'日', 2, "CJK ideograph"},
      {U'가', 2, "Hangul syllable"},
      {U'あ', 2, "hiragana"},
      {U'Ａ', 2, "fullwidth letter"},
      {U'ｱ', 1, "halfwidth katakana"},
      {U'😀', 2, "emoji"},
      {U'\U00020000', 2, "CJK extension B"},
      {U'\u2500', 1, "box drawing"},
      {U'\uFFFD', 1, "replacement character"},
      {U'\t', 0, "control"},
      {U'\x7f', 0, "delete"},
      {U'\u0085', 0, "C1 control"},
  };
  for (const Case& c : cases) EXPECT_EQ(characterWidth(c.character), c.width) << c.what;
}

// The accent in "Pérez" spelt with a combining mark makes seven bytes and six characters, but five
// columns. Literals are split after some escapes because a following b or E would be read as
// another hex digit.
TEST(DisplayWidth, CountsColumnsNotBytesOrCharacters) {
  struct Case {
    std::string_view text;
    int width;
  } cases[] = {
      {"", 0},
      {"Smith #1", 8},
      {"Pérez Hermanos", 14},
      {"Nº 3", 4},
      {"日本語abc", 9},
      {"Pe\xCC\x81rez", 5},          // e and a combining accent
      {"a\xFF" "b\xC3(", 5},         // each stray byte shows as one character
      {"\x1b" "E\f", 1},             // control codes take no column
  };
  for (const Case& c : cases) EXPECT_EQ(displayWidth(c.text), c.width) << c.text;
}

// Two words of six columns and the blank between them need 13, so they share a line at 13 and part
// at 7. At width 5 a third wide character would need 6, so the cut comes after two.
TEST(WrapWords, KeepsWordsWholeWithinTheWidth) {
  struct Case {
    std::string_view text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"needs a window of at least 80 columns", 12, {"needs a", "window of at", "least 80", "columns"}},
      {"  blanks   between  ", 20, {"blanks between"}},
      {"日本語 日本語", 7, {"日本語", "日本語"}},
      {"日本語 日本語", 13, {"日本語 日本語"}},
      {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},  // only a word wider than the line is cut
      {"日本語", 5, {"日本", "語"}},
      {"", 10, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

}  // namespace
