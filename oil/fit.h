#pragma once

// The two decline curves, fitted by least squares on logarithms:
//   hyperbolic (a power law)  Y = a * X^b       ln Y = ln a + b * ln X
//   exponential               Y = a * e^(b * X)  ln Y = ln a + b * X
// X is the month counted from the first production entry (1, 2, ...), Y the
// barrels of that month. The figures are not kept: each one is folded into
// the running sums as it is typed.
struct DeclineFit {
  float sumLnX = 0;
  float sumX = 0;
  float sumLnQ = 0;
  float sumLnXSquared = 0;
  float sumXSquared = 0;
  float sumLnXLnQ = 0;
  float sumXLnQ = 0;
  float hyperbolicExponent = 0;  // b of the power law
  float exponentialRate = 0;     // b of the exponential, per month; negative for a declining well
  float hyperbolicLnA = 0;
  float exponentialLnA = 0;
};

void resetSums(DeclineFit& fit);
// One production figure: x its month number, q its barrels (above zero).
void addPoint(DeclineFit& fit, float x, float q);
// Both curves from the sums, with pointCount as N.
void solveFit(DeclineFit& fit, float pointCount);

