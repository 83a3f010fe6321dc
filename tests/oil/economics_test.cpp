#include "oil/economics.h"

#include <gtest/gtest.h>

namespace {

using namespace belko;

// The net price is (price - price x tax) x revenue interest, worked in
// double from the stored singles and rounded once. Rounding the tax's share
// or the taxed price to a single on the way gives another last bit for the
// second and third wells; any other order of the factors another figure.
TEST(DerivedValues, TheNetPriceIsTheTaxedPriceTimesTheRevenueInterestRoundedOnce) {
  struct Case {
    float price;
    float tax;
    float revenueInterest;
    float netPrice;
  };
  const Case cases[] = {
      {20, 0.05f, 0.875f, 16.625f},
      {18.5f, 0.05f, 0.875f, 0x1.ec199ap+3f},     // 15.378125..., not 15.378126
      {18.5f, 0.0125f, 0.9f, 0x1.0711ecp+4f},     // 16.441875...
      {23.45f, 0.071f, 0.8125f, 0x1.1b34a6p+4f},  // 17.700354...
  };
  for (const Case& c : cases) {
    WellEconomics economics;
    economics.oilPrice = c.price;
    economics.severanceTax = c.tax;
    economics.divisionOrderInterest = c.revenueInterest;
    deriveMenuValues(economics);
    EXPECT_EQ(economics.netPrice, c.netPrice) << c.price << " taxed " << c.tax << " for " << c.revenueInterest;
  }
}

TEST(DerivedValues, TheMonthlyRateIsTheAnnualOverTwelveAndThePercentIsAHundredTimesIt) {
  WellEconomics economics;
  economics.annualInterestRate = 0.1f;
  deriveMenuValues(economics);
  EXPECT_EQ(economics.monthlyInterestRate, 0x1.111112p-7f);
  EXPECT_EQ(discountPercent(economics), 10.0f);
  economics.annualInterestRate = 0.075f;
  EXPECT_EQ(discountPercent(economics), 0x1.e00002p+2f) << "the single nearest 0.075f x 100, shown as 7.5";
}

}  // namespace
