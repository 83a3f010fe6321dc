#pragma once

#include <optional>

#include "gas/study.h"
#include "platform/base/result.h"

// Bottom-hole pressures from tubing-head pressures, and Z and P/Z at the
// formation.

namespace tarvo {

// The static gas column between the tubing head and the formation.
struct GasColumn {
  double tubingPressure = 0;  // psig
  double gravity = 0;         // of the well stream
  double averageTempF = 0;
  double depthFt = 0;
  double pressureBase = 0;
};

struct ColumnSettlement {
  double bottomHolePressure = 0;  // psig
  double z = 0;                   // of the last round
  int rounds = 0;
  bool settled = false;
  // Some round needed Z where no equation applies; the round kept the Z it
  // was given, or the iteration stopped when it had none.
  bool zMissing = false;
};

// A column that has not settled by then is left at its last estimate.
inline constexpr int kMaxColumnRounds = 100;

// The estimate the column iteration starts from. It divides by the
// formation temperature in degrees F; at 0 degrees F, or when it overflows,
// the iteration starts from the tubing pressure instead.
double firstBottomHoleEstimate(double tubingPressure, double gravity, double depthFt, double formationTempF);

// Iterates the column from `estimate` until two rounds agree within 0.0005,
// with Z at the column's mean pressure and average temperature. `previousZ`
// stands in for a round outside Gopal's equations.
ColumnSettlement settleBottomHole(const GasColumn& column, double estimate, double previousZ);

// Z at the formation for a bottom-hole pressure in psig.
std::optional<double> formationZ(double bottomHolePsig, double gravity, double formationTempF, double pressureBase);

// Whether the formation temperature gives the point's gas a reduced
// temperature within Gopal's equations.
bool formationTemperatureFits(const WellConditions& conditions, const PressurePoint& point);

// Whether a typed point gives a Z and a finite P/Z, by the same arithmetic
// the analysis pass uses; when not, the line that tells why, naming it
// "Point No. <pointNumber>".
platform::Status checkPoint(const WellConditions& conditions, const PressurePoint& point, unsigned pointNumber);

// Whether checkPoint refuses the point because its reduced temperature,
// in the gas column or at the formation, is outside Gopal's equations:
// what a mistyped formation temperature does.
bool zOutsideEquations(const WellConditions& conditions, const PressurePoint& point);

// psia: the gauge pressure plus the pressure base.
double absolutePressure(const WellConditions& conditions, double psig);

void computeBottomHolePressures(GasWellStudy& study);
void computePzValues(GasWellStudy& study);

}  // namespace tarvo
