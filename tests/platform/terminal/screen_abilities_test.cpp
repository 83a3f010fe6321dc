/*
 * Checks which of graphics, Unicode and colour screenAbilitiesFor grants for a kind of output, a
 * TERM value, a NO_COLOR value and a Unicode flag. The facts are passed in as arguments, so the
 * table covers each combination without touching the environment.
 */
#include "platform/terminal/screen_abilities.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using Kind = ScreenFacts::Kind;

TEST(ScreenAbilities, WhatTheScreenCanDraw) {
  // A null term or noColour stands for an unset variable. The expected values are in the order
  // graphics, unicode, colour.
  struct Case {
    Kind kind;
    const char* term;
    const char* noColour;
    bool unicode;
    ScreenAbilities expected;
  };
  // In each row the Unicode answer equals the flag passed in. A Terminal loses graphics and colour
  // when TERM is "dumb", empty or unset, while a Console keeps its graphics whatever TERM says.
  // NO_COLOR takes colour away when it has text, but an empty value counts as unset.
  const Case cases[] = {
      {Kind::Terminal, "xterm-256color", nullptr, true, {true, true, true}},
      {Kind::Terminal, "tmux-256color", "", false, {true, false, true}},
      {Kind::Terminal, "xterm-256color", "1", true, {true, true, false}},  // NO_COLOR
      {Kind::Terminal, "vt100", nullptr, true, {true, true, false}},       // no colours
      {Kind::Terminal, "xterm-mono", nullptr, true, {true, true, false}},
      {Kind::Terminal, "dumb", nullptr, true, {false, true, false}},
      {Kind::Terminal, "", nullptr, true, {false, true, false}},
      {Kind::Terminal, nullptr, nullptr, true, {false, true, false}},
      {Kind::None, "xterm", nullptr, true, {false, true, false}},  // output not a terminal
      // A Windows console draws cells with colour attributes, TERM or none;
      // braille only where the console shows it (Windows Terminal).
      {Kind::Console, nullptr, nullptr, false, {true, false, true}},
      {Kind::Console, "dumb", nullptr, true, {true, true, true}},
      {Kind::Console, nullptr, "1", false, {true, false, false}},  // NO_COLOR
      {Kind::Console, nullptr, "", false, {true, false, true}},    // NO_COLOR empty: colours
      {Kind::None, nullptr, nullptr, false, {false, false, false}},  // a redirected console program
  };
  for (const Case& c : cases) {
    const ScreenAbilities abilities = screenAbilitiesFor({c.kind, c.term, c.noColour, c.unicode});
    // Null pointers are replaced by "(unset)" because adding a null char pointer to a std::string
    // is undefined.
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + ", TERM " +
                             (c.term ? c.term : "(unset)") + ", NO_COLOR " + (c.noColour ? c.noColour : "(unset)");
    EXPECT_EQ(abilities.graphics, c.expected.graphics) << what;
    EXPECT_EQ(abilities.unicode, c.expected.unicode) << what;
    EXPECT_EQ(abilities.colour, c.expected.colour) << what;
  }
}

}  // namespace
}  // namespace platform
