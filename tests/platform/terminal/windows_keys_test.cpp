/*
 * Feeds console key events to WindowsKeyMapper and compares the key codes that come out. A table
 * covers events that stand alone; the later tests give several events to one mapper, since it
 * keeps state between them: the first half of a surrogate pair waits for the second, and a
 * character composed with Alt and the keypad comes only when Alt is let go.
 */
#include "platform/terminal/windows_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace platform {
namespace {

// Virtual-key codes used below.
constexpr unsigned kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
                   kVkMenu = 0x12, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22,
                   kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
                   kVkInsert = 0x2D, kVkDelete = 0x2E, kVkNumpad1 = 0x61, kVkNumpad6 = 0x66, kVkF1 = 0x70,
                   kVkF12 = 0x7B, kVkF13 = 0x7C, kVkLwin = 0x5B, kVkCapital = 0x14, kVkA = 0x41, kVkZ = 0x5A,
                   kVkOem = 0xBA;

// A key-down event; the defaults fit a key that types no character, with no modifier held and one
// press. Key-up events are written out as braces with false first.
ConsoleKeyEvent down(unsigned virtualKey, char16_t character = 0, unsigned controlKeys = 0, unsigned repeat = 1) {
  return {true, repeat, virtualKey, character, controlKeys};
}

// The mapper is new at each call, so a half character left waiting by one case cannot reach the
// next. Events that depend on each other must go in the same call.
std::vector<int> keysOf(const std::vector<ConsoleKeyEvent>& events) {
  WindowsKeyMapper mapper;
  std::vector<int> keys;
  for (const ConsoleKeyEvent& event : events) mapper.map(event, keys);
  return keys;
}

TEST(WindowsKeys, OneEventOneKey) {
  struct Case {
    const char* what;
    ConsoleKeyEvent event;
    std::vector<int> expected;
  };
  // The virtual key and the character are both needed to choose the result. A character of 0 gives
  // a named key for Up, the code 0 for Ctrl-Space, and nothing for Shift alone. Alt with a letter
  // gives kKeyOther, but right Alt with left Ctrl is AltGr and keeps its character, '@'. Ctrl-U
  // arrives as character 0x15 and comes out as 21. A repeat count gives that many copies, and 0
  // counts as one press.
  const Case cases[] = {
      {"a letter", down(kVkA, u'a'), {'a'}},
      {"an accented letter", down(kVkOem, u'é'), {0xE9}},
      {"a wide character", down(0, u'日'), {0x65E5}},
      {"Enter", down(kVkReturn, u'\r'), {kKeyEnter}},
      {"Enter on the keypad", down(kVkReturn, u'\r', kEnhancedKey), {kKeyEnter}},
      {"Backspace", down(kVkBack, u'\b'), {kKeyBackspace}},
      {"Tab", down(kVkTab, u'\t'), {kKeyTab}},
      {"Escape", down(kVkEscape, 0x1B), {kKeyEscape}},
      {"Escape without its character, as Wine's console gives it", down(kVkEscape, 0), {kKeyEscape}},
      {"Ctrl-U", down(0x55, 0x15, kLeftCtrlPressed), {21}},
      {"Ctrl-Z is an ordinary key", down(kVkZ, 0x1A, kRightCtrlPressed), {26}},
      {"Ctrl-Space is NUL", down(kVkSpace, 0, kLeftCtrlPressed), {0}},
      {"Up", down(kVkUp, 0, kEnhancedKey), {kKeyUp}},
      {"Down", down(kVkDown, 0, kEnhancedKey), {kKeyDown}},
      {"Left", down(kVkLeft, 0, kEnhancedKey), {kKeyLeft}},
      {"Right", down(kVkRight, 0, kEnhancedKey), {kKeyRight}},
      {"Home", down(kVkHome, 0, kEnhancedKey), {kKeyHome}},
      {"End", down(kVkEnd, 0, kEnhancedKey), {kKeyEnd}},
      {"Insert", down(kVkInsert, 0, kEnhancedKey), {kKeyInsert}},
      {"Delete", down(kVkDelete, 0, kEnhancedKey), {kKeyDelete}},
      {"Delete giving DEL as its character", down(kVkDelete, 0x7F, kEnhancedKey), {kKeyDelete}},
      {"Page Up", down(kVkPrior, 0, kEnhancedKey), {kKeyPageUp}},
      {"Page Down", down(kVkNext, 0, kEnhancedKey), {kKeyPageDown}},
      {"F1", down(kVkF1), {kKeyF1}},
      {"F12", down(kVkF12), {kKeyF12}},
      {"Home on the keypad, Num Lock off", down(kVkHome), {kKeyHome}},
      {"a digit on the keypad, Num Lock on", down(kVkNumpad1, u'1'), {'1'}},
      {"Alt and an arrow: the arrow", down(kVkUp, 0, kLeftAltPressed | kEnhancedKey), {kKeyUp}},
      {"F13: a key of no use", down(kVkF13), {kKeyOther}},
      {"Alt and a letter: a key of no use", down(kVkA, u'a', kLeftAltPressed), {kKeyOther}},
      {"Shift-Tab: a key of no use", down(kVkTab, u'\t', kShiftPressed), {kKeyOther}},
      {"AltGr types its character", down(0x51, u'@', kRightAltPressed | kLeftCtrlPressed), {'@'}},
      {"Shift alone", down(kVkShift, 0, kShiftPressed), {}},
      {"Ctrl alone", down(kVkControl, 0, kLeftCtrlPressed), {}},
      {"Alt alone", down(kVkMenu, 0, kLeftAltPressed), {}},
      {"Caps Lock", down(kVkCapital), {}},
      {"the Windows key", down(kVkLwin), {}},
      {"a key let go", {false, 1, kVkA, u'a', 0}, {}},
      {"a held key, repeat 3", down(kVkA, u'x', 0, 3), {'x', 'x', 'x'}},
      {"a held arrow, repeat 2", down(kVkLeft, 0, kEnhancedKey, 2), {kKeyLeft, kKeyLeft}},
      {"repeat count 0 counts as 1", down(kVkA, u'q', 0, 0), {'q'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf({c.event}), c.expected) << c.what;
}

TEST(WindowsKeys, SurrogatePairsAreJoined) {
  // The halves carry ten bits each, above 0x10000: (0xD83D - 0xD800) * 0x400 is 0xF400, 0xDE00 -
  // 0xDC00 is 0x200, and 0x10000 + 0xF400 + 0x200 is 0x1F600.
  const char16_t high = 0xD83D, low = 0xDE00;  // U+1F600
  EXPECT_EQ(keysOf({down(0, high), down(0, low)}), std::vector<int>{0x1F600});
  // The first half alone gives nothing yet.
  EXPECT_EQ(keysOf({down(0, high)}), std::vector<int>{});
  // Key-up events between the halves do not part them.
  EXPECT_EQ(keysOf({down(0, high), {false, 1, 0, high, 0}, down(0, low)}), std::vector<int>{0x1F600});
  // The highest character there is.
  EXPECT_EQ(keysOf({down(0, 0xDBFF), down(0, 0xDFFF)}), std::vector<int>{0x10FFFF});
  // A pair held down: the joined character as often as the second half repeats.
  EXPECT_EQ(keysOf({down(0, high), down(0, low, 0, 2)}), (std::vector<int>{0x1F600, 0x1F600}));
}

TEST(WindowsKeys, AHalfWithoutItsOtherIsTheReplacementCharacter) {
  const int r = static_cast<int>(kReplacementCharacter);
  // A second half with nothing waiting is replaced at once; it does not wait as a first half does.
  EXPECT_EQ(keysOf({down(0, 0xDE00)}), std::vector<int>{r});
  // The letter settles the waiting half, so the replacement comes out before it and the letter is
  // not lost. The parentheses round the vector keep the comma in its braces from splitting the
  // macro's arguments.
  EXPECT_EQ(keysOf({down(0, 0xD83D), down(kVkA, u'a')}), (std::vector<int>{r, 'a'}));
  // The second first half pushes out the one before it as a replacement and then waits in its
  // place, so it still joins with the half that follows.
  EXPECT_EQ(keysOf({down(0, 0xD83D), down(0, 0xD83D), down(0, 0xDE00)}), (std::vector<int>{r, 0x1F600}));
  // A key that types nothing keeps the first half waiting: only the
  // character's second half or another character settles it.
  EXPECT_EQ(keysOf({down(0, 0xD83D), down(kVkShift, 0, kShiftPressed), down(0, 0xDE00)}),
            std::vector<int>{0x1F600});
}

TEST(WindowsKeys, AltAndTheKeypadComposeACharacter) {
  // Alt held, 2 3 3 typed on the keypad: nothing until Alt is let go, which
  // brings the character (here ë).
  const std::vector<ConsoleKeyEvent> numLockOn = {
      down(kVkMenu, 0, kLeftAltPressed),           down(0x62, 0, kLeftAltPressed),
      {false, 1, 0x62, 0, kLeftAltPressed},        down(0x63, 0, kLeftAltPressed),
      down(0x63, 0, kLeftAltPressed),              {false, 1, kVkMenu, u'ë', 0},
  };
  // The character comes from the key-up event of Alt, the one release that gives a key; the
  // release of the keypad's 2 in the middle gives nothing.
  EXPECT_EQ(keysOf(numLockOn), std::vector<int>{0xEB});
  // Num Lock off: the keypad's keys are End, Down and Page Down.
  const std::vector<ConsoleKeyEvent> numLockOff = {
      down(kVkMenu, 0, kLeftAltPressed), down(kVkEnd, 0, kLeftAltPressed), down(kVkDown, 0, kLeftAltPressed),
      down(kVkNext, 0, kLeftAltPressed), {false, 1, kVkMenu, u'è', 0},
  };
  // These events lack kEnhancedKey, which marks the separate arrow and paging keys. That flag
  // alone tells them from Alt with a real arrow, which gives the arrow in the table above; here
  // they are digits of a code and must stay silent.
  EXPECT_EQ(keysOf(numLockOff), std::vector<int>{0xE8});
  // A digit gives nothing even when the press of Alt was not seen: the modifier in the event
  // itself is enough.
  EXPECT_EQ(keysOf({down(kVkNumpad6, 0, kLeftAltPressed)}), std::vector<int>{});
  // Alt let go with nothing composed gives nothing.
  EXPECT_EQ(keysOf({down(kVkMenu, 0, kLeftAltPressed), {false, 1, kVkMenu, 0, 0}}), std::vector<int>{});
}

}  // namespace
}  // namespace platform
