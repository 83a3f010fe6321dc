#pragma once

#include <array>
#include <cstdint>
#include <string>

// The whole state of one TARVO run: created with every number 0 and every
// text empty, filled by the dialogue, and read by the screens.

namespace tarvo {

inline constexpr int kMaxPoints = 36;
inline constexpr int kChartCapacity = 200;
// A header text takes at most as many columns as 61 ASCII characters, the
// most its field of 62 with the terminator holds, so that it never widens
// a report line.
inline constexpr std::size_t kHeaderColumns = 61;

struct WellHeader {
  std::string operatorName;
  std::string wellName;
  std::string location;
  std::string county;
  std::string state;
};

enum class PressureSource { Formation, Tubing };

struct WellConditions {
  PressureSource source = PressureSource::Formation;
  bool liquidsProduced = false;  // asked only for the tubing source
  double depthFt = 0;
  double formationTempF = 0;
  double pressureBase = 0;  // psi; psia = psig + pressureBase
};

struct PressurePoint {
  double bottomHolePressure = 0;  // psig, at the formation
  double tubingPressure = 0;      // psig, tubing source only
  double bottomHoleEstimate = 0;  // psig, where the column iteration starts: the last settled value
  double wellheadTempF = 0;
  double averageTempF = 0;  // of the gas column: well head and formation
  double cumulativeMcf = 0;
  double gasGravity = 0;  // air = 1
  double apiGravity = 0;
  double gasFluidRatio = 0;  // cu.ft./bbl.
  double wellstreamGravity = 0;  // air = 1; the gas gravity without liquids
  double z = 0;
  double pz = 0;  // psia
  // False when the column iteration stopped at its round limit unsettled.
  bool bottomHoleSettled = true;
};

struct PressurePointTable {
  std::array<PressurePoint, kMaxPoints> rows{};
  std::uint16_t count = 0;  // rows in use, in the order they were typed
};

struct ProjectionRequest {
  double pzDecrement = 0;      // psi
  double abandonmentPsia = 0;  // also the abandonment P/Z
};

enum class TrendStatus {
  Fitted,
  SameProduction,  // every point has the same cumulative production
  FlatPz,          // the fitted slope is 0
  Unfittable,      // the sums overflow or cancel: no finite line
  BeyondRange,     // a line, but the production it projects is too large to show
};

// P/Z = intercept + slope x cumulative mcf.
struct PzTrendLine {
  double slope = 0;      // psia per mcf
  double intercept = 0;  // psia, the P/Z before any production
  TrendStatus status = TrendStatus::Fitted;
  // Set with a line: the cumulative mcf at P/Z = 0, the gas initially in
  // place, and the share of the P/Z variance the line explains, 0 to 1.
  // Either is not a number where the points leave it undefined.
  double gasInPlaceMcf = 0;
  double rSquared = 0;
};

// The points of the P/Z chart, single precision as the chart takes them.
struct ChartSeries {
  std::array<float, kChartCapacity> cumulative{};  // mcf
  std::array<float, kChartCapacity> pz{};          // psia
  std::int16_t count = 0;
};

struct GasWellStudy {
  WellHeader header;
  WellConditions conditions;
  PressurePointTable points;
  ProjectionRequest request;
  PzTrendLine trend;
  ChartSeries chart;
};

}  // namespace tarvo
