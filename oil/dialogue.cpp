#include "oil/dialogue.h"

#include <array>

#include "oil/entry.h"
#include "oil/limit.h"
#include "oil/parameters.h"
#include "oil/projection.h"
#include "oil/single.h"
#include "oil/text.h"

namespace {

constexpr std::string_view kTitle = "                                 BELKO";
constexpr std::array<std::string_view, 2> kDescription = {
    "    Decline analysis program utilizing both Hyperbolic and Exponential",
    "    decline options with an economic limits option for both.",
};
constexpr std::string_view kAnyKey = "    Enter Any key";

constexpr std::string_view kNoticeHeading = "                                 **NOTICE**";
constexpr std::array<std::string_view, 7> kDisclaimer = {
    "              Some interpretations of the data rest on the user's opinions",
    "              about data that cannot be known for certain, about the",
    "              condition of the well and about other factors. The accuracy",
    "              or correctness of any interpretation is not guaranteed.",
    "              No liability is accepted for any loss, cost, damage or",
    "              expense that results from the use of this program or of any",
    "              interpretation made with it.",
};

constexpr std::string_view kOperatorPrompt = "Enter Operator  ";
constexpr std::string_view kWellNamePrompt = "Enter well name  ";
constexpr std::string_view kEndOperator = "0";

constexpr std::string_view kMenuTitle = "                             Selection Menu";
constexpr std::array<std::string_view, 4> kMenuItems = {
    "                          0-Exit program",
    "                          1-Hyperbolic decline",
    "                          2-Exponential decline",
    "                          3-Economic limit projection",
};
constexpr std::string_view kSelectPrompt = "Select ";

// A start screen: empty lines, a heading, an empty line, the body, empty
// lines, and the wait for a key.
struct StartScreen {
  int linesAbove;
  std::string_view heading;
  std::span<const std::string_view> body;
  int linesBelow;
};

void showStartScreen(Console& console, const StartScreen& page) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(page.linesAbove);
  screen.writeLine(page.heading);
  screen.emptyLines(1);
  for (std::string_view line : page.body) screen.writeLine(line);
  screen.emptyLines(page.linesBelow);
  screen.writeLine(kAnyKey);
  console.awaitKey();
}

}  // namespace

DialogueState showTitleScreen(Console& console) {
  showStartScreen(console, {2, kTitle, kDescription, 6});
  return DialogueState::NoticeScreen;
}

DialogueState showNoticeScreen(Console& console) {
  showStartScreen(console, {5, kNoticeHeading, kDisclaimer, 4});
  return DialogueState::IdentificationEntry;
}

DialogueState runIdentification(Console& console, WellEconomics& economics) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(4);
  economics.operatorName = console.inputLine(kOperatorPrompt);
  if (economics.operatorName == kEndOperator) {
    console.clearConsole();
    return DialogueState::ProgramEnd;
  }
  screen.emptyLines(1);
  economics.wellName = console.inputLine(kWellNamePrompt);
  // The first economic prompt stands one empty line below the well name.
  screen.emptyLines(1);
  return DialogueState::EconomicEntry;
}

void deriveMenuValues(WellEconomics& economics) {
  const double price = economics.oilPrice;
  economics.netPrice = toSingle((price - price * economics.severanceTax) * economics.divisionOrderInterest);
  economics.monthlyInterestRate = toSingle(economics.annualInterestRate / 12.0);
}

float askMenuSelection(Console& console, const MenuScreen& menu) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(menu.linesAbove);
  screen.writeLine(menu.title);
  screen.emptyLines(menu.linesBetween);
  for (std::string_view item : menu.items) screen.writeLine(item);
  screen.emptyLines(menu.linesBelow);
  return console.inputNumber(kSelectPrompt, false);
}

DialogueState runMainMenu(Console& console, BelkoRecords& records) {
  deriveMenuValues(records.economics);
  records.menuSelection = askMenuSelection(console, {4, kMenuTitle, 4, kMenuItems, 3});

  const float choice = records.menuSelection;
  if (choice == 0) {
    console.clearConsole();
    return DialogueState::ProgramEnd;
  }
  if (choice == 1 || choice == 2) console.clearConsole();
  if (choice == 2) return DialogueState::ExponentialProjection;
  if (choice == 3) return DialogueState::EconomicLimitMenu;
  // 1, and every other number, under the menu still on the screen.
  return DialogueState::HyperbolicProjection;
}

DialogueState runState(DialogueState state, Console& console, BelkoRecords& records, platform::Printer& printer) {
  switch (state) {
    case DialogueState::TitleScreen:
      return showTitleScreen(console);
    case DialogueState::NoticeScreen:
      return showNoticeScreen(console);
    case DialogueState::IdentificationEntry:
      return runIdentification(console, records.economics);
    case DialogueState::EconomicEntry:
      return runEconomicEntry(console, records.economics, records.history);
    case DialogueState::DataPointEntry:
      return runDataPointPass(console, records.history, records.fit);
    case DialogueState::ZeroEntryNotice:
      return showZeroEntryNotice(console);
    case DialogueState::CurveFitting:
      solveFit(records.fit, records.history.pointCount);
      return DialogueState::MainMenu;
    case DialogueState::MainMenu:
      return runMainMenu(console, records);
    case DialogueState::HyperbolicProjection:
      return runProjection(console, records, printer, DeclineCurve::Hyperbolic);
    case DialogueState::ExponentialProjection:
      return runProjection(console, records, printer, DeclineCurve::Exponential);
    case DialogueState::EconomicLimitMenu:
      return runEconomicLimitMenu(console, records, printer);
    case DialogueState::ParameterMenu:
      return runParameterMenu(console, records.economics);
    case DialogueState::ProgramEnd:
      break;
  }
  return DialogueState::ProgramEnd;
}

int runBelko(platform::Terminal& terminal, platform::Printer& printer) {
  Console console(terminal);
  BelkoRecords records;
  DialogueState state = DialogueState::TitleScreen;
  while (state != DialogueState::ProgramEnd) state = runState(state, console, records, printer);
  console.flush();
  return 0;
}
