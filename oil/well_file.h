#pragma once

#include <string>
#include <string_view>

#include "platform/files/well_answers.h"

// A BELKO well as a CSV file: its named values ("oil price ($/bbl),18.5")
// and one table of its months, a row each, oldest first. The names are
// matched without regard to case, blanks or the unit in parentheses; the
// table's columns come in any order, and other columns are passed over, so
// that a production database's export ("Date,Oil (bbl),Gas (mcf),Water
// (bbl)", dates such as 2019-01-31) is read as it is.

namespace belko {

// The names a well file's values and columns go by, as --csv writes them.
namespace well_names {
inline constexpr std::string_view kOperator = "operator";
inline constexpr std::string_view kWell = "well";
inline constexpr std::string_view kFirstMonth = "first month";  // Jan .. Dec
inline constexpr std::string_view kFirstYear = "first year";    // as BELKO asks it: 90
inline constexpr std::string_view kOilPrice = "oil price ($/bbl)";
inline constexpr std::string_view kPriceChange = "annual price change";
inline constexpr std::string_view kSeveranceTax = "severance tax";
inline constexpr std::string_view kExpense = "monthly expense ($)";
inline constexpr std::string_view kExpenseChange = "annual expense change";
inline constexpr std::string_view kDivisionOrderInterest = "division order interest";
inline constexpr std::string_view kWorkingInterest = "working interest";
inline constexpr std::string_view kDiscountRate = "discount rate";
inline constexpr std::string_view kProductionTable = "production";
inline constexpr std::string_view kMonth = "month";  // 1990-01; or a date, 1990-01-31; all empty: none
inline constexpr std::string_view kDate = "date";
inline constexpr std::string_view kLabel = "label";  // Jan 90, as the screen shows it; not read
inline constexpr std::string_view kOil = "oil (bbl)";
}  // namespace well_names

// The file's values as the dialogue's answers, in the order it asks them
// (the start screens' keys first), or the file's faults. The file's own
// rules are checked here (names, cells, numbers, months that follow one
// another, no negative month, two months of oil at least); the dialogue's
// own by a run of it. A month of no oil (0 or an empty cell) is shut in: it
// answers its wait with waits::kShutIn.
// The months are a series read again from the bytes as they are asked
// for: the bytes must outlive the answers.
// A table with a well column (platform/tables/well_groups.h) holds one
// well, or the well named by wellName: the rows of others are passed over.
platform::WellAnswers readWellFile(std::string_view bytes, std::string_view wellName = {});

// A table that --csv writes after the well's (its name without blanks and
// case): passed over when the file is read.
bool isResultTable(std::string_view name);

// Whether a name (csvName's form: "depthft") is one of the file's named
// values: before the table, or an export's column of one value a well.
bool isValueName(std::string_view name);

// A year as a spreadsheet reads a two-digit one: 30 to 99 are 19xx, 0 to 29
// 20xx; other years as they are.
long fullYear(long year);

}  // namespace belko
