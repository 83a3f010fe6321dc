// BELKO's part of a field: what stops a well, in the dialogue's words, at
// its place; a deck's values where the well has none, the well's own first.
#include "oil/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oil/well_file.h"

namespace {

// The discount rate must stay the last of these eight lines: one case cuts the text at "discount"
// to put its own rate there, and expects the refusal at the deck's row 8.
const std::string kEconomics =
    "oil price ($/bbl),18.5\nannual price change,0.05\nseverance tax,0.07\nmonthly expense ($),1500\n"
    "annual expense change,0.03\ndivision order interest,0.875\nworking interest,1\ndiscount rate,0.1\n";
// The three months add up to 1000 + 800 + 640 = 2440, the cumulative the cases expect.
const std::string kMonths = "month,oil (bbl)\n1990-01,1000\n1990-02,800\n1990-03,640\n";

// The fault, or the row's first cells: months, shut-in months, cumulative,
// hyperbolic a.
std::string shown(const std::string& file, const std::string& deck = "") {
  const program::FieldProgram& field = belko::fieldProgram();
  const platform::WellAnswers well = field.readWellFile(file, {});
  if (!well.faults.empty()) return "file: " + well.faults.front().reason;
  // The deck goes through the same reader as the well. A value refused in it comes back as the
  // outcome's fault, since only the well's own faults are looked at above.
  const program::FieldOutcome outcome = field.computeWell(well, field.readWellFile(deck, {}), false);
  if (outcome.fault) {
    // Row 0, column 0 stands for a fault with no place in the well file, such as a missing value
    // or one that came from the deck.
    return "row " + std::to_string(outcome.fault->row) + ", column " + std::to_string(outcome.fault->column) + ": " +
           outcome.fault->reason;
  }
  // std::to_string writes six decimals, so three months read "3.000000"; without an operator the
  // text starts with " | ".
  return outcome.operatorName + " | " + std::to_string(outcome.cells[0].number) + " " +
         std::to_string(outcome.cells[1].number) + " " + std::to_string(outcome.cells[2].number);
}

TEST(BelkoField, GivesAWellsFiguresOrWhatStopsThem) {
  struct Case {
    const char* what;
    std::string file, deck, expected;
  };
  // In the last case the 0 for February counts as a month shut in: still 3 months, 1 of them shut
  // in, and 1000 + 640 = 1640 in all.
  const std::vector<Case> cases = {
      {"every value in the well", "operator,A\n" + kEconomics + kMonths, "", "A | 3.000000 0.000000 2440.000000"},
      {"the economics from the deck, the operator the well's own", "operator,A\n" + kMonths,
       "operator,Deck Co\n" + kEconomics, "A | 3.000000 0.000000 2440.000000"},
      {"nothing in the deck", kMonths, "", "row 0, column 0: no 'oil price ($/bbl)' in the well file or the deck"},
      {"an annual change the dialogue refuses", "oil price ($/bbl),18.5\nannual price change,12\n" + kMonths,
       kEconomics, "row 2, column 2: '12' is refused: An annual change must be below 12"},
      {"a discount rate the dialogue refuses", kMonths, kEconomics.substr(0, kEconomics.find("discount")) +
                                                           "discount rate,-12\n",
       "row 0, column 0: the deck's row 8, column 2: '-12' is refused: An annual interest rate must be above -12"},
      {"a month shut in keeps its place", "month,oil (bbl)\n1990-01,1000\n1990-02,0\n1990-03,640\n", kEconomics,
       " | 3.000000 1.000000 1640.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.file, c.deck), c.expected) << c.what;
}

}  // namespace
