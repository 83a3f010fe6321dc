// TARVO's figures of a well in a field: the README's well, and each thing
// that stops a well, in the dialogue's words, at its place.
#include "gas/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gas/well_file.h"

namespace {

// Seven lines, so a table appended to it has its headings in row 8 and its first reading in row 9.
// The rows expected in the cases count on that, and a line added here moves them.
const std::string kHead =
    "operator,Acme\nwell,Smith #1\npressures measured at,formation\ndepth (ft),5000\nformation temperature,150\n"
    "pressure base,14.65\nabandonment pressure (psig),500\n";
// The last production, 2000000 mcf, is also what the remaining reserve in the expected figures is
// counted from.
const std::string kReadings =
    "pressure (psig),temperature,cumulative production (mcf),gas gravity\n3000,70,0,0.7\n2500,70,1000000,0.7\n"
    "2000,70,2000000,0.7\n";

// The row's cells as the table writes them ("" for none), or the fault.
std::string shown(const std::string& file, const std::string& deck = "") {
  const program::FieldProgram& field = tarvo::fieldProgram();
  const platform::WellAnswers well = field.readWellFile(file, {});
  // A file that cannot be read stops here with its first reason, marked "file: " to tell it from a
  // fault computeWell reports.
  if (!well.faults.empty()) return "file: " + well.faults.front().reason;
  const platform::WellAnswers deckAnswers = field.readWellFile(deck, {});
  const program::FieldOutcome outcome = field.computeWell(well, deckAnswers, false);
  if (outcome.fault) {
    return "row " + std::to_string(outcome.fault->row) + ", column " + std::to_string(outcome.fault->column) + ": " +
           outcome.fault->reason;
  }
  // An empty cell adds nothing between its commas, so a figure that moves to another column
  // changes the text. std::to_string gives each number six decimals, and the expected rows are
  // written that way.
  std::string text;
  for (std::size_t k = 0; k < outcome.cells.size(); ++k) {
    const program::FieldCell& cell = outcome.cells[k];
    text += (k ? "," : "") + (cell.kind == program::FieldCell::Kind::Number ? std::to_string(cell.number)
                              : cell.kind == program::FieldCell::Kind::Text ? cell.text
                                                                            : std::string());
  }
  return text;
}

TEST(TarvoField, GivesAWellsFiguresOrWhatStopsThem) {
  // This cuts from the abandonment line to the end, which loses no other answer only while that
  // line stays last in kHead.
  const std::string noAbandonment = kHead.substr(0, kHead.find("abandonment"));
  struct Case {
    const char* what;
    std::string file, deck, expected;
  };
  // In the README's well the trend meets zero P/Z at 3695.208933 / 0.00056987, about 6484326 mcf.
  // At abandonment, 500 + 14.65 = 514.65 psia, it stands at 5581222 mcf, and taking off the
  // 2000000 produced leaves 3581222. Row 0, column 0 marks a fault with no place in the well file;
  // one in the deck names its own row and column in the reason. Gravity 2 fails because 150 F is
  // 610 R against a pseudo-critical temperature of about 823.2, which gives 0.7410. Without a
  // trend line the figures stay empty and the last cell says why.
  const std::vector<Case> cases = {
      {"the README's well", kHead + kReadings, "",
       "3.000000,2000000.000000,-0.000570,3695.208933,0.999905,6484326.511630,5581222.330143,3581222.330143,,"},
      {"the abandonment pressure from the deck", noAbandonment + kReadings, "abandonment pressure (psig),500\n",
       "3.000000,2000000.000000,-0.000570,3695.208933,0.999905,6484326.511630,5581222.330143,3581222.330143,,"},
      {"the deck's abandonment pressure refused, at the deck's place", noAbandonment + kReadings,
       "pressure base,14.65\nabandonment pressure (psig),-20\n",
       "row 0, column 0: the deck's row 2, column 2: '-20' is refused: That is below 0 psia (gauge plus pressure "
       "base)."},
      {"no abandonment pressure", noAbandonment + kReadings, "",
       "row 0, column 0: no 'abandonment pressure (psig)' in the well file or the deck"},
      {"a pressure below 0 psia", kHead + "pressure (psig),temperature,cumulative production (mcf),gas gravity\n"
                                          "3000,70,0,0.7\n-20,70,10,0.7\n", "",
       "row 10, column 1: '-20' is refused: That is below 0 psia (gauge plus pressure base)."},
      {"a reading outside Gopal's equations", kHead + "pressure (psig),temperature,cumulative production (mcf),"
                                                      "gas gravity\n3000,70,0,0.7\n3000,70,10,2\n", "",
       "row 10, column 4: reading 2 is refused: Point No. 2: reduced temp. 0.7410 at the formation, Z needs 1.05 "
       "to 3.0"},
      {"equal productions: no line", kHead + "pressure (psig),temperature,cumulative production (mcf),gas gravity\n"
                                             "3000,70,0,0.7\n2900,70,0,0.7\n", "",
       "2.000000,0.000000,,,,,,,,No trend line: every point has the same cumulative production."},
      {"a depth too deep for a tubing head", "pressures measured at,tubing head\nliquids,no\ndepth,200000\n"
                                             "formation temperature,150\npressure base,14.65\n" + kReadings,
       "abandonment pressure (psig),500\n",
       "row 3, column 2: '200000' is refused: The depth must be at most 100000 feet."},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.file, c.deck), c.expected) << c.what;
}

}  // namespace
