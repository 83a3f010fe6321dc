#pragma once

#include <span>
#include <string_view>

#include "oil/records.h"
#include "oil/typed_input.h"

// The menus: a title and numbered items on a cleared screen, and the number
// typed at "Select ".

namespace belko {

// A menu on a cleared screen: empty lines, the title, empty lines, the
// items, empty lines, and the number typed at "Select ".
struct MenuScreen {
  int linesAbove;
  std::string_view title;
  int linesBetween;
  std::span<const std::string_view> items;
  int linesBelow;
};
float askMenuSelection(Console& console, const platform::Wait& wait, const MenuScreen& menu);

// The main menu, shown after the derived values are worked out again; the
// state its choice leads to.
DialogueState runMainMenu(Console& console, BelkoRecords& records);

}  // namespace belko
