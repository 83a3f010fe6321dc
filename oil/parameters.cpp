#include "oil/parameters.h"

#include <array>
#include <string>
#include <string_view>

#include "oil/entry.h"
#include "oil/single.h"

namespace {

constexpr std::string_view kTitle = "                          Select entry to change or n";
constexpr std::string_view kItemIndent = "                       ";
constexpr std::string_view kSelectPrompt = "     Select  ";
// Selections that sort after this go back to the main menu: "9", "n", "N",
// every letter, and "8" with anything after it.
constexpr std::string_view kLastItem = "8";

// One line of the menu. The two changes are kept per month and shown and
// typed per year: `perTyped` is 12 for them and 1 for the rest.
struct ParameterItem {
  std::string_view text;  // after the indent; its trailing blanks fill the label to 48
  std::string_view picture;
  std::string_view prompt;
  float WellEconomics::*field;
  double perTyped;
  Console::Refusal refusal;
};

constexpr std::array<ParameterItem, 8> kItems = {{
    {"1-Price per barrel       ", "####.##", "     Enter price per barrel  ", &WellEconomics::oilPrice, 1, nullptr},
    {"2-Annual price change    ", "####.####", "     Enter annual price change  ", &WellEconomics::monthlyPriceChange,
     12, annualChangeRefusal},
    {"3-State tax              ", "####.####", "     Enter state tax  ", &WellEconomics::severanceTax, 1, nullptr},
    {"4-Monthly expense        ", "####.##", "     Enter monthly operating expense  ", &WellEconomics::monthlyExpense, 1,
     nullptr},
    {"5-Annual expense change  ", "####.####", "     Enter annual expense change  ",
     &WellEconomics::monthlyExpenseChange, 12, annualChangeRefusal},
    {"6-Divison order interest ", "####.######", "     Enter division order interest  ",
     &WellEconomics::divisionOrderInterest, 1, nullptr},
    {"7-Working interest       ", "####.######", "     Enter working interest  ", &WellEconomics::workingInterest, 1,
     nullptr},
    {"8-Annual Interest rate   ", "####.####", "     Enter annual interest rate  ", &WellEconomics::annualInterestRate,
     1, interestRateRefusal},
}};

float shownValue(const ParameterItem& item, const WellEconomics& economics) {
  const float stored = economics.*item.field;
  return item.perTyped == 1 ? stored : toSingle(stored * item.perTyped);
}

void storeTyped(const ParameterItem& item, WellEconomics& economics, float typed) {
  economics.*item.field = item.perTyped == 1 ? typed : toSingle(typed / item.perTyped);
}

}  // namespace

DialogueState runParameterMenu(Console& console, WellEconomics& economics) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(4);
  screen.writeLine(kTitle);
  screen.emptyLines(2);
  for (const ParameterItem& item : kItems) {
    screen.writeText(std::string(kItemIndent) + std::string(item.text));
    screen.writeUsing(item.picture, shownValue(item, economics));
    screen.endLine();
  }
  screen.emptyLines(3);
  // Compared as texts, character by character; a text that begins another
  // sorts before it.
  const std::string selection = console.inputText(kSelectPrompt);
  screen.emptyLine();
  if (selection.empty() || selection > kLastItem) return DialogueState::MainMenu;
  for (const ParameterItem& item : kItems) {
    if (selection == item.text.substr(0, 1)) {
      storeTyped(item, economics, console.inputNumber(item.prompt, false, item.refusal));
      return DialogueState::ParameterMenu;
    }
  }
  // A lone 0, 10, 1.5, -1 ...: the run ends with the menu on the screen.
  return DialogueState::ProgramEnd;
}
