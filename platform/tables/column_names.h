#pragma once

#include <string>
#include <string_view>

// A table's columns by the names exports give them, matched without regard
// to case, blanks, '_', '-' and '.': "Production Date", "PROD_DATE" and
// "prod. date" are one. The unit comes from the header's parentheses or
// brackets ("Oil (m3)"), or from a unit word after the name ("OIL_BBL",
// "Gas MCF"). Gas, water, days and a well's name or number are told too,
// so that a program keeps them or passes them over and never takes one for
// another. Pure.

namespace platform {

enum class ColumnKind {
  other,  // none of these
  date,   // Date, Period, Production Date, Prod Date, Report Date, Test Date, ...
  month,  // Month: a date, or beside a Year column the month of that year
  year,   // Year
  oil,    // Oil, Oil (bbl), OIL_BBL, Oil Production, Oil Volume, Monthly Oil, Oil Prod
  gas,    // Gas, Gas (mcf), GAS_MCF, Gas Production, ...
  water,  // Water, Water (bbl), WATER_BBL, ...
  days,   // Days, Days Produced, Producing Days, ...
  well,   // Well, Well Name, Lease, API, UWI, Entity
};

struct ColumnName {
  ColumnKind kind = ColumnKind::other;
  std::string unit;  // as written ("m3", "BBL"); empty: none given
};

// What a header names.
ColumnName columnName(std::string_view header);

// What a kind holds, for a summary or a refusal: "months", "oil", ...
std::string_view columnKindWord(ColumnKind kind);

}  // namespace platform
