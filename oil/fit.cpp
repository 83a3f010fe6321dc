#include "oil/fit.h"

#include <cmath>

#include "oil/single.h"

namespace belko {

void resetSums(DeclineFit& fit) {
  fit.sumLnX = fit.sumX = fit.sumLnQ = 0;
  fit.sumLnXSquared = fit.sumXSquared = 0;
  fit.sumLnXLnQ = fit.sumXLnQ = 0;
}

// Each logarithm is a single as soon as it is taken; the squares and products
// are formed from those singles and added in double.
void addPoint(DeclineFit& fit, float x, float q) {
  const double lnX = toSingle(std::log(static_cast<double>(x)));
  const double lnQ = toSingle(std::log(static_cast<double>(q)));
  fit.sumLnX = toSingle(fit.sumLnX + lnX);
  fit.sumX = toSingle(fit.sumX + static_cast<double>(x));
  fit.sumLnQ = toSingle(fit.sumLnQ + lnQ);
  fit.sumLnXSquared = toSingle(fit.sumLnXSquared + lnX * lnX);
  fit.sumXSquared = toSingle(fit.sumXSquared + static_cast<double>(x) * x);
  fit.sumLnXLnQ = toSingle(fit.sumLnXLnQ + lnX * lnQ);
  fit.sumXLnQ = toSingle(fit.sumXLnQ + static_cast<double>(x) * lnQ);
}

// Least-squares slopes from raw sums, (N Σuv − Σu Σv) / (N Σu² − (Σu)²), and
// intercepts (Σv − slope Σu) / N with the slopes as stored.
void solveFit(DeclineFit& fit, float pointCount) {
  const double n = pointCount;
  const double sumLnX = fit.sumLnX;
  const double sumX = fit.sumX;
  const double sumLnQ = fit.sumLnQ;
  fit.hyperbolicExponent =
      toSingle((n * fit.sumLnXLnQ - sumLnQ * sumLnX) / (n * fit.sumLnXSquared - sumLnX * sumLnX));
  fit.exponentialRate = toSingle((n * fit.sumXLnQ - sumLnQ * sumX) / (n * fit.sumXSquared - sumX * sumX));
  fit.hyperbolicLnA = toSingle((sumLnQ - static_cast<double>(fit.hyperbolicExponent) * sumLnX) / n);
  fit.exponentialLnA = toSingle((sumLnQ - static_cast<double>(fit.exponentialRate) * sumX) / n);
}

float producingMonths(const ProductionHistory& history) {
  return toSingle(static_cast<double>(history.pointCount) - history.shutInMonths);
}

float curveFactor(const DeclineFit& fit, DeclineCurve curve) {
  const float lnA = curve == DeclineCurve::Hyperbolic ? fit.hyperbolicLnA : fit.exponentialLnA;
  return toSingle(std::exp(static_cast<double>(lnA)));
}

}  // namespace belko
