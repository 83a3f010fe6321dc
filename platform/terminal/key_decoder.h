#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The keys a terminal's keyboard sends, made from its bytes as they arrive.
// Nothing here calls the operating system: the caller reads the bytes, feeds
// them in, and asks for keys.
//
//   ESC alone                    the Escape key, once no byte follows in time
//   ESC then a control byte      Escape, and that byte a key of its own
//   ESC [ ... final, ESC O x     the cursor, editing and function keys; the
//                                modifiers (ESC [ 1 ; 5 A) are not told apart
//   ESC [ [ A to E               the Linux console's F1 to F5
//   ESC O M                      Enter on the keypad
//   ESC and a character          (Alt and a key) kKeyOther
//   a sequence not named here    kKeyOther, taken whole
//   a UTF-8 character            its code; bytes that do not make one, or
//                                one cut short, U+FFFD
//   any other byte               its own value (NUL 0, CR kKeyEnter)
//
// A sequence begun but not finished (a lone ESC, ESC [ 1, the first bytes
// of a UTF-8 character) waits for more bytes: next() gives no key and
// pending() is true. Once the caller has waited long enough it says so with
// timeout(), and the bytes there are taken as they are.
class KeyDecoder {
 public:
  // Bytes read from the keyboard, in the order they came.
  void feed(std::string_view bytes);
  // The next whole key; false when there is none yet.
  bool next(int& key);
  // Bytes wait that begin a key not yet complete.
  bool pending() const;
  // Some byte fed has not yet been given out as (part of) a key.
  bool hasBytes() const { return start_ < bytes_.size(); }
  // No more bytes came in time (or none will come): the waiting bytes make
  // their key as they are.
  void timeout();
  // The bytes taken so far as keys: every byte fed is given out once.
  size_t consumed() const { return consumed_; }

 private:
  std::string bytes_;
  size_t start_ = 0;
  size_t consumed_ = 0;
  bool timedOut_ = false;
};

// Every key in the bytes, the last one taken as if no byte followed it.
std::vector<int> decodeKeys(std::string_view bytes);

}  // namespace platform
