/*
 * Checks how a column header is turned into a kind and a unit, by running one table of headers
 * through columnName. A row pairs a header with the kind and unit expected of it, and a single
 * test walks the table. A new spelling needs only a new row.
 */
#include "platform/tables/column_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ColumnKind;

struct NameCase {
  const char* header;
  ColumnKind kind;
  // The unit in the header's own case: OIL_BBL gives BBL, Oil (bbl) gives bbl. It is empty when
  // none is expected, as for Days BBL, whose kind is other.
  const char* unit;
};

// Near misses matter as much as matches: Gasoline begins with gas and Oil Rate with oil, yet both
// must be other, so matching on a prefix or first word alone would fail here. PROD_DATE and the
// padded production_month hold case, underscores and outer blanks to make no difference.
const std::vector<NameCase> kNames = {
    // Months.
    {"Date", ColumnKind::date, ""},
    {"date", ColumnKind::date, ""},
    {"Period", ColumnKind::date, ""},
    {"Production Date", ColumnKind::date, ""},
    {"Production Month", ColumnKind::date, ""},
    {"Prod Date", ColumnKind::date, ""},
    {"Prod. Date", ColumnKind::date, ""},
    {"Report Date", ColumnKind::date, ""},
    {"ReportDate", ColumnKind::date, ""},
    {"PROD_DATE", ColumnKind::date, ""},
    {" production_month ", ColumnKind::date, ""},
    {"Test Date", ColumnKind::date, ""},
    {"Month", ColumnKind::month, ""},
    {"MONTH", ColumnKind::month, ""},
    {"Year", ColumnKind::year, ""},
    // Oil.
    {"Oil", ColumnKind::oil, ""},
    {"Oil (bbl)", ColumnKind::oil, "bbl"},
    {"oil (bbl)", ColumnKind::oil, "bbl"},
    {"OIL_BBL", ColumnKind::oil, "BBL"},
    {"Oil Production", ColumnKind::oil, ""},
    {"Oil Volume", ColumnKind::oil, ""},
    {"Monthly Oil", ColumnKind::oil, ""},
    {"Oil Prod", ColumnKind::oil, ""},
    {"Oil_Prod", ColumnKind::oil, ""},
    {"Oil Production (bbl)", ColumnKind::oil, "bbl"},
    {"Oil (m3)", ColumnKind::oil, "m3"},
    {"Oil [Sm3]", ColumnKind::oil, "Sm3"},
    {"Oil (Mbbl)", ColumnKind::oil, "Mbbl"},
    {"Oil (bbl/d)", ColumnKind::oil, "bbl/d"},
    // Gas, water and days, never oil.
    {"Gas", ColumnKind::gas, ""},
    {"Gas (mcf)", ColumnKind::gas, "mcf"},
    {"GAS_MCF", ColumnKind::gas, "MCF"},
    {"Gas Production", ColumnKind::gas, ""},
    {"Monthly Gas", ColumnKind::gas, ""},
    {"Water", ColumnKind::water, ""},
    {"WATER_BBL", ColumnKind::water, "BBL"},
    {"Water (bbl)", ColumnKind::water, "bbl"},
    {"WTR", ColumnKind::water, ""},
    {"Days", ColumnKind::days, ""},
    {"Days Produced", ColumnKind::days, ""},
    {"Producing Days", ColumnKind::days, ""},
    {"DAYS_ON_PRODUCTION", ColumnKind::days, ""},
    // A well's name or number.
    {"Well Name", ColumnKind::well, ""},
    {"Lease", ColumnKind::well, ""},
    {"API", ColumnKind::well, ""},
    {"UWI", ColumnKind::well, ""},
    {"Entity", ColumnKind::well, ""},
    // None of these.
    {"Oil Gravity", ColumnKind::other, ""},
    {"Cumulative Oil", ColumnKind::other, ""},
    {"Oil Rate", ColumnKind::other, ""},
    {"Gas Oil Ratio", ColumnKind::other, ""},
    {"Gasoline", ColumnKind::other, ""},
    {"Days BBL", ColumnKind::other, ""},
    {"BBL", ColumnKind::other, ""},
    {"label", ColumnKind::other, ""},
    {"", ColumnKind::other, ""},
};

TEST(ColumnNames, TellsEachHeadersKindAndUnit) {
  for (const NameCase& c : kNames) {
    const platform::ColumnName name = platform::columnName(c.header);
    // The kinds are compared as ints, so their words are added to make a failure readable. EXPECT
    // lets the loop go on, so one run reports all mismatches.
    EXPECT_EQ(static_cast<int>(name.kind), static_cast<int>(c.kind))
        << c.header << ": " << platform::columnKindWord(name.kind) << ", not " << platform::columnKindWord(c.kind);
    EXPECT_EQ(name.unit, c.unit) << c.header;
  }
}

}  // namespace
