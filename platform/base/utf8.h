#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What a byte that is not part of a UTF-8 character becomes in typed text.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The UTF-8 character that starts at text[at]: its code and its length in
// bytes. Length 0 when the bytes there are not one: a stray byte, a
// sequence cut short, an overlong form, a surrogate, or beyond U+10FFFF.
struct Utf8Character {
  char32_t code = 0;
  int length = 0;
};
Utf8Character utf8CharacterAt(std::string_view text, size_t at);

// Malformed bytes are taken one by one as Latin-1 characters, so nothing is lost.
std::u32string decodeUtf8(std::string_view text);
// Typed text: a byte that is not part of a character becomes U+FFFD.
std::u32string decodeTypedText(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t character);

// An ASCII letter in lower case; every other byte as it is. The names that
// files and typed words are matched by have no other case.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// The same bytes, ASCII letters in either case.
bool sameAsciiLetters(std::string_view text, std::string_view other);

}  // namespace platform
