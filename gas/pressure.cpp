#include "gas/pressure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "gas/zfactor.h"

namespace tarvo {

namespace {

constexpr double kRankineOffset = 460;       // degrees F to degrees R
constexpr double kAirGasConstant = 53.34;    // ft lbf / (lb R), in the column equation
constexpr double kColumnTolerance = 0.0005;  // relative change that ends the iteration
constexpr double kFirstEstimateFactor = 0.01878;  // about 1 / 53.34: the column's weight to first order

GasColumn columnOf(const WellConditions& conditions, const PressurePoint& point) {
  return {point.tubingPressure, point.wellstreamGravity, point.averageTempF, conditions.depthFt,
          conditions.pressureBase};
}


enum class PointFault {
  None,
  NoZInColumn,     // the column's Tpr is outside Gopal's equations
  NoZAtFormation,  // the formation's Tpr is outside them
  NotFinite,       // a gravity, pressure or P/Z overflows or is undefined
  BelowZeroPsia,   // the column takes a vacuum at the tubing head below 0 psia
  NoPseudoCriticalPressure,     // the gravity's Ppc is not above 0
  NoPseudoCriticalTemperature,  // the gravity's Tpc is not above 0
};

struct PointCheck {
  PointFault fault = PointFault::None;
  double reducedTemperature = 0;  // where Z was missing
};

PointCheck findFault(const WellConditions& conditions, const PressurePoint& point) {
  const double gravity = point.wellstreamGravity;
  if (!std::isfinite(gravity)) return {PointFault::NotFinite};
  // Below 0 they would make Ppr or Tpr negative, where the equations give
  // Z = 1 or none at all.
  if (!(pseudoCriticalPressure(gravity) > 0)) return {PointFault::NoPseudoCriticalPressure};
  if (!(pseudoCriticalTemperature(gravity) > 0)) return {PointFault::NoPseudoCriticalTemperature};
  double bottomHole = point.bottomHolePressure;
  if (conditions.source == PressureSource::Tubing) {
    const ColumnSettlement column = settleBottomHole(columnOf(conditions, point), point.bottomHoleEstimate, 0);
    const double columnTpr = reducedTemperature(point.averageTempF, gravity);
    if (column.zMissing) {
      if (!std::isfinite(columnTpr)) return {PointFault::NotFinite};
      return {PointFault::NoZInColumn, columnTpr};
    }
    bottomHole = column.bottomHolePressure;
  }
  if (!std::isfinite(bottomHole)) return {PointFault::NotFinite};
  if (bottomHole + conditions.pressureBase < 0) return {PointFault::BelowZeroPsia};
  const double tpr = reducedTemperature(conditions.formationTempF, gravity);
  const auto z = formationZ(bottomHole, gravity, conditions.formationTempF, conditions.pressureBase);
  if (!z) {
    if (!std::isfinite(tpr)) return {PointFault::NotFinite};
    return {PointFault::NoZAtFormation, tpr};
  }
  if (!(*z > 0) || !std::isfinite((bottomHole + conditions.pressureBase) / *z)) return {PointFault::NotFinite};
  return {};
}

// printf's "%.<precision>" of the value in the given notation, as the
// refusal lines show it.
std::string figure(double value, std::chars_format notation, int precision) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, notation, precision);
  return std::string(text, written.ptr);
}

// Tpr for a reason line: four decimals, or an exponent when it is far out.
std::string reducedTemperatureText(double tpr) {
  return std::fabs(tpr) < 1e4 ? figure(tpr, std::chars_format::fixed, 4) : figure(tpr, std::chars_format::scientific, 3);
}

std::string faultReason(const PointCheck& check, const PressurePoint& point, unsigned pointNumber) {
  const std::string named = "Point No. " + std::to_string(pointNumber);
  const std::string gravity = figure(point.wellstreamGravity, std::chars_format::general, 6);
  switch (check.fault) {
    case PointFault::NoZInColumn:
      return named + ": reduced temp. " + reducedTemperatureText(check.reducedTemperature) +
             " in the gas column, Z needs 1.05 to 3.0";
    case PointFault::NoZAtFormation:
      return named + ": reduced temp. " + reducedTemperatureText(check.reducedTemperature) +
             " at the formation, Z needs 1.05 to 3.0";
    case PointFault::NotFinite:
      return named + " gives no finite P/Z; check its values.";
    case PointFault::BelowZeroPsia:
      return named + ": its bottom-hole pressure comes to below 0 psia.";
    case PointFault::NoPseudoCriticalPressure:
      return named + ": gravity " + gravity + " gives a pseudo-critical pressure not above 0.";
    case PointFault::NoPseudoCriticalTemperature:
      return named + ": gravity " + gravity + " gives a pseudo-critical temperature not above 0.";
    case PointFault::None:
      break;
  }
  return {};
}

}  // namespace

