/*
 * Derives critical temperature and pressure from a gas's gravity, divides absolute temperature and
 * pressure by them, and evaluates Z from the reduced pair by table or by one closed equation.
 * Nothing is kept between calls, and an empty result means that no equation covers the input.
 */
#include "gas/zfactor.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr double kRankineOffset = 460;  // degrees F to degrees R

// Z = Ppr (a Tpr + b) + c Tpr + d, one row per rectangle of Ppr and Tpr.
struct GopalLine {
  double a, b, c, d;
};

// Rows: Ppr 0.2-1.2, 1.2-2.8, 2.8-5.4; columns: Tpr 1.05-1.2, 1.2-1.4,
// 1.4-2.0, 2.0-3.0. Each range holds its upper bound.
constexpr GopalLine kGopalLines[3][4] = {
    {{1.6643, -2.2114, -0.3647, 1.4385},
     {0.5222, -0.8511, -0.0364, 1.049},
     {0.1391, -0.2988, 0.0007, 0.9969},
     {0.0295, -0.0825, 0.0009, 0.9967}},
    {{-1.357, 1.4942, 4.6315, -4.7009},
     {0.1717, -0.3232, 0.5869, 0.1229},
     {0.0984, -0.2053, 0.0621, 0.858},
     {0.0211, -0.0527, 0.0127, 0.9549}},
    {{-0.3278, 0.4752, 1.8223, -1.9036},
     {-0.2521, 0.3871, 1.6087, -1.6635},
     {-0.0284, 0.0625, 0.4714, -0.0011},
     {0.0041, 0.00391, 0.0607, 0.7927}},
};

}  // namespace

double pseudoCriticalTemperature(double gravity) { return 158.0513 + 332.5754 * gravity; }

double pseudoCriticalPressure(double gravity) { return (gravity * -33.61 + 19.733) * gravity + 671.468; }

double reducedTemperature(double tempF, double gravity) {
  return (tempF + kRankineOffset) / pseudoCriticalTemperature(gravity);
}

double reducedPressure(double psia, double gravity) { return psia / pseudoCriticalPressure(gravity); }

std::optional<double> gopalZ(double ppr, double tpr) {
  // A NaN pressure fails every comparison below and would end in the last table row, so it is
  // turned away first.
  if (std::isnan(ppr)) return std::nullopt;
  if (ppr < 0.2) return 1.0;
  // Written as a negated range so that a NaN temperature fails as well. It must follow the
  // low-pressure return, which accepts any temperature.
  if (!(tpr >= kLowestGopalTpr && tpr <= kHighestGopalTpr)) return std::nullopt;
  if (ppr > 5.4) return ppr * std::pow(3.66 * tpr + 0.711, -1.4667) - 1.637 / (0.319 * tpr + 0.522) + 2.071;
  // Testing with <= gives each range its upper bound: Ppr 1.2 and Tpr 1.2 take row 0, column 0,
  // and Z = 1.2 * (1.6643 * 1.2 - 2.2114) - 0.3647 * 1.2 + 1.4385, about 0.744.
  const int pressureRow = ppr <= 1.2 ? 0 : ppr <= 2.8 ? 1 : 2;
  const int temperatureColumn = tpr <= 1.2 ? 0 : tpr <= 1.4 ? 1 : tpr <= 2.0 ? 2 : 3;
  const GopalLine& line = kGopalLines[pressureRow][temperatureColumn];
  return ppr * (line.a * tpr + line.b) + line.c * tpr + line.d;
}

}  // namespace tarvo
