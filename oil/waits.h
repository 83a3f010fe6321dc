#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/terminal/terminal.h"

// Every wait for input in BELKO, by its name. A name stays the same from
// one version to the next: a saved session gives each answer back at the
// wait of its name, and a well file answers waits by these names. Names are
// lower case; months are counted from 1.
//
//   name                        the prompt
//   "title screen"              Enter Any key (BELKO's title)
//   "notice screen"             Enter Any key (the **NOTICE**)
//   "operator"                  Enter Operator (0 ends the program)
//   "well"                      Enter well name
//   "first month"               Enter month of 1st entry (MMM)
//   "first year"                Enter two number year designation of 1st entry (yy)
//   "oil price"                 Enter gross oil price per bbl.
//   "annual price change"       Enter annual price change (decimal)
//   "severance tax"             Enter state severance tax (decimal)
//   "operating expense"         Enter monthly operating expense
//   "annual expense change"     Enter annual operating expense change (decimal)
//   "division order interest"   Enter division order interest
//   "working interest fraction" Enter working interest fraction
//   "annual interest rate"      Enter annual interest rate, decimal
//   "months"                    Enter number of entry points
//   "month N oil"               Enter data point N ? (barrels of the Nth month,
//                               or kShutIn for a month that produced nothing)
//   "zero entry notice"         the key after "A zero entry is not permitted"
//   "main menu"                 Select (the Selection Menu; 0 ends the program)
//   "limit menu"                Select (the economic limit menu)
//   "projection count"          Enter number of projections
//   "print?"                    Do you want a print out (y/n)
//   "chart key"                 the key that ends the decline chart (--chart)
//   "parameter menu"            Select (Select entry to change or n; a lone 0 ends the program)
//   "price" ... "interest rate" the value chosen in the parameter menu, see kParameterValues

namespace belko::waits {

inline const platform::Wait kTitleScreen{"title screen"};
inline const platform::Wait kNoticeScreen{"notice screen"};
inline const platform::Wait kOperator{"operator"};
inline const platform::Wait kWell{"well"};
inline const platform::Wait kFirstMonth{"first month"};
inline const platform::Wait kFirstYear{"first year"};
inline const platform::Wait kOilPrice{"oil price"};
inline const platform::Wait kAnnualPriceChange{"annual price change"};
inline const platform::Wait kSeveranceTax{"severance tax"};
inline const platform::Wait kOperatingExpense{"operating expense"};
inline const platform::Wait kAnnualExpenseChange{"annual expense change"};
inline const platform::Wait kDivisionOrderInterest{"division order interest"};
inline const platform::Wait kWorkingInterestFraction{"working interest fraction"};
inline const platform::Wait kAnnualInterestRate{"annual interest rate"};
inline const platform::Wait kMonths{"months"};
inline const platform::Wait kZeroEntryNotice{"zero entry notice"};
inline const platform::Wait kMainMenu{"main menu"};
inline const platform::Wait kLimitMenu{"limit menu"};
inline const platform::Wait kProjectionCount{"projection count"};
inline const platform::Wait kPrint{"print?"};
// Not an answer of the dialogue: a session saved with --chart replays the
// same without it, and a replay with it waits for the key at the keyboard.
inline const platform::Wait kChartKey{"chart key", true};
inline const platform::Wait kParameterMenu{"parameter menu"};

// The values of the parameter menu, in its order (1 to 8).
inline const std::array<platform::Wait, 8> kParameterValues = {{
    {"price"},
    {"price change"},
    {"state tax"},
    {"expense"},
    {"expense change"},
    {"division order"},
    {"working interest"},
    {"interest rate"},
}};

// The production of month N of the history (from 1), its name in two parts
// around N.
inline constexpr std::string_view kMonthOilBefore = "month ";
inline constexpr std::string_view kMonthOilAfter = " oil";
// Names the wait month N's, in the room its name already has: the month
// loop names one wait again for each month rather than make a new one.
inline void nameMonthOil(platform::Wait& wait, long n) {
  char name[kMonthOilBefore.size() + 20 + kMonthOilAfter.size()];
  char* end = std::copy(kMonthOilBefore.begin(), kMonthOilBefore.end(), name);
  end = std::to_chars(end, end + 20, n).ptr;  // a long has at most 20 characters
  end = std::copy(kMonthOilAfter.begin(), kMonthOilAfter.end(), end);
  wait.name.clear();
  wait.name.append(name, static_cast<size_t>(end - name));
}
// The answer at a month's wait for a month the well produced nothing (shut
// in): the month keeps its place in time and stays out of the fits. A well
// file gives it for a month of no oil (0, or an empty cell); a zero typed
// at the keyboard still brings the zero-entry notice.
inline constexpr std::string_view kShutIn = "shut in";

}  // namespace belko::waits
