#pragma once

#include <string>
#include <vector>

#include "oil/dialogue.h"
#include "oil/typed_input.h"
#include "tests/support/scripted_terminal.h"

namespace belko_testing {

using namespace belko;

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
  return belko::runBelko(console.terminal, printer);
}

// A whole run from the title screen on a scripted keyboard, to its end or
// until its keys run out, with a printer that keeps (or refuses) reports.
struct BelkoRun {
  explicit BelkoRun(const std::string& keys, bool printerRefuses = false) : console(testing_support::typed(keys)) {
    printer.refuse = printerRefuses;
    try {
      ended = belko::runBelko(console.terminal, printer) == 0;
    } catch (const testing_support::InputEnded&) {
    }
  }
  testing_support::ScriptedConsole console;
  testing_support::RecordingPrinter printer;
  bool ended = false;  // the program ended by itself, with status 0
};

// A well from the start keys to the main menu's "Select " prompt: August
// 89, three points (1000, 800, 640), so the first projected month is
// November 89; $18.50 rising 6 % a year, 5 % severance tax, $1200 a month
// rising 3 % a year, 0.875 revenue interest, the whole working interest,
// 10 % discounting.
inline const std::string kWellToMenu =
    "kkACME\nW1\nAUG\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n";

// Printed lines joined with CR LF, each line ended.
inline std::string paper(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The operator, the well and the parameter lines of a report on the well of
// kWellToMenu, or on one with another annual price change and monthly
// expense (as printed through their pictures).
inline std::string parameterBlock(std::string_view priceChange = "   0.0600", std::string_view expense = "1200.00") {
  return paper({
      "              ACME",
      "              W1",
      "",
      "              Price per bbl.           18.50",
      "              Annual increase        " + std::string(priceChange),
      "              Severance tax             0.0500",
      "              Monthly expense        " + std::string(expense),
      "              Annual increase           0.0300",
      "              Revenue interest          0.875000",
      "              Working interest          1.000000",
      "              Cash flow discounted @    0.1000",
  });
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

// The lines of printed bytes, each without its CR LF.
inline std::vector<std::string> paperLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// What stands in zone 2 of each table line ("Nov 89", "Annual"), and "" for
// an empty line; lines that do not start in zone 2 are left out.
inline std::vector<std::string> zoneTwoLabels(const std::string& bytes) {
  std::vector<std::string> labels;
  for (const std::string& line : paperLines(bytes)) {
    if (line.empty()) {
      labels.push_back("");
    } else if (line.size() > 14 && line.find_first_not_of(' ') == 14) {
      std::string label = line.substr(14, 14);
      while (!label.empty() && label.back() == ' ') label.pop_back();
      labels.push_back(label);
    }
  }
  return labels;
}

}  // namespace belko_testing
