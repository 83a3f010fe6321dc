/*
 * Drives the dialogue from the title screen to the main menu and checks what stands on the 25
 * rows, which state comes next and the exit status. In whole runs a scripted keyboard feeds the
 * program: if the keys run out, InputEnded is thrown and the screen can be examined as it waits at
 * that prompt; if the program ends by itself, its status is checked. Other tests call a state
 * directly with records filled by hand, so that derived values and the returned state can be read.
 * The scripts depend on the order of the questions.
 */
#include "oil/dialogue.h"
#include "oil/fit.h"
#include "oil/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;

using belko_testing::expectScreen;
using belko_testing::kEconomics;
using belko_testing::runStates;
using testing_support::InputEnded;
using testing_support::ScriptedConsole;
using testing_support::typed;

// From the title screen to the main menu's "Select " prompt.
const std::string kToMainMenu = "kkACME\nW1\n" + kEconomics + "2\n100\n50\n";

// Every row of screen() ends in a newline, so 25 cleared rows read as 25 newlines.
const std::string kBlankScreen(25, '\n');

TEST(StartScreens, TheTitleScreenShowsTheNameAndWaitsForAKey) {
  ScriptedConsole console;
  EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
  expectScreen(console, {
                            {2, "                                 BELKO"},
                            {4, "    Decline analysis program utilizing both Hyperbolic and Exponential"},
                            {5, "    decline options with an economic limits option for both."},
                            {12, "    Enter Any key"},
                        });
}

TEST(StartScreens, TheNoticeShowsSevenIndentedLinesOfDisclaimer) {
  ScriptedConsole console{typed("k")};
  EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
  EXPECT_EQ(console.row(5), "                                 **NOTICE**") << console.screen();
  EXPECT_EQ(console.row(18), "    Enter Any key") << console.screen();
  for (int r : {0, 1, 2, 3, 4, 6, 14, 15, 16, 17, 19}) EXPECT_EQ(console.row(r), "") << "row " << r;
  for (int r = 7; r <= 13; ++r) {
    const std::string line = console.row(r);
    EXPECT_EQ(line.find_first_not_of(' '), 14u) << "row " << r << ": \"" << line << "\"";
  }
  const std::string screen = console.screen();
  // Only fragments of the wording are checked, but each must stand whole on one row, because
  // screen() puts a newline between rows.
  for (const char* substance : {"opinions", "guaranteed", "liability", "loss, cost, damage or"}) {
    EXPECT_NE(screen.find(substance), std::string::npos) << substance << " in\n" << screen;
  }
}

TEST(StartScreens, AnyKeyEndsTheWaitAndNothingOfAnArrowReachesTheOperatorPrompt) {
  // The up arrow answers the title screen and F10 the notice. Each must be used up whole: a part
  // left in the queue would appear at the prompt in front of ACME.
  ScriptedConsole console{{platform::kKeyUp}};
  console.keys.add({platform::kKeyF10});
  console.keys.add(typed("ACME\n"));
  EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
  expectScreen(console, {{4, "Enter Operator  ACME"}, {6, "Enter well name"}});
}

TEST(Identification, AnOperatorOfExactlyZeroEndsTheProgramOnACleanScreen) {
  ScriptedConsole console{typed("kk0\n")};
  EXPECT_EQ(belko_testing::runBelko(console), 0);
  EXPECT_EQ(console.screen(), kBlankScreen);
}

TEST(Identification, OtherNamesLikeZeroAreOrdinaryNames) {
  // The operator is compared as text. 00 and a 0 with a blank are zero as numbers, yet they pass
  // as names and the well is asked for.
  for (const char* name : {" 0", "00", "O", "0 "}) {
    ScriptedConsole console{typed(std::string("kk") + name + "\n")};
    EXPECT_THROW(belko_testing::runBelko(console), InputEnded) << "\"" << name << "\"";
    EXPECT_EQ(console.row(6), "Enter well name") << console.screen();
  }
}

TEST(MainMenu, TheMenuStandsAtItsRows) {
  ScriptedConsole console{typed(kToMainMenu)};
  EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
  expectScreen(console, {
                            {4, "                             Selection Menu"},
                            {9, "                          0-Exit program"},
                            {10, "                          1-Hyperbolic decline"},
                            {11, "                          2-Exponential decline"},
                            {12, "                          3-Economic limit projection"},
                            {16, "Select"},
                        });
  // Rows are read without trailing blanks; column 7, counted from 0, shows that the blank after
  // the six letters of Select was written.
  EXPECT_EQ(console.terminal.column(), 7);
}

TEST(MainMenu, LettersGetRedoFromStartAndTheSelectPromptAgain) {
  ScriptedConsole console{typed(kToMainMenu + "abc\n")};
  EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
  EXPECT_EQ(console.row(16), "Select abc") << console.screen();
  EXPECT_EQ(console.row(17), "Redo from start") << console.screen();
  EXPECT_EQ(console.row(18), "Select") << console.screen();
}

TEST(MainMenu, ZeroOrEnterAloneEndsWithStatusZeroOnACleanScreen) {
  // The choice is read as a number, so an empty line, 0.0 and a 0 between blanks all count as
  // zero, unlike the operator's name.
  for (const char* choice : {"0", "", "0.0", " 0 "}) {
    ScriptedConsole console{typed(kToMainMenu + choice + "\n")};
    EXPECT_EQ(belko_testing::runBelko(console), 0) << "\"" << choice << "\"";
    EXPECT_EQ(console.screen(), kBlankScreen) << "\"" << choice << "\"";
  }
}

