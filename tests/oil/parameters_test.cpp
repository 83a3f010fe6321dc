/*
 * Checks the menu that changes a well's economics after entry. Most tests call runParameterMenu
 * directly on a scripted console: one call draws the menu, reads a selection and, for an item, its
 * new value, then returns the state to go to next. When the typed keys run out the read throws
 * InputEnded, which the tests use to stop the dialogue at a prompt and look at the screen. The
 * last test plays the whole program to see a changed price reach the next projection.
 */
#include "oil/parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;

using belko_testing::BelkoRun;
using belko_testing::expectScreen;
using belko_testing::kWellToMenu;
using testing_support::ScriptedConsole;
using testing_support::typed;

// The well's economics as the entry stores them.
WellEconomics wellEconomics() {
  // The price and expense changes are held per month although they are typed and shown per year:
  // 0.06 / 12 = 0.005 and 0.03 / 12 = 0.0025. The interest rate in this record stays annual.
  WellEconomics economics;
  economics.oilPrice = 18.5f;
  economics.monthlyPriceChange = 0.005f;
  economics.severanceTax = 0.05f;
  economics.monthlyExpense = 1200;
  economics.monthlyExpenseChange = 0.0025f;
  economics.divisionOrderInterest = 0.875f;
  economics.workingInterest = 1;
  economics.annualInterestRate = 0.1f;
  return economics;
}

TEST(ParameterMenu, TheMenuStandsAtItsRowsWithTheValuesThroughTheirPictures) {
  ScriptedConsole console;
  Console belko(console.terminal);
  WellEconomics economics = wellEconomics();
  // No keys are typed, so the call draws the menu and ends at its first read.
  EXPECT_THROW(runParameterMenu(belko, economics), testing_support::InputEnded);
  expectScreen(console, {
                            {4, "                          Select entry to change or n"},
                            {7, "                       1-Price per barrel         18.50"},
                            {8, "                       2-Annual price change       0.0600"},
                            {9, "                       3-State tax                 0.0500"},
                            {10, "                       4-Monthly expense        1200.00"},
                            {11, "                       5-Annual expense change     0.0300"},
                            {12, "                       6-Divison order interest    0.875000"},
                            {13, "                       7-Working interest          1.000000"},
                            {14, "                       8-Annual Interest rate      0.1000"},
                            {18, "     Select"},
                        });
  // The cursor waits two blanks after the prompt: 5 blanks, the 6 letters of Select and 2 more
  // blanks make column 13.
  EXPECT_EQ(console.terminal.column(), 13);
}

TEST(ParameterMenu, EachItemStoresItsValueAndTheMenuIsDrawnAgain) {
  struct Case {
    const char* item;
    const char* typed;
    // A pointer to the member lets one loop check a different field for each item.
    float WellEconomics::*field;
    float stored;
    int row;
    const char* shown;
  };
  // Items 2 and 5 are stored divided by 12 and shown multiplied back: -0.12 is kept as -0.01 and
  // appears as -0.1200. The other items are stored as typed.
  const Case cases[] = {
      {"1", "25", &WellEconomics::oilPrice, 25, 7, "  25.00"},
      {"2", "0.06", &WellEconomics::monthlyPriceChange, 0.005f, 8, "   0.0600"},
      {"3", "0.07", &WellEconomics::severanceTax, 0.07f, 9, "   0.0700"},
      {"4", "1500", &WellEconomics::monthlyExpense, 1500, 10, "1500.00"},
      {"5", "-0.12", &WellEconomics::monthlyExpenseChange, -0.01f, 11, "  -0.1200"},
      {"6", "0.8", &WellEconomics::divisionOrderInterest, 0.8f, 12, "   0.800000"},
      {"7", "0.5", &WellEconomics::workingInterest, 0.5f, 13, "   0.500000"},
      {"8", "0.1", &WellEconomics::annualInterestRate, 0.1f, 14, "   0.1000"},
  };
  const char* prompts[] = {"Enter price per barrel",      "Enter annual price change",
                           "Enter state tax",             "Enter monthly operating expense",
                           "Enter annual expense change", "Enter division order interest",
                           "Enter working interest",      "Enter annual interest rate"};
  for (const Case& c : cases) {
    // Only the item number is typed, so the input ends at that item's own prompt, which can then
    // be read on row 20.
    ScriptedConsole console{typed(std::string(c.item) + "\n")};
    Console belko(console.terminal);
    WellEconomics economics = wellEconomics();
    EXPECT_THROW(runParameterMenu(belko, economics), testing_support::InputEnded);
    // The prompts stand in item order, so the digit less '1' is the index: item 3 gives
    // prompts[2].
    EXPECT_EQ(console.row(20), std::string("     ") + prompts[c.item[0] - '1']) << console.screen();

    ScriptedConsole changed{typed(std::string(c.item) + "\n" + c.typed + "\n")};
    Console again(changed.terminal);
    // With a value typed the call returns instead of throwing. It asks for the same menu again,
    // and the second call below draws it from the changed record.
    EXPECT_EQ(runParameterMenu(again, economics), DialogueState::ParameterMenu) << c.item;
    EXPECT_EQ(economics.*c.field, c.stored) << "item " << c.item;
    EXPECT_THROW(runParameterMenu(again, economics), testing_support::InputEnded);
    // From column 48 on the row holds just the value with the leading blanks of its picture.
    EXPECT_EQ(changed.row(c.row).substr(48), c.shown) << changed.screen();
  }
}

