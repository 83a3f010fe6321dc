#include "oil/economics.h"

#include "oil/single.h"

namespace belko {

void deriveMenuValues(WellEconomics& economics) {
  const double price = economics.oilPrice;
  economics.netPrice = toSingle((price - price * economics.severanceTax) * economics.divisionOrderInterest);
  economics.monthlyInterestRate = toSingle(economics.annualInterestRate / 12.0);
}

float discountPercent(const WellEconomics& economics) { return toSingle(economics.annualInterestRate * 100.0); }

float shownValue(const EconomicValue& value, const WellEconomics& economics) {
  const float stored = economics.*value.field;
  return value.perShown == 1 ? stored : toSingle(stored * value.perShown);
}

void storeTyped(const EconomicValue& value, WellEconomics& economics, float typed) {
  economics.*value.typed = typed;
  economics.*value.field = value.perShown == 1 ? typed : toSingle(typed / value.perShown);
}

std::string_view annualChangeRefusal(float annualChange) {
  if (toSingle(annualChange / 12.0) >= 1) return "An annual change must be below 12";
  return {};
}

std::string_view interestRateRefusal(float annualRate) {
  if (toSingle(annualRate / 12.0) <= -1) return "An annual interest rate must be above -12";
  return {};
}

}  // namespace belko
