#pragma once

#include <string>

#include "oil/dialogue.h"
#include "oil/text.h"
#include "tests/support/scripted_terminal.h"

namespace belko_testing {

// The economic answers of a typical well, from the month to the interest
// rate: December 99, $18.50 a barrel rising 6 % a year, 5 % severance tax,
// $1200 a month rising 3 % a year, 0.875 revenue interest, the whole working
// interest, 10 % discounting.
inline const std::string kEconomics = "DEC\n99\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n";

// Runs the dialogue from one state until it reaches `until`, ends, or its
// keys run out; the state it stopped in. Reports go to the printer.
inline DialogueState runStates(DialogueState from, DialogueState until, Console& console, BelkoRecords& records,
                               platform::Printer& printer) {
  DialogueState state = from;
  try {
    while (state != until && state != DialogueState::ProgramEnd) state = runState(state, console, records, printer);
  } catch (const testing_support::InputEnded&) {
  }
  return state;
}

// As above, for a part of the dialogue that prints nothing.
inline DialogueState runStates(DialogueState from, DialogueState until, Console& console, BelkoRecords& records) {
  testing_support::RecordingPrinter printer;
  return runStates(from, until, console, records, printer);
}

// The whole dialogue with a printer that keeps its reports.
inline int runBelko(testing_support::ScriptedConsole& console) {
  testing_support::RecordingPrinter printer;
  return ::runBelko(console.terminal, printer);
}

// Every row of the screen against the expected rows (row number, text);
// rows not listed must be empty.
template <size_t N>
void expectScreen(const testing_support::ScriptedConsole& console, const std::pair<int, std::string> (&rows)[N]) {
  for (int r = 0; r < platform::kScreenRows; ++r) {
    std::string expected;
    for (const auto& [row, text] : rows)
      if (row == r) expected = text;
    EXPECT_EQ(console.row(r), expected) << "row " << r << " of\n" << console.screen();
  }
}

}  // namespace belko_testing
