/*
 * Shows a numbered menu, reads a number and turns it into the next dialogue state. The drawing and
 * reading in askMenuSelection also serve the economic limit menu, while runMainMenu adds the main
 * menu's own choices.
 */
#include "oil/menu.h"

#include <array>

#include "oil/economics.h"
#include "oil/waits.h"

namespace belko {

namespace {

constexpr std::string_view kMenuTitle = "                             Selection Menu";
constexpr std::array<std::string_view, 4> kMenuItems = {
    "                          0-Exit program",
    "                          1-Hyperbolic decline",
    "                          2-Exponential decline",
    "                          3-Economic limit projection",
};
constexpr std::string_view kSelectPrompt = "Select ";

}  // namespace

float askMenuSelection(Console& console, const platform::Wait& wait, const MenuScreen& menu) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(menu.linesAbove);
  screen.writeLine(menu.title);
  screen.emptyLines(menu.linesBetween);
  for (std::string_view item : menu.items) screen.writeLine(item);
  screen.emptyLines(menu.linesBelow);
  // The number is not checked against the items, so the caller must have an answer for any value,
  // 7 or 1.5 included.
  return console.inputNumber(wait, kSelectPrompt, false);
}

DialogueState runMainMenu(Console& console, BelkoRecords& records) {
  deriveMenuValues(records.economics);
  records.menuSelection = askMenuSelection(console, waits::kMainMenu, {4, kMenuTitle, 4, kMenuItems, 3});

  const float choice = records.menuSelection;
  if (choice == 0) {
    console.clearConsole();
    return DialogueState::ProgramEnd;
  }
  // Choice 3 needs no clearing here, as askMenuSelection clears the screen before it draws the
  // next menu.
  if (choice == 1 || choice == 2) console.clearConsole();
  if (choice == 2) return DialogueState::ExponentialProjection;
  if (choice == 3) return DialogueState::EconomicLimitMenu;
  // 1, and every other number, under the menu still on the screen.
  return DialogueState::HyperbolicProjection;
}

}  // namespace belko
