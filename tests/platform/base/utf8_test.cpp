/*
 * Checks UTF-8 decoding one character at a time and over whole strings, where malformed bytes are
 * either kept by value or shown as U+FFFD.
 */
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, RoundTripsAndKeepsMalformedBytes) {
  EXPECT_EQ(platform::encodeUtf8(platform::decodeUtf8("Göteborg ⣿")), "Göteborg ⣿");
  // C3 opens a two-byte character, but the bracket does not continue it, so four bytes give four
  // characters.
  const std::u32string broken = platform::decodeUtf8("a\xC3(b");
  ASSERT_EQ(broken.size(), 4u);
  EXPECT_EQ(broken[1], U'\xC3');
}

TEST(Utf8, OnlyWellFormedCharactersAreDecoded) {
  struct Case {
    std::string_view bytes;
    char32_t code;
    int length;
  } cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", U'é', 2},
      {"\xE6\x97\xA5", U'日', 3},
      {"\xF0\x9F\x98\x80", U'😀', 4},
      {"\x80", 0, 0},                  // a continuation byte alone
      {"\xC3(", 0, 0},                 // cut short
      {"\xE6\x97", 0, 0},              // cut short by the end
      {"\xC0\x80", 0, 0},              // overlong NUL
      {"\xED\xA0\x80", 0, 0},          // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},      // beyond U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    const platform::Utf8Character decoded = platform::utf8CharacterAt(c.bytes, 0);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(std::string(c.bytes));
    // Length 0 marks malformed bytes, and the code is then not compared.
    if (c.length > 0) {
      EXPECT_EQ(decoded.code, c.code);
    }
  }
  // Typed text gets one U+FFFD for each bad byte, so C0 80 gives two.
  EXPECT_EQ(platform::decodeTypedText("a\xFF" "b\xC0\x80"), U"a\uFFFDb\uFFFD\uFFFD");
}

}  // namespace
