#pragma once

#include <string>

// The records of one run. They live for the whole run and are never cleared:
// a field keeps its value until a prompt or a computation overwrites it.

struct WellEconomics {
  std::string operatorName;
  std::string wellName;
  float oilPrice = 0;              // gross, dollars per barrel
  float monthlyPriceChange = 0;    // fraction per month: the typed annual change / 12
  float severanceTax = 0;          // fraction of the gross price
  float monthlyExpense = 0;        // operating expense, dollars per month
  float monthlyExpenseChange = 0;  // fraction per month: the typed annual change / 12
  float divisionOrderInterest = 0; // revenue interest, a fraction
  float workingInterest = 0;       // a fraction
  float annualInterestRate = 0;    // discount rate, a fraction per year, as typed
  // Derived at every showing of the main menu.
  float netPrice = 0;              // dollars per barrel to the revenue interest
  float monthlyInterestRate = 0;   // fraction per month
};

struct ProductionHistory {
  std::string firstMonthText;        // as typed, looked at only when a pass begins
  float firstYear = 0;               // two digits as a rule (90 for 1990), taken as typed
  float pointCount = 0;              // monthly production figures of a pass
  // The calendar cursor: 0 = January .. 11 = December, and the year in the
  // form of firstYear.
  float monthIndex = 0;
  float yearNumber = 0;
  // The month after the last production entry.
  float firstProjectedMonthIndex = 0;
  float firstProjectedYear = 0;
};
