#pragma once

#include <array>
#include <string_view>

#include "oil/dialogue.h"
#include "oil/records.h"
#include "oil/text.h"

// One of the eight economic values, as the parameter menu and every printed
// report show it. The two changes are kept per month and shown per year:
// `perShown` is 12 for them and 1 for the rest.
struct EconomicValue {
  float WellEconomics::*field;
  std::string_view picture;
  double perShown;
};

// The eight in the order both show them.
inline constexpr std::array<EconomicValue, 8> kEconomicValues = {{
    {&WellEconomics::oilPrice, "####.##", 1},
    {&WellEconomics::monthlyPriceChange, "####.####", 12},
    {&WellEconomics::severanceTax, "####.####", 1},
    {&WellEconomics::monthlyExpense, "####.##", 1},
    {&WellEconomics::monthlyExpenseChange, "####.####", 12},
    {&WellEconomics::divisionOrderInterest, "####.######", 1},
    {&WellEconomics::workingInterest, "####.######", 1},
    {&WellEconomics::annualInterestRate, "####.####", 1},
}};

float shownValue(const EconomicValue& value, const WellEconomics& economics);

// The eight economic values after a projection, one of which can be
// changed; the next projection takes the change through the main menu.
DialogueState runParameterMenu(Console& console, WellEconomics& economics);
