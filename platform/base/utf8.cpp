/*
 * Converts between UTF-8 bytes and code points, one character at a time. Both decoders run the
 * same loop over utf8CharacterAt, which judges the bytes at one place, and differ only in what
 * they put for a byte it refuses. The encoding side writes whatever code it is given, without the
 * range checks of the decoding side.
 */
#include "platform/base/utf8.h"

namespace platform {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

// The place must lie inside the text: the lead byte is read before any length is checked.
Utf8Character utf8CharacterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  const int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return {};
  char32_t code = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next >> 6) != 0x2) return {};
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, the least code that needs so many bytes: C0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
  return {code, length};
}

namespace {

// What stands for a byte that is not part of a character is the caller's.
template <typename Stray>
std::u32string decode(std::string_view text, Stray stray) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Character next = utf8CharacterAt(text, i);
    if (next.length == 0) {
      out += stray(static_cast<unsigned char>(text[i]));
      // Only the one byte is passed over, so what follows a broken lead still counts: E2 41 gives
      // a stray E2, then the letter A.
      ++i;
    } else {
      out += next.code;
      i += static_cast<size_t>(next.length);
    }
  }
  return out;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  return decode(text, [](unsigned char byte) { return static_cast<char32_t>(byte); });
}

std::u32string decodeTypedText(std::string_view text) {
  return decode(text, [](unsigned char) { return kReplacementCharacter; });
}

bool sameAsciiLetters(std::string_view text, std::string_view other) {
  if (text.size() != other.size()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    if (asciiLower(text[k]) != asciiLower(other[k])) return false;
  }
  return true;
}

}  // namespace platform
