#include "oil/parameters.h"

#include <array>
#include <string>
#include <string_view>

#include "oil/economics.h"
#include "oil/waits.h"

namespace belko {

namespace {

constexpr std::string_view kTitle = "                          Select entry to change or n";
constexpr std::string_view kItemIndent = "                       ";
constexpr std::string_view kSelectPrompt = "     Select  ";
// Selections that sort after this go back to the main menu: "9", "n", "N",
// every letter, and "8" with anything after it.
constexpr std::string_view kLastItem = "8";

// One line of the menu, for the economic value of the same place.
struct ParameterItem {
  std::string_view text;  // after the indent; its trailing blanks fill the label to 48
  std::string_view prompt;
  Console::Refusal refusal;
};

constexpr std::array<ParameterItem, kEconomicValues.size()> kItems = {{
    {"1-Price per barrel       ", "     Enter price per barrel  ", nullptr},
    {"2-Annual price change    ", "     Enter annual price change  ", annualChangeRefusal},
    {"3-State tax              ", "     Enter state tax  ", nullptr},
    {"4-Monthly expense        ", "     Enter monthly operating expense  ", nullptr},
    {"5-Annual expense change  ", "     Enter annual expense change  ", annualChangeRefusal},
    {"6-Divison order interest ", "     Enter division order interest  ", nullptr},
    {"7-Working interest       ", "     Enter working interest  ", nullptr},
    {"8-Annual Interest rate   ", "     Enter annual interest rate  ", interestRateRefusal},
}};

}  // namespace

DialogueState runParameterMenu(Console& console, WellEconomics& economics) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(4);
  screen.writeLine(kTitle);
  screen.emptyLines(2);
  for (std::size_t k = 0; k < kItems.size(); ++k) {
    screen.writeText(std::string(kItemIndent) + std::string(kItems[k].text));
    screen.writeUsing(kEconomicValues[k].picture, shownValue(kEconomicValues[k], economics));
    screen.endLine();
  }
  screen.emptyLines(3);
  // Compared as texts, character by character; a text that begins another
  // sorts before it.
  const std::string selection = console.inputText(waits::kParameterMenu, kSelectPrompt);
  screen.emptyLine();
  if (selection.empty() || selection > kLastItem) return DialogueState::MainMenu;
  for (std::size_t k = 0; k < kItems.size(); ++k) {
    const ParameterItem& item = kItems[k];
    if (selection == item.text.substr(0, 1)) {
      storeTyped(kEconomicValues[k], economics, console.inputNumber(waits::kParameterValues[k], item.prompt, false, item.refusal));
      return DialogueState::ParameterMenu;
    }
  }
  // A lone 0, 10, 1.5, -1 ...: the run ends with the menu on the screen.
  return DialogueState::ProgramEnd;
}

}  // namespace belko