double firstBottomHoleEstimate(double tubingPressure, double gravity, double depthFt, double formationTempF) {
  if (formationTempF == 0) return tubingPressure;
  const double estimate = tubingPressure + tubingPressure * gravity * depthFt * kFirstEstimateFactor / formationTempF;
  return std::isfinite(estimate) ? estimate : tubingPressure;
}

ColumnSettlement settleBottomHole(const GasColumn& column, double estimate, double previousZ) {
  ColumnSettlement result;
  result.z = previousZ;
  const double p = column.tubingPressure;
  if (p == 0) {
    // No column weight on no pressure: 0, and no 0 / 0 in the change.
    result.settled = true;
    return result;
  }
  const double columnRankine = column.averageTempF + kRankineOffset;
  const double tpr = reducedTemperature(column.averageTempF, column.gravity);
  while (result.rounds < kMaxColumnRounds) {
    const double meanPsig = (estimate + p) * 0.5;
    const double ppr = reducedPressure(meanPsig + column.pressureBase, column.gravity);
    if (const auto z = gopalZ(ppr, tpr)) {
      result.z = *z;
    } else {
      result.zMissing = true;
      if (!(result.z > 0)) break;
    }
    const double next = p * std::exp(column.gravity * column.depthFt / (columnRankine * kAirGasConstant) / result.z);
    ++result.rounds;
    // By magnitudes, so that a vacuum at the tubing head (a gauge pressure
    // below 0) still settles; for pressures above 0 it is the plain
    // (larger - smaller) / larger.
    const double change = std::fabs(next - estimate) / std::max(std::fabs(next), std::fabs(estimate));
    estimate = next;
    if (!(change > kColumnTolerance)) {
      result.settled = true;
      break;
    }
  }
  result.bottomHolePressure = estimate;
  return result;
}

std::optional<double> formationZ(double bottomHolePsig, double gravity, double formationTempF, double pressureBase) {
  return gopalZ(reducedPressure(bottomHolePsig + pressureBase, gravity), reducedTemperature(formationTempF, gravity));
}

platform::Status checkPoint(const WellConditions& conditions, const PressurePoint& point, unsigned pointNumber) {
  const PointCheck check = findFault(conditions, point);
  if (check.fault == PointFault::None) return {};
  return platform::Failure{faultReason(check, point, pointNumber)};
}

bool zOutsideEquations(const WellConditions& conditions, const PressurePoint& point) {
  const PointFault fault = findFault(conditions, point).fault;
  return fault == PointFault::NoZAtFormation || fault == PointFault::NoZInColumn;
}

bool formationTemperatureFits(const WellConditions& conditions, const PressurePoint& point) {
  const double tpr = reducedTemperature(conditions.formationTempF, point.wellstreamGravity);
  return tpr >= kLowestGopalTpr && tpr <= kHighestGopalTpr;
}

double absolutePressure(const WellConditions& conditions, double psig) { return psig + conditions.pressureBase; }

void computeBottomHolePressures(GasWellStudy& study) {
  for (int k = 0; k < study.points.count; ++k) {
    PressurePoint& point = study.points.rows[k];
    const ColumnSettlement column =
        settleBottomHole(columnOf(study.conditions, point), point.bottomHoleEstimate, point.z);
    point.bottomHolePressure = column.bottomHolePressure;
    // A settled pressure is where the next pass starts. A column that did
    // not settle starts every pass from the first estimate again, so that
    // the last places of one pass (which differ between runtime libraries'
    // exp) do not grow pass after pass.
    if (column.settled) point.bottomHoleEstimate = column.bottomHolePressure;
    point.z = column.z;
    point.bottomHoleSettled = column.settled;
  }
}

void computePzValues(GasWellStudy& study) {
  const WellConditions& conditions = study.conditions;
  for (int k = 0; k < study.points.count; ++k) {
    PressurePoint& point = study.points.rows[k];
    // A Z outside the equations keeps the point's last Z, which entry has
    // made sure exists.
    if (const auto z = formationZ(point.bottomHolePressure, point.wellstreamGravity, conditions.formationTempF,
                                  conditions.pressureBase)) {
      point.z = *z;
    }
    point.pz = absolutePressure(conditions, point.bottomHolePressure) / point.z;
  }
}

}  // namespace tarvo
