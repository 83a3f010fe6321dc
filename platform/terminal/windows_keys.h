#pragma once

#include <cstdint>
#include <vector>

// The keys of a Windows console as the key codes of platform/terminal.h.
// Pure and portable: it knows the console's KEY_EVENT_RECORD only as the
// numbers below, so it is built and tested on every system.
namespace platform {

// The parts of a console key event that tell the key.
struct ConsoleKeyEvent {
  bool keyDown = true;
  unsigned repeatCount = 1;  // 0 counts as 1
  unsigned virtualKey = 0;   // VK_...
  char16_t character = 0;    // UTF-16 unit; 0: the key types nothing
  unsigned controlKeys = 0;  // the console's dwControlKeyState bits
};

// dwControlKeyState bits, as the console API defines them.
inline constexpr unsigned kRightAltPressed = 0x0001;
inline constexpr unsigned kLeftAltPressed = 0x0002;
inline constexpr unsigned kRightCtrlPressed = 0x0004;
inline constexpr unsigned kLeftCtrlPressed = 0x0008;
inline constexpr unsigned kShiftPressed = 0x0010;
inline constexpr unsigned kEnhancedKey = 0x0100;

// Turns console key events into key codes. A character outside the Basic
// Multilingual Plane comes as two events, a surrogate pair, which are joined
// here; a half of a pair without the other is the replacement character. A
// held key's repeat count gives that many keys.
class WindowsKeyMapper {
 public:
  // The keys this event gives, appended to `keys` (often none: a key let go,
  // Shift alone, the first half of a pair).
  void map(const ConsoleKeyEvent& event, std::vector<int>& keys);

 private:
  char16_t highSurrogate_ = 0;  // the first half of a pair, waiting for its second
};

}  // namespace platform