// Each choice opens its screen: the projections ask for their count, the
// economic-limit choice shows that menu, and an unlisted number runs the
// hyperbolic projection under the menu still on the screen.
TEST(MainMenu, EachChoiceOpensItsScreen) {
  struct Case {
    const char* choice;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {"1", 0, std::string(27, ' ') + "Hyperbolic projection"},
      {"2", 4, std::string(26, ' ') + "Exponential projection"},
      {"3", 3, "                        Economic Limit  Selection Menu"},
      // The screen has scrolled up by one row.
      {"4", 3, "                             Selection Menu"},
      {"-1", 15, "Select -1"},
      {"2.5", 15, "Select 2.5"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console{typed(kToMainMenu + c.choice + "\n")};
    EXPECT_THROW(belko_testing::runBelko(console), InputEnded) << c.choice;
    EXPECT_EQ(console.row(c.row), c.text) << "choice " << c.choice << "\n" << console.screen();
  }
  // An unlisted number does not clear the screen. The title would stand on row 17 and the count
  // prompt eight rows lower on row 25, past the last row 24, so everything moves up by one, to 16
  // and 24.
  for (const char* unlisted : {"4", "-1", "2.5"}) {
    ScriptedConsole console{typed(kToMainMenu + unlisted + "\n")};
    EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
    EXPECT_EQ(console.row(16), std::string(27, ' ') + "Hyperbolic projection") << console.screen();
    EXPECT_EQ(console.row(24), "Number of projections") << console.screen();
  }
}

TEST(MainMenu, NetPriceAndMonthlyRateAreDerivedAtEveryEntry) {
  // Each of the two calls of runMainMenu below takes one of these zeros.
  ScriptedConsole console{typed("0\n0\n")};
  Console belko(console.terminal);
  BelkoRecords records;
  records.economics.oilPrice = 20;
  records.economics.severanceTax = 0.05f;
  records.economics.divisionOrderInterest = 0.875f;
  records.economics.annualInterestRate = 0.12f;
  EXPECT_EQ(runMainMenu(belko, records), DialogueState::ProgramEnd);
  EXPECT_EQ(records.economics.netPrice, 16.625f) << "(20 - 20 x 0.05) x 0.875";
  EXPECT_EQ(records.economics.monthlyInterestRate, 0.01f);

  // The inputs change between the calls, so a value kept from the first would show: (40 - 40 x
  // 0.05) x 0.875 = 33.25, and 0.06 / 12 = 0.005.
  records.economics.oilPrice = 40;
  records.economics.annualInterestRate = 0.06f;
  runMainMenu(belko, records);
  EXPECT_EQ(records.economics.netPrice, 33.25f);
  EXPECT_EQ(records.economics.monthlyInterestRate, 0.005f);
}

TEST(MainMenu, DispatchFollowsTheChoice) {
  struct Case {
    const char* choice;
    DialogueState next;
    bool cleared;
  };
  // 1.5 is not rounded to 1: both lead to the hyperbolic projection, but the exact 1 clears the
  // screen and 1.5 leaves the menu standing, as 3 does.
  const Case cases[] = {
      {"0", DialogueState::ProgramEnd, true},
      {"1", DialogueState::HyperbolicProjection, true},
      {"2", DialogueState::ExponentialProjection, true},
      {"3", DialogueState::EconomicLimitMenu, false},
      {"4", DialogueState::HyperbolicProjection, false},
      {"-1", DialogueState::HyperbolicProjection, false},
      {"1.5", DialogueState::HyperbolicProjection, false},
  };
  for (const Case& c : cases) {
    ScriptedConsole console{typed(std::string(c.choice) + "\n")};
    Console belko(console.terminal);
    BelkoRecords records;
    EXPECT_EQ(runMainMenu(belko, records), c.next) << c.choice;
    EXPECT_EQ(console.screen() == kBlankScreen, c.cleared) << "choice " << c.choice << "\n" << console.screen();
    EXPECT_EQ(records.menuSelection, std::stof(c.choice));
  }
}

TEST(CurveFitting, SolvesBothCurvesWithTheCountAsTypedAndGoesToTheMainMenu) {
  ScriptedConsole console;
  Console belko(console.terminal);
  BelkoRecords records;
  addPoint(records.fit, 1, 100);
  addPoint(records.fit, 2, 50);
  // The solver takes the count from the history and not from the points added, so the two must
  // agree. With 100 at X = 1 and 50 at X = 2 the exponent is ln(50 / 100) / ln(2 / 1) = -1.
  records.history.pointCount = 2;
  EXPECT_EQ(runStates(DialogueState::CurveFitting, DialogueState::MainMenu, belko, records), DialogueState::MainMenu);
  EXPECT_NEAR(records.fit.hyperbolicExponent, -1.0, 5e-5);
  EXPECT_EQ(console.screen(), kBlankScreen) << "nothing is shown";
}

TEST(WholeRun, FromTheTitleToMenuChoiceZeroEndsWithStatusZero) {
  ScriptedConsole console{typed(kToMainMenu + "0\n")};
  EXPECT_EQ(belko_testing::runBelko(console), 0);
  // No key may be left over, so the script and the questions asked match one for one up to the
  // end.
  EXPECT_EQ(console.keys.remaining(), 0u);
}

}  // namespace
