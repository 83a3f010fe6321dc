// A field's well values: the well's own before the deck's, and the places
// their refusals are told at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/field_values.h"

namespace {

using platform::WellAnswer;
using platform::WellAnswers;

WellAnswer answer(std::string wait, std::string text, long row, std::size_t column, bool tryingOnly = false) {
  WellAnswer a;
  a.wait = std::move(wait);
  a.text = std::move(text);
  a.row = row;
  a.column = column;
  a.tryingOnly = tryingOnly;
  return a;
}

TEST(FieldValues, TheWellsOwnComeFirstAndRefusalsAreToldWhereTheValueStands) {
  // The well's "rate" is marked as only tried, so find passes it over and gives the deck's "9";
  // "price" stands in both, and the well's "80" wins.
  const std::vector<WellAnswer> well = {answer("price", "80", 3, 2), answer("rate", "x", 4, 2, true)};
  WellAnswers deck;
  deck.answers = {answer("price", "60", 2, 2), answer("rate", "9", 5, 0), answer("tax", "-1", 7, 3)};
  const program::FieldValues values(well, deck);

  ASSERT_NE(values.find("price"), nullptr);
  EXPECT_EQ(values.find("price")->text, "80");  // the well's, not the deck's
  ASSERT_NE(values.find("rate"), nullptr);
  EXPECT_EQ(values.find("rate")->text, "9");  // a value only tried is no value
  EXPECT_EQ(values.find("expense"), nullptr);

  // A refused value of the well's own puts its place in the fault's row and column, and the reason
  // names no place.
  const platform::WellFault own = values.refusedAt(*values.find("price"), "Too high.");
  EXPECT_EQ(own.row, 3);
  EXPECT_EQ(own.column, 2u);
  EXPECT_EQ(own.reason, "'80' is refused: Too high.");
  struct Case {
    const char* wait;
    std::string reason;
  };
  // For a deck's value the place goes into the reason instead, and the fault's row and column are
  // 0. A column of 0 is left out: "rate" at row 5, column 0 is told as row 5 alone.
  const std::vector<Case> cases = {
      {"rate", "the deck's row 5: '9' is refused: No."},
      {"tax", "the deck's row 7, column 3: '-1' is refused: No."},
  };
  for (const Case& c : cases) {
    // find can give null, so a wait listed above must be one that is held.
    const platform::WellFault fault = values.refusedAt(*values.find(c.wait), "No.");
    EXPECT_EQ(fault.row, 0) << c.wait;
    EXPECT_EQ(fault.column, 0u) << c.wait;
    EXPECT_EQ(fault.reason, c.reason);
  }
  EXPECT_EQ(program::FieldValues::missing("oil price").reason, "no 'oil price' in the well file or the deck");
}

}  // namespace
