#include "oil/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace belko;

DeclineFit fitOf(const std::vector<float>& figures) {
  DeclineFit fit;
  resetSums(fit);
  float x = 1;
  for (float q : figures) {
    addPoint(fit, x, q);
    x += 1;
  }
  solveFit(fit, static_cast<float>(figures.size()));
  return fit;
}

struct FitCase {
  std::vector<float> figures;
  double hyperbolicExponent;
  double hyperbolicA;
  double exponentialRate;
  double exponentialA;
  double tolerance;  // relative: half a unit in the fifth significant digit
};

TEST(DeclineFit, KnownSeriesGiveTheirCurves) {
  const FitCase cases[] = {
      // Y = 100 X^-1 and Y = 200 e^(ln 0.5 X) pass through both points.
      {{100, 50}, -1.0000, 100.00, -0.69315, 200.00, 5e-5},
      // Exactly exponential with ratio 0.8.
      {{1000, 800, 640}, -0.39715, 1014.2, -0.22314, 1250.0, 5e-5},
      // 0.5 and 0.25: logarithms below zero are taken like any other.
      {{0.5f, 0.25f}, -1.0000, 0.50000, -0.69315, 1.0000, 5e-5},
  };
  for (const FitCase& c : cases) {
    const DeclineFit fit = fitOf(c.figures);
    const auto near = [&](double expected, double actual, const char* what) {
      EXPECT_NEAR(actual, expected, std::fabs(expected) * c.tolerance)
          << what << " for " << c.figures.size() << " points from " << c.figures.front();
    };
    near(c.hyperbolicExponent, fit.hyperbolicExponent, "hyperbolic exponent");
    near(c.hyperbolicA, std::exp(fit.hyperbolicLnA), "hyperbolic factor");
    near(c.exponentialRate, fit.exponentialRate, "exponential rate");
    near(c.exponentialA, std::exp(fit.exponentialLnA), "exponential factor");
  }
}

TEST(DeclineFit, EqualFiguresGiveFlatCurvesAtThatFigure) {
  const DeclineFit fit = fitOf({250, 250, 250, 250});
  EXPECT_NEAR(fit.hyperbolicExponent, 0.0, 1e-5);
  EXPECT_NEAR(fit.exponentialRate, 0.0, 1e-5);
  EXPECT_NEAR(std::exp(fit.hyperbolicLnA), 250.0, 250.0 * 5e-5);
  EXPECT_NEAR(std::exp(fit.exponentialLnA), 250.0, 250.0 * 5e-5);
}

TEST(DeclineFit, TheFirstMonthAddsNothingToTheLogarithmSumsOfX) {
  DeclineFit fit;
  addPoint(fit, 1, 500);
  EXPECT_EQ(fit.sumLnX, 0.0f);
  EXPECT_EQ(fit.sumLnXSquared, 0.0f);
  EXPECT_EQ(fit.sumLnXLnQ, 0.0f);
  EXPECT_EQ(fit.sumX, 1.0f);
  EXPECT_EQ(fit.sumXSquared, 1.0f);
  EXPECT_EQ(fit.sumLnQ, static_cast<float>(std::log(500.0)));
}

// Twelve months, worked through by hand with each logarithm and each new sum
// rounded to single. Summing in double and rounding only at the end gives
// other last bits in four of the sums.
TEST(DeclineFit, SumsAndCoefficientsAreRoundedToSingleWhereStored) {
  DeclineFit fit = fitOf({1000, 910, 830, 760, 700, 650, 600, 560, 525, 490, 460, 430});
  EXPECT_EQ(fit.sumLnX, 0x1.3fcba2p+4f);
  EXPECT_EQ(fit.sumX, 78.0f);
  EXPECT_EQ(fit.sumLnQ, 0x1.35ed3cp+6f);
  EXPECT_EQ(fit.sumLnXSquared, 0x1.3c996ap+5f);
  EXPECT_EQ(fit.sumXSquared, 650.0f);
  EXPECT_EQ(fit.sumLnXLnQ, 0x1.fb698cp+6f);
  EXPECT_EQ(fit.sumXLnQ, 0x1.ecc664p+8f);
  EXPECT_EQ(fit.hyperbolicExponent, -0x1.6691b2p-2f);
  EXPECT_EQ(fit.exponentialRate, -0x1.36f33p-4f);
  EXPECT_EQ(fit.hyperbolicLnA, 0x1.c2900cp+2f);
  EXPECT_EQ(fit.exponentialLnA, 0x1.bcd102p+2f);
}

// One point, its logarithms and the sums they make, worked out by hand: each
// logarithm is rounded to a single first, and the squares and products are
// formed from those singles. The unrounded logarithms give other last bits
// in the marked sums.
TEST(DeclineFit, EachLogarithmIsASingleBeforeItsSquaresAndProducts) {
  struct Case {
    float x;
    float q;
    float lnX;
    float lnQ;
    float sumLnXSquared;  // differs for an unrounded ln X
    float sumLnXLnQ;      // differs for an unrounded ln X (5, 10) or ln Q (5, 10)
    float sumXLnQ;        // differs for an unrounded ln Q (7)
  };
  const Case cases[] = {
      {5, 500, 0x1.9c042p+0f, 0x1.8dbc24p+2f, 0x1.4b8ea4p+1f, 0x1.40109ap+3f, 0x1.f12b2cp+4f},
      {10, 500, 0x1.26bb1cp+1f, 0x1.8dbc24p+2f, 0x1.53524ep+2f, 0x1.c9e8c6p+3f, 0x1.f12b2cp+5f},
      {7, 730, 0x1.f2272ap+0f, 0x1.a5f472p+2f, 0x1.e4ae32p+1f, 0x1.9a8b0ap+3f, 0x1.7135e4p+5f},
  };
  for (const Case& c : cases) {
    DeclineFit fit;
    addPoint(fit, c.x, c.q);
    EXPECT_EQ(fit.sumLnX, c.lnX) << "x " << c.x;
    EXPECT_EQ(fit.sumLnQ, c.lnQ) << "q " << c.q;
    EXPECT_EQ(fit.sumLnXSquared, c.sumLnXSquared) << "x " << c.x;
    EXPECT_EQ(fit.sumLnXLnQ, c.sumLnXLnQ) << "x " << c.x << ", q " << c.q;
    EXPECT_EQ(fit.sumXLnQ, c.sumXLnQ) << "x " << c.x << ", q " << c.q;
  }
}

TEST(DeclineFit, ResetSumsStartsANewPassButKeepsTheCoefficients) {
  DeclineFit fit = fitOf({1000, 800, 640});
  const float rate = fit.exponentialRate;
  resetSums(fit);
  EXPECT_EQ(fit.sumLnX, 0.0f);
  EXPECT_EQ(fit.sumX, 0.0f);
  EXPECT_EQ(fit.sumLnQ, 0.0f);
  EXPECT_EQ(fit.sumLnXSquared, 0.0f);
  EXPECT_EQ(fit.sumXSquared, 0.0f);
  EXPECT_EQ(fit.sumLnXLnQ, 0.0f);
  EXPECT_EQ(fit.sumXLnQ, 0.0f);
  EXPECT_EQ(fit.exponentialRate, rate);
}

}  // namespace
