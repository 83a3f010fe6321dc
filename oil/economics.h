#pragma once

#include <array>
#include <string_view>

#include "oil/records.h"

// The well's economics as numbers: the values derived from them, the eight
// values as they are shown and changed, and the changes and rates that
// cannot be taken.

namespace belko {

// The net price and the monthly interest rate from the economics as they
// stand; done at every showing of the main menu.
void deriveMenuValues(WellEconomics& economics);

// The discount rate as a percentage, as the totals show it.
float discountPercent(const WellEconomics& economics);

// One of the eight economic values, as the parameter menu and every printed
// report show it. The two changes are kept per month and shown per year:
// `perShown` is 12 for them and 1 for the rest.
struct EconomicValue {
  float WellEconomics::*field;
  std::string_view picture;
  double perShown;
  float WellEconomics::*typed;  // the value as typed, where it is kept apart
};

// The eight in the order both show them.
inline constexpr std::array<EconomicValue, 8> kEconomicValues = {{
    {&WellEconomics::oilPrice, "####.##", 1, &WellEconomics::oilPrice},
    {&WellEconomics::monthlyPriceChange, "####.####", 12, &WellEconomics::annualPriceChange},
    {&WellEconomics::severanceTax, "####.####", 1, &WellEconomics::severanceTax},
    {&WellEconomics::monthlyExpense, "####.##", 1, &WellEconomics::monthlyExpense},
    {&WellEconomics::monthlyExpenseChange, "####.####", 12, &WellEconomics::annualExpenseChange},
    {&WellEconomics::divisionOrderInterest, "####.######", 1, &WellEconomics::divisionOrderInterest},
    {&WellEconomics::workingInterest, "####.######", 1, &WellEconomics::workingInterest},
    {&WellEconomics::annualInterestRate, "####.####", 1, &WellEconomics::annualInterestRate},
}};

// The value as shown: a monthly change times 12.
float shownValue(const EconomicValue& value, const WellEconomics& economics);
// A typed value into its field: an annual change divided by 12.
void storeTyped(const EconomicValue& value, WellEconomics& economics, float typed);

// Why a typed value cannot be taken, or empty when it can.
// An annual price or expense change of 12 or more: the month's escalation
// divisor, 1 - change / 12, would be zero or negative.
std::string_view annualChangeRefusal(float annualChange);
// An annual interest rate of -12 or less: the month's discount divisor,
// 1 + rate / 12, would be zero or negative.
std::string_view interestRateRefusal(float annualRate);

}  // namespace belko
