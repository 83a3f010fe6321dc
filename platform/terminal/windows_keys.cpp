#include "platform/terminal/windows_keys.h"

#include "platform/terminal/screen_grid.h"
#include "platform/terminal/terminal.h"

namespace platform {

namespace {

// Virtual-key codes.
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkPrior = 0x21;
constexpr unsigned kVkNext = 0x22;
constexpr unsigned kVkEnd = 0x23;
constexpr unsigned kVkHome = 0x24;
constexpr unsigned kVkLeft = 0x25;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkRight = 0x27;
constexpr unsigned kVkDown = 0x28;
constexpr unsigned kVkInsert = 0x2D;
constexpr unsigned kVkDelete = 0x2E;
constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkMenu = 0x12;  // Alt
constexpr unsigned kVkF1 = 0x70;
constexpr unsigned kVkF12 = 0x7B;

// The keys that type nothing and have a name of their own.
int namedKey(unsigned virtualKey) {
  switch (virtualKey) {
    case kVkUp: return kKeyUp;
    case kVkDown: return kKeyDown;
    case kVkLeft: return kKeyLeft;
    case kVkRight: return kKeyRight;
    case kVkHome: return kKeyHome;
    case kVkEnd: return kKeyEnd;
    case kVkInsert: return kKeyInsert;
    case kVkDelete: return kKeyDelete;
    case kVkPrior: return kKeyPageUp;
    case kVkNext: return kKeyPageDown;
    default: break;
  }
  if (virtualKey >= kVkF1 && virtualKey <= kVkF12) return kKeyF1 + static_cast<int>(virtualKey - kVkF1);
  return 0;
}

// Keys that only change other keys or a lock, and give nothing alone: Shift,
// Ctrl, Alt, Pause, Caps Lock, the Windows and menu keys, Num and Scroll
// Lock, and the left and right Shift, Ctrl and Alt.
bool silentKey(unsigned virtualKey) {
  return virtualKey == 0 || (virtualKey >= 0x10 && virtualKey <= 0x14) || virtualKey == 0x5B || virtualKey == 0x5C ||
         virtualKey == 0x5D || virtualKey == 0x90 || virtualKey == 0x91 || (virtualKey >= 0xA0 && virtualKey <= 0xA5);
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void repeat(std::vector<int>& keys, int key, unsigned count) {
  keys.insert(keys.end(), count == 0 ? 1 : count, key);
}

}  // namespace

void WindowsKeyMapper::map(const ConsoleKeyEvent& event, std::vector<int>& keys) {
  const bool ctrl = (event.controlKeys & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
  const bool leftAlt = (event.controlKeys & kLeftAltPressed) != 0;
  // A character typed as Alt and its number on the keypad comes when Alt is
  // let go; every other key counts when it goes down.
  const bool composed = !event.keyDown && event.virtualKey == kVkMenu && event.character != 0;
  if (!event.keyDown && !composed) return;

  const char16_t c = event.character;
  if (c != 0) {
    if (highSurrogate_ != 0 && !isLowSurrogate(c)) {
      keys.push_back(kReplacementCharacter);  // a first half left without its second
      highSurrogate_ = 0;
    }
    if (isHighSurrogate(c)) {
      highSurrogate_ = c;
      return;
    }
    if (isLowSurrogate(c)) {
      if (highSurrogate_ == 0) {
        repeat(keys, kReplacementCharacter, event.repeatCount);
        return;
      }
      const int joined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
      highSurrogate_ = 0;
      repeat(keys, joined, event.repeatCount);
      return;
    }
  }

  // The editing and function keys by their virtual key, whatever character
  // the console gives with them. With Alt held, the keypad's keys (not the
  // separate arrow block, an enhanced key) are the digits of a character
  // being composed, which comes when Alt is let go.
  if (!composed) {
    if (const int named = namedKey(event.virtualKey); named != 0) {
      if (leftAlt && !ctrl && (event.controlKeys & kEnhancedKey) == 0 && c == 0) return;
      repeat(keys, named, event.repeatCount);
      return;
    }
  }
  if (c == 0) {
    if (ctrl && event.virtualKey == kVkSpace) {
      repeat(keys, 0, event.repeatCount);  // Ctrl-Space: NUL, as a terminal sends it
    } else if (event.virtualKey == kVkEscape) {
      repeat(keys, kKeyEscape, event.repeatCount);  // Wine's console gives Esc without its character
    } else if (!silentKey(event.virtualKey) && !(leftAlt && event.virtualKey >= 0x60 && event.virtualKey <= 0x69)) {
      repeat(keys, kKeyOther, event.repeatCount);  // a key of no use here, taken whole
    }
    return;
  }
  // Alt with a key (not AltGr, which is Ctrl with the right Alt and types a
  // character) and Shift-Tab: keys of no use here, as a terminal's escape
  // sequences for them are.
  if (!composed && ((leftAlt && !ctrl) || (event.virtualKey == kVkTab && (event.controlKeys & kShiftPressed)))) {
    repeat(keys, kKeyOther, event.repeatCount);
    return;
  }
  repeat(keys, c, event.repeatCount);
}

}  // namespace platform