TEST(ParameterMenu, SelectionsGoToTheMainMenuAnItemOrTheEnd) {
  // Numeric size does not decide where a selection leads: 80 goes to the main menu but 10 ends the
  // program. As text, n, x, 9 and 80 sort after 8, while 0, 10, 1.5, -1 and 3 4 sort before it.
  // Blanks or quotes around an item number are dropped, and the 0.1 after it is the item's new
  // value.
  const std::pair<const char*, DialogueState> cases[] = {
      {"n", DialogueState::MainMenu},      {"N", DialogueState::MainMenu},     {"9", DialogueState::MainMenu},
      {"", DialogueState::MainMenu},       {"x", DialogueState::MainMenu},     {"80", DialogueState::MainMenu},
      {"0", DialogueState::ProgramEnd},    {"10", DialogueState::ProgramEnd},  {"1.5", DialogueState::ProgramEnd},
      {"-1", DialogueState::ProgramEnd},   {"3 4", DialogueState::ProgramEnd}, {" 3 \n0.1", DialogueState::ParameterMenu},
      {"\"2\"\n0.1", DialogueState::ParameterMenu},
  };
  for (const auto& [selection, next] : cases) {
    ScriptedConsole console{typed(std::string(selection) + "\n")};
    Console belko(console.terminal);
    WellEconomics economics = wellEconomics();
    EXPECT_EQ(runParameterMenu(belko, economics), next) << "\"" << selection << "\"";
    if (next == DialogueState::ProgramEnd) {
      EXPECT_EQ(console.row(4), "                          Select entry to change or n") << "menu left on the screen";
    }
  }
}

// An answer with a comma is refused as a whole, so item 1 is not opened. The prompt comes again
// two rows down, without the menu being redrawn.
TEST(ParameterMenu, ACommaGetsRedoFromStartAndTheSelectPromptAgain) {
  ScriptedConsole console{typed("1,2\n")};
  Console belko(console.terminal);
  WellEconomics economics = wellEconomics();
  EXPECT_THROW(runParameterMenu(belko, economics), testing_support::InputEnded);
  EXPECT_EQ(console.row(18), "     Select  1,2") << console.screen();
  EXPECT_EQ(console.row(19), "Redo from start") << console.screen();
  EXPECT_EQ(console.row(20), "     Select") << console.screen();
}

TEST(ParameterMenu, ValuesThatMakeADivisorZeroAreRefusedLikeAtEntry) {
  // Prices and expenses are divided by powers of one less the monthly change, and 12 / 12 = 1
  // would make that 0. Discounting divides by powers of one plus the monthly rate, which -12 / 12
  // = -1 would make 0.
  const std::pair<const char*, const char*> cases[] = {
      {"2\n12\n", "An annual change must be below 12"},
      {"5\n13\n", "An annual change must be below 12"},
      {"8\n-12\n", "An annual interest rate must be above -12"},
  };
  for (const auto& [keys, reason] : cases) {
    ScriptedConsole console{typed(keys)};
    Console belko(console.terminal);
    WellEconomics economics = wellEconomics();
    EXPECT_THROW(runParameterMenu(belko, economics), testing_support::InputEnded);
    // The reason stands right under the prompt on row 20 and the prompt is repeated below it; the
    // stored values stay as they were.
    EXPECT_EQ(console.row(21), reason) << console.screen();
    EXPECT_EQ(console.row(22).substr(0, 11), "     Enter ") << console.screen();
    EXPECT_EQ(economics.monthlyPriceChange, 0.005f);
    EXPECT_EQ(economics.annualInterestRate, 0.1f);
  }
}

// The new price reaches the next projection through the main menu, on the
// screen and in its report.
TEST(ParameterMenu, AChangedPriceIsUsedByTheNextProjectionAndItsReport) {
  // After the well: hyperbolic projection, one month, no print-out; then in the parameter menu
  // item 1, price 37, and n back to the main menu; then the same projection again, printed this
  // time. The single job is therefore the report made with the new price.
  BelkoRun run(kWellToMenu + "1\n1\nn\n1\n37\nn\n1\n1\ny\n");
  ASSERT_EQ(run.printer.jobs.size(), 1u);
  const std::string& report = run.printer.jobs[0];
  EXPECT_NE(report.find("Price per bbl.           37.00"), std::string::npos) << report;
  // Twice the price: Nov 89 has 584 barrels at 2 x 15.4553 dollars less 1203.
  EXPECT_NE(report.find("              Nov 89         584           16873 "), std::string::npos) << report;
}

}  // namespace
