#include "platform/terminal/key_decoder.h"

#include <cstdlib>
#include <optional>

#include "platform/terminal/keys.h"
#include "platform/base/utf8.h"

namespace platform {

namespace {

// What a look at the byte after the last one taken can find besides a byte.
constexpr int kNoneCame = -1;  // no byte followed in time
constexpr int kNotYet = -2;    // no byte yet: wait for more

// The longest run of parameter bytes an ESC [ sequence may have.
constexpr int kLongestParameters = 32;

struct DecodedKey {
  int key = 0;
  size_t length = 0;
};

// The bytes of one key, from the first: kNotYet when they stop before the
// key is whole and more may come.
class KeyBytes {
 public:
  KeyBytes(std::string_view bytes, bool noMoreCome) : bytes_(bytes), noMoreCome_(noMoreCome) {}

  int peek() const {
    if (at_ < bytes_.size()) return static_cast<unsigned char>(bytes_[at_]);
    return noMoreCome_ ? kNoneCame : kNotYet;
  }
  int take() {
    const int c = peek();
    if (c >= 0) ++at_;
    return c;
  }
  size_t taken() const { return at_; }

  // The character a byte of 0x80 or above begins. Bytes that do not make
  // one are the replacement character; a byte that cannot continue it
  // stays for the next key.
  int utf8Character(int lead) {
    const size_t begin = at_ - 1;
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    while (at_ - begin < length) {
      const int c = peek();
      if (c == kNotYet) return kNotYet;
      if (c == kNoneCame || (c >> 6) != 0x2) break;
      ++at_;
    }
    const std::string_view character = bytes_.substr(begin, at_ - begin);
    const Utf8Character decoded = utf8CharacterAt(character, 0);
    return decoded.length == static_cast<int>(character.size()) ? static_cast<int>(decoded.code)
                                                               : static_cast<int>(kReplacementCharacter);
  }

  // After ESC: ESC alone is the Escape key; ESC [ ..., ESC O x and ESC with
  // one character (Alt and a key) are one key each, taken whole so nothing
  // of them reaches later input.
  int escapeSequence() {
    const int introducer = peek();
    if (introducer == kNotYet) return kNotYet;
    // ESC then a control key (Escape again, Enter, Backspace) is two keys.
    if (introducer == kNoneCame || introducer < 32 || introducer == 127) return kKeyEscape;
    ++at_;
    if (introducer != '[' && introducer != 'O') {
      if (introducer >= 0x80 && utf8Character(introducer) == kNotYet) return kNotYet;
      return kKeyOther;
    }
    if (introducer == 'O') {
      const int final = take();
      if (final == kNotYet) return kNotYet;
      return final == 'M' ? kKeyEnter : finalKey(final);  // M: Enter on the keypad
    }
    if (peek() == kNotYet) return kNotYet;
    if (peek() == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
      ++at_;
      const int final = take();
      if (final == kNotYet) return kNotYet;
      return final >= 'A' && final <= 'E' ? kKeyF1 + (final - 'A') : kKeyOther;
    }
    std::string parameters;
    for (int length = 0; length < kLongestParameters; ++length) {
      const int c = take();
      if (c == kNotYet) return kNotYet;
      if (c == kNoneCame) return kKeyOther;
      if (c >= 0x40 && c <= 0x7E) return controlSequence(parameters, static_cast<char>(c));
      parameters += static_cast<char>(c);
    }
    return kKeyOther;
  }

 private:
  // The last byte of ESC O x, or of ESC [ ... x with any modifiers.
  static int finalKey(int final) {
    switch (final) {
      case 'A': return kKeyUp;
      case 'B': return kKeyDown;
      case 'C': return kKeyRight;
      case 'D': return kKeyLeft;
      case 'H': return kKeyHome;
      case 'F': return kKeyEnd;
      case 'P': return kKeyF1;
      case 'Q': return kKeyF2;
      case 'R': return kKeyF3;
      case 'S': return kKeyF4;
      default: return kKeyOther;
    }
  }

  static int controlSequence(const std::string& parameters, char final) {
    if (final != '~') return finalKey(final);
    switch (std::atoi(parameters.c_str())) {
      case 1: case 7: return kKeyHome;
      case 2: return kKeyInsert;
      case 3: return kKeyDelete;
      case 4: case 8: return kKeyEnd;
      case 5: return kKeyPageUp;
      case 6: return kKeyPageDown;
      case 11: return kKeyF1;
      case 12: return kKeyF2;
      case 13: return kKeyF3;
      case 14: return kKeyF4;
      case 15: return kKeyF5;
      case 17: return kKeyF6;
      case 18: return kKeyF7;
      case 19: return kKeyF8;
      case 20: return kKeyF9;
      case 21: return kKeyF10;
      case 23: return kKeyF11;
      case 24: return kKeyF12;
      default: return kKeyOther;
    }
  }

  std::string_view bytes_;
  bool noMoreCome_;
  size_t at_ = 0;
};

// The key the bytes begin with; none while it is not yet whole.
std::optional<DecodedKey> firstKey(std::string_view bytes, bool noMoreCome) {
  if (bytes.empty()) return std::nullopt;
  KeyBytes key(bytes, noMoreCome);
  const int first = key.take();
  int code = first;
  if (first == kKeyEscape) {
    code = key.escapeSequence();
  } else if (first >= 0x80) {
    code = key.utf8Character(first);
  }
  if (code == kNotYet) return std::nullopt;
  return DecodedKey{code, key.taken()};
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  if (start_ > 4096 && start_ * 2 > bytes_.size()) {
    bytes_.erase(0, start_);
    start_ = 0;
  }
  bytes_.append(bytes);
  timedOut_ = false;
}

bool KeyDecoder::next(int& key) {
  const std::string_view waiting = std::string_view(bytes_).substr(start_);
  std::optional<DecodedKey> decoded = firstKey(waiting, false);
  if (!decoded && timedOut_) decoded = firstKey(waiting, true);
  timedOut_ = false;
  if (!decoded) return false;
  key = decoded->key;
  start_ += decoded->length;
  consumed_ += decoded->length;
  if (start_ == bytes_.size()) {
    bytes_.clear();
    start_ = 0;
  }
  return true;
}

bool KeyDecoder::pending() const {
  return hasBytes() && !firstKey(std::string_view(bytes_).substr(start_), false);
}

void KeyDecoder::timeout() { timedOut_ = true; }

std::vector<int> decodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  std::vector<int> keys;
  for (int key = 0;;) {
    if (decoder.next(key)) {
      keys.push_back(key);
    } else if (decoder.pending()) {
      decoder.timeout();
    } else {
      return keys;
    }
  }
}

}  // namespace platform
