/*
 * Checks that ScriptEncoding turns a script into UTF-8 according to the mark at its start, and
 * that the result does not depend on where the input is cut into pieces. Each case feeds its
 * pieces through take and then calls finish, joining all the output.
 */
#include "platform/terminal/script_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The script fed in the given pieces, then ended.
std::string decoded(const std::vector<std::string>& pieces) {
  // A new object for each script, since the encoding is settled from its first bytes.
  ScriptEncoding encoding;
  std::string out;
  for (const std::string& piece : pieces) out += encoding.take(piece);
  // finish comes last because bytes may still be held back, such as a lone 0xEF that could have
  // begun a mark.
  return out + encoding.finish();
}

// UTF-16 text is full of zero bytes, which would cut short a string built from a plain literal.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(ScriptEncoding, MarkedScriptsAsUtf8) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string expected;
  };
  const std::string littleMark = bytes({0xFF, 0xFE}), bigMark = bytes({0xFE, 0xFF});
  // The surrogate pair reads as 0xD83D and 0xDE00, giving 0x10000 + 0xF400 + 0x200 = U+1F600, or
  // F0 9F 98 80. Unpaired surrogates and a leftover half unit become U+FFFD, EF BF BD.
  const Case cases[] = {
      {"no mark: as it is", {"  Acme\r\n"}, "  Acme\r\n"},
      {"no mark, byte by byte", {" ", " ", "A"}, "  A"},
      {"UTF-8's mark is taken off", {"\xEF\xBB\xBF" "1\n"}, "1\n"},
      {"UTF-8's mark split", {"\xEF", "\xBB", "\xBF" "1\n"}, "1\n"},
      {"a start that only looks like a mark", {"\xEF" "a"}, "\xEF" "a"},
      {"a script shorter than a mark", {"\xEF"}, "\xEF"},
      {"UTF-16 LE, Notepad's Unicode", {littleMark + bytes({' ', 0, 'J', 0, 0xE9, 0, '\r', 0, '\n', 0})},
       " J\xC3\xA9\r\n"},
      {"UTF-16 BE", {bigMark + bytes({0, ' ', 0x65, 0xE5, 0, '\n'})}, " \xE6\x97\xA5\n"},
      {"UTF-16 LE split inside a unit", {littleMark + bytes({'a'}), bytes({0, 'b'}), bytes({0})}, "ab"},
      {"a surrogate pair, split between pieces", {littleMark + bytes({0x3D, 0xD8}), bytes({0x00, 0xDE})},
       "\xF0\x9F\x98\x80"},
      {"a lone low surrogate", {littleMark + bytes({0x00, 0xDE, 'x', 0})}, "\xEF\xBF\xBDx"},
      {"a high surrogate without its pair", {littleMark + bytes({0x3D, 0xD8, 'x', 0})}, "\xEF\xBF\xBDx"},
      {"half a unit at the end", {littleMark + bytes({'x', 0, 'y'})}, "x\xEF\xBF\xBD"},
      {"a mark alone", {littleMark}, ""},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.pieces), c.expected) << c.what;
}

}  // namespace
}  // namespace platform
