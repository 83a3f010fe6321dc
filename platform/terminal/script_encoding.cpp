/*
 * Turns script bytes, arriving in pieces of any size, into UTF-8 according to the byte order mark
 * they start with. take() holds the first bytes until the mark is decided, then settles the form:
 * UTF-16 goes through convert(), all else is passed on unchanged once a UTF-8 mark is cut off.
 * finish() comes after the last piece and gives out what is still held.
 */
#include "platform/terminal/script_encoding.h"

#include "platform/base/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
// The text could still become the mark as more bytes come.
bool couldBecome(std::string_view text, std::string_view mark) {
  // Empty text could become any mark, so the form stays open until a byte comes.
  return text.size() < mark.size() && startsWith(mark, text);
}

}  // namespace

std::string ScriptEncoding::take(std::string_view bytes) {
  if (form_ == Form::Bytes) return std::string(bytes);
  if (form_ != Form::Unknown) return convert(bytes);
  waiting_.append(bytes);
  if (couldBecome(waiting_, kUtf8Mark) || couldBecome(waiting_, kUtf16LittleMark) ||
      couldBecome(waiting_, kUtf16BigMark))
    return {};
  std::string start = std::move(waiting_);
  // convert() appends to waiting_, so the mark must be gone from it first.
  waiting_.clear();
  if (startsWith(start, kUtf16LittleMark) || startsWith(start, kUtf16BigMark)) {
    form_ = start[0] == '\xFF' ? Form::Utf16Little : Form::Utf16Big;
    return convert(std::string_view(start).substr(2));
  }
  form_ = Form::Bytes;
  if (startsWith(start, kUtf8Mark)) return start.substr(kUtf8Mark.size());
  return start;
}

std::string ScriptEncoding::convert(std::string_view bytes) {
  waiting_.append(bytes);
  std::string out;
  size_t k = 0;
  // An odd last byte stays in waiting_ and pairs with the first byte of the next piece.
  for (; k + 1 < waiting_.size(); k += 2) {
    const auto first = static_cast<unsigned char>(waiting_[k]);
    const auto second = static_cast<unsigned char>(waiting_[k + 1]);
    const char16_t unit = form_ == Form::Utf16Little ? static_cast<char16_t>(first | (second << 8))
                                                     : static_cast<char16_t>((first << 8) | second);
    if (highSurrogate_ != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00));
        highSurrogate_ = 0;
        continue;
      }
      // The unit that broke the pair is still handled below.
      appendUtf8(out, kReplacementCharacter);
      highSurrogate_ = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      appendUtf8(out, kReplacementCharacter);
    } else {
      appendUtf8(out, unit);
    }
  }
  waiting_.erase(0, k);
  return out;
}

std::string ScriptEncoding::finish() {
  if (form_ == Form::Unknown || form_ == Form::Bytes) {
    std::string rest = std::move(waiting_);
    waiting_.clear();
    return rest;
  }
  std::string out;
  // A high surrogate and an odd byte left over together give one replacement character.
  if (highSurrogate_ != 0 || !waiting_.empty()) appendUtf8(out, kReplacementCharacter);
  highSurrogate_ = 0;
  waiting_.clear();
  return out;
}

}  // namespace platform
