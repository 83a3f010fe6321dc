/*
 * Tests number parsing on plain strings, and then cursor movement, centring, clearing and key
 * reading on a scripted terminal. The parsing tests need no screen. The others put a Console on
 * the scripted terminal, act through it and read the rows back, so positions are judged by where
 * the text lands.
 */
#include "gas/console.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scripted_terminal.h"

namespace tarvo {
namespace {

using testing_support::ScriptedConsole;
using testing_support::typed;

struct NumberCase {
  const char* line;
  double expected;
};

TEST(TarvoConsole, LeadingNumberReadsOnlyTheNumberTheLineBeginsWith) {
  // Leading blanks and tabs are skipped, and reading stops at the first character that cannot
  // continue the number. An exponent counts only if it has digits, so "1e" is 1; "0x1A" stops
  // after its 0. A line with no number at its start gives 0.
  const NumberCase cases[] = {
      {"12.5", 12.5},  {"  -3e2 psi", -300}, {"+.5", 0.5},     {"5.", 5},      {"7 8", 7},
      {"1e", 1},       {"2E+3x", 2000},     {"3.9", 3.9},     {"\t42", 42},   {"abc", 0},
      {"", 0},         {"-", 0},            {".", 0},         {"inf", 0},     {"nan", 0},
      {"0x1A", 0},     {"1,5", 1},          {"- 4", 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(leadingNumber(c.line), c.expected) << "line \"" << c.line << "\"";
  }
  // A number too large for a double becomes infinity, not 0.
  EXPECT_TRUE(std::isinf(leadingNumber("1e999")));
}

TEST(TarvoConsole, ACommaAndADigitRightAfterTheNumberTellAFigureTypedWithSeparators) {
  struct Case {
    const char* line;
    double value;
    bool separated;
  };
  // The value is what stands before the comma, so "1,000,000" gives 1, with the flag set. The
  // comma has to touch the number: in "1e,5" the number ends before the e, so the flag stays
  // clear.
  const Case cases[] = {
      {"1,000,000", 1, true}, {"0,7", 0, true},     {"12,5", 12, true},   {"-3,2", -3, true},
      {"  4,5 psi", 4, true}, {"1.5,0", 1.5, true}, {"2e3,5", 2000, true}, {"5.,1", 5, true},
      {"1, 5", 1, false},     {"1,x", 1, false},    {"1,", 1, false},      {"1,,5", 1, false},
      {"1e,5", 1, false},     {"1 ,5", 1, false},   {",5", 0, false},      {"abc,5", 0, false},
      {"1.5", 1.5, false},    {"7 8", 7, false},    {"", 0, false},        {"-,5", 0, false},
  };
  for (const Case& c : cases) {
    const TypedNumber typed = typedNumber(c.line);
    EXPECT_EQ(typed.value, c.value) << "line \"" << c.line << "\"";
    EXPECT_EQ(typed.separated, c.separated) << "line \"" << c.line << "\"";
  }
}

TEST(TarvoConsole, PrintCentredDropsTheRemainderOfTheHalf) {
  // The blanks are half of 78 less the width in columns. A text 25 wide gives 53 / 2 = 26, and the
  // Japanese one counts two columns for each of its wide characters, so 68 / 2 = 34.
  const std::pair<const char*, int> cases[] = {
      {"TARVO ver. 2.0", 32},
      {"Please wait, I'm working.", 26},
      {"Do you want a graph (y/n) ?", 25},
      {"Do you want a print out (y/n) ?", 23},
      {"P\u00e9rez Hermanos N\u00ba 3", 29},  // 19 characters in 21 bytes
      {"\u65e5\u672c\u8a9e abc", 34},           // 7 characters in 10 columns
  };
  for (const auto& [text, blanks] : cases) {
    ScriptedConsole screen;
    Console console(screen.terminal);
    console.printCentred(text);
    EXPECT_EQ(screen.row(0), std::string(blanks, ' ') + text);
  }
}

TEST(TarvoConsole, ClearForPromptBlanksTheScreenAndStartsAtRowFour) {
  ScriptedConsole screen;
  Console console(screen.terminal);
  console.moveCursor(20, 5);
  console.write("old text");
  console.clearForPrompt();
  console.write("next");
  // Four empty rows, the text on row 4 and twenty more rows make up the 25 of the screen.
  EXPECT_EQ(screen.screen(), "\n\n\n\nnext\n" + std::string(20, '\n'));
}

TEST(TarvoConsole, ClearScreenLeavesTheCursorWhereItWas) {
  ScriptedConsole screen;
  Console console(screen.terminal);
  console.moveCursor(3, 7);
  console.clearScreen();
  console.write("x");
  EXPECT_EQ(screen.row(3), "       x");
}

TEST(TarvoConsole, PauseLeavesAWaitingKeyForTheNextRead) {
  ScriptedConsole screen{typed("q")};
  Console console(screen.terminal);
  console.pause();
  // The q is still there to be read, so pause has not taken it.
  EXPECT_EQ(console.waitForKey({"key"}), 'q');
}

TEST(TarvoConsole, ReadNumberEchoesTheLineAndMovesToTheNextRow) {
  ScriptedConsole screen{typed("14.65 psi\n")};
  Console console(screen.terminal);
  console.write("Base:");
  EXPECT_EQ(console.readNumber({"number"}), 14.65);
  console.write("next");
  // The whole line is echoed, including the part after the number that plays no role in the value.
  EXPECT_EQ(screen.row(0), "Base:14.65 psi");
  EXPECT_EQ(screen.row(1), "next");
}

}  // namespace
}  // namespace tarvo
