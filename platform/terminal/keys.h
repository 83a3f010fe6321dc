#pragma once

namespace platform {

// Key codes returned by Terminal::readKey. A key that types a character is
// that character's code (its byte value when input is a script); keys that
// type nothing have codes above the Unicode range.
enum Key : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyRubout = 127,  // the Backspace key of most terminals
  kKeyUp = 0x110000,
  kKeyDown,
  kKeyRight,
  kKeyLeft,
  kKeyHome,
  kKeyEnd,
  kKeyInsert,
  kKeyDelete,
  kKeyPageUp,
  kKeyPageDown,
  kKeyF1,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
  kKeyOther,  // an escape sequence this layer does not name, taken whole
};

}  // namespace platform
