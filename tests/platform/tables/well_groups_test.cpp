/*
 * Checks that the rows of a table are gathered under the wells they name and that one well is then
 * picked from them. A header is first tested for being a well column, then names are added with
 * their row numbers, and the groups so built answer the pick. Names meet through a key without
 * case or blanks, while messages show the name itself.
 */
#include "platform/tables/well_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WellGroups, KnowsTheWellColumnByTheNamesExportsGiveIt) {
  // A header has to match as a whole: 'Wells' and 'APIs' fail though each begins with a known
  // name.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Well", true},     {"Well Name", true}, {"WELL_NAME", true}, {" well name ", true}, {"Lease", true},
      {"API", true},      {"uwi", true},       {"Entity", true},    {"Wells", false},      {"Well Type", false},
      {"Oil (bbl)", false}, {"", false},       {"Date", false},     {"APIs", false},
  };
  for (const auto& [header, known] : cases) EXPECT_EQ(platform::isWellColumn(header), known) << header;
  EXPECT_EQ(platform::wellColumn({"Date", "Lease", "API"}), 1u) << "the first of them";
  EXPECT_FALSE(platform::wellColumn({"Date", "Oil"}));
}

TEST(WellGroups, KeepsEachWellInTheOrderOfItsFirstRow) {
  platform::WellGroups groups;
  EXPECT_EQ(groups.add(" Jones 1", 2), 0u);
  EXPECT_EQ(groups.add("JONES1", 3), 0u) << "case and blanks aside";
  EXPECT_EQ(groups.add("Smith 2", 4), 1u);
  EXPECT_EQ(groups.add("jones 1 ", 5), 0u) << "a well whose rows come back";
  ASSERT_EQ(groups.wells().size(), 2u);
  EXPECT_EQ(groups.wells()[0].name, "Jones 1");
  // Rows 2, 3 and 5 are counted here; row 4, between them, belongs to the other well.
  EXPECT_EQ(groups.wells()[0].rows, 3);
  EXPECT_EQ(groups.wells()[1].firstRow, 4);
  ASSERT_TRUE(groups.find("smith 2"));
  EXPECT_EQ(groups.find("smith 2")->name, "Smith 2");
  // The key 'smith' is only the beginning of 'smith2', and a lookup wants the whole key.
  EXPECT_FALSE(groups.find("Smith"));
}

TEST(WellGroups, PicksTheOneWellOrSaysWhyNone) {
  platform::WellGroups one, two, none;
  one.add("A", 2);
  two.add("A", 2);
  two.add("B", 7);
  struct Case {
    const char* what;
    const platform::WellGroups& groups;
    bool hasColumn;
    const char* name;
    std::string picked;  // the key, or "row R: reason"
  };
  const std::vector<Case> cases = {
      {"no column, no name", none, false, "", ""},
      {"no column, a name", none, false, "A",
       "row 0: no column names the wells (Well, Well Name, Lease, API, UWI or Entity) to pick 'A' from"},
      {"one well", one, true, "", "a"},
      {"one well by name", one, true, " a", "a"},
      {"two wells", two, true, "", "row 7: the file holds 2 wells, 'A' (row 2) and 'B' (row 7); pick one with --well-name NAME"},
      {"two wells, one by name", two, true, "b", "b"},
      {"a name not held", two, true, "C", "row 0: no well 'C' in the file; it holds 'A' (row 2) and 'B' (row 7)"},
      {"a column of no rows", none, true, "", ""},
  };
  for (const Case& c : cases) {
    platform::PickedWell picked;
    const auto fault = platform::pickWell(c.groups, c.hasColumn, c.name, picked);
    // A fault is shown with its row, 0 where no single row is to blame; without a fault the key is
    // compared, which stays empty when there was nothing to pick.
    EXPECT_EQ(fault ? "row " + std::to_string(fault->row) + ": " + fault->reason : picked.key, c.picked) << c.what;
  }
}

TEST(WellGroups, NamesTenWellsThenHowManyMore) {
  std::vector<platform::WellGroup> wells;
  for (int k = 1; k <= 3; ++k) wells.push_back({"W" + std::to_string(k), "w" + std::to_string(k), k + 1L, 1});
  EXPECT_EQ(platform::wellList(wells), "'W1' (row 2), 'W2' (row 3) and 'W3' (row 4)");
  for (int k = 4; k <= 10; ++k) wells.push_back({"W" + std::to_string(k), "w" + std::to_string(k), k + 1L, 1});
  const std::string ten = platform::wellList(wells);
  EXPECT_TRUE(ten.ends_with("'W8' (row 9), 'W9' (row 10) and 'W10' (row 11)")) << ten;
  wells.push_back({"W11", "w11", 12, 1});
  // W11 is past the ten that are named, so it is only counted, and the 'and' moves from before W10
  // to the count.
  const std::string eleven = platform::wellList(wells);
  EXPECT_TRUE(eleven.ends_with("'W9' (row 10), 'W10' (row 11) and 1 more")) << eleven;
}

}  // namespace
