#include "gas/entry.h"

#include <algorithm>
#include <cmath>

#include "gas/figures.h"
#include "gas/pressure.h"
#include "gas/waits.h"
#include "platform/terminal/screen_grid.h"

namespace tarvo {

namespace {

constexpr const char* kTooLarge = "That number is too large.";
// "1,000,000" would read as 1 and "0,7" as 0.
constexpr const char* kSeparated = "Type the number without commas or other separators.";
constexpr const char* kFormationTemperaturePrompt = "     Enter temperature (deg. F) of formation :";
constexpr const char* kBelowZeroPsia = "That is below 0 psia (gauge plus pressure base).";

// A combining mark belongs to the character before it: it shows nothing of
// its own, and is no control character.
bool isCombiningMark(char32_t c) { return platform::characterWidth(c) == 0 && c >= 0xA0; }

// The characters of the line that fit in kHeaderColumns columns, each with
// its marks: a wide character takes two, and one that would pass the last
// column is left out whole, with what follows it. A control character takes
// one, as on paper.
std::string askText(Console& console, const platform::Wait& wait, std::string_view prompt) {
  console.write(prompt);
  std::u32string text = platform::decodeUtf8(console.readLine(wait));
  std::size_t columns = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    if (isCombiningMark(text[end])) continue;
    columns += static_cast<std::size_t>(std::max(platform::characterWidth(text[end]), 1));
    if (columns > kHeaderColumns) break;
  }
  text.resize(end);
  return platform::encodeUtf8(text);
}

Refusal belowZeroPsia(const GasWellStudy& study) {
  return [&study](double psig) -> std::string_view {
    return psig + study.conditions.pressureBase < 0 ? kBelowZeroPsia : "";
  };
}

PressurePoint readPoint(Console& console, const GasWellStudy& study, unsigned k) {
  static constexpr const char* kPressure = "Enter pressure (psig) at point No. %u         :";
  static constexpr const char* kWellheadTemp = "Enter well head temp.(deg. F) at point No. %u :";
  static constexpr const char* kProduction = "Enter production (mcf) at point No. %u        :";
  static constexpr const char* kGasGravity = "Enter specific gravity of gas at point No. %u :";
  static constexpr const char* kApiGravity = "Enter API gravity of fluid at point No. %u    :";
  static constexpr const char* kGasFluidRatio = "Enter GFR (cu.ft./bbl.) at point No. %u       :";
  static constexpr const char* kGfrNotPositive = "The GFR must be above 0.";

  const WellConditions& conditions = study.conditions;
  PressurePoint point;
  console.write("\n");
  const double pressure = askNumber(console, waits::pointPressure(k), format(kPressure, k), belowZeroPsia(study));
  if (conditions.source == PressureSource::Formation) {
    point.bottomHolePressure = pressure;
  } else {
    point.tubingPressure = pressure;
  }
  point.wellheadTempF = askNumber(console, waits::pointTemperature(k), format(kWellheadTemp, k));
  point.cumulativeMcf = askNumber(console, waits::pointProduction(k), format(kProduction, k));
  point.gasGravity = askNumber(console, waits::pointGasGravity(k), format(kGasGravity, k));
  point.wellstreamGravity = point.gasGravity;
  if (conditions.liquidsProduced) {
    point.apiGravity = askNumber(console, waits::pointFluidGravity(k), format(kApiGravity, k));
    point.gasFluidRatio = askNumber(console, waits::pointGasFluidRatio(k), format(kGasFluidRatio, k),
                                    [](double ratio) { return ratio > 0 ? "" : kGfrNotPositive; });
    point.wellstreamGravity = wellstreamGravity(point.gasGravity, point.apiGravity, point.gasFluidRatio);
  }
  if (console.inputEnded()) return point;
  applyFormationTemperature(conditions, point);
  return point;
}

// Asks the formation temperature again after a point was refused for a
// reduced temperature outside Gopal's equations. A temperature that would
// leave one of the points already taken without a Z is refused; the points
// taken get what they derive from the new one.
void retypeFormationTemperature(Console& console, GasWellStudy& study, unsigned pointsTaken) {
  static constexpr const char* kNamed = "That is with the formation at %.6g deg. F; type its temperature again.\n";
  static constexpr const char* kSpoilsPoint = "Point No. %u would then be refused; that temperature cannot be right.";

  console.writef(kNamed, study.conditions.formationTempF);
  std::string reason;
  const Refusal spoilsTakenPoint = [&](double tempF) -> std::string_view {
    WellConditions conditions = study.conditions;
    conditions.formationTempF = tempF;
    for (unsigned k = 0; k < pointsTaken; ++k) {
      PressurePoint point = study.points.rows[k];
      applyFormationTemperature(conditions, point);
      if (!checkPoint(conditions, point, k + 1)) return reason = format(kSpoilsPoint, k + 1);
    }
    return "";
  };
  study.conditions.formationTempF = askNumber(console, waits::kFormationTemperatureAgain, kFormationTemperaturePrompt, spoilsTakenPoint);
  for (unsigned k = 0; k < pointsTaken; ++k) applyFormationTemperature(study.conditions, study.points.rows[k]);
}

}  // namespace

void applyFormationTemperature(const WellConditions& conditions, PressurePoint& point) {
  point.averageTempF = (point.wellheadTempF + conditions.formationTempF) * 0.5;
  if (conditions.source == PressureSource::Tubing) {
    point.bottomHoleEstimate = firstBottomHoleEstimate(point.tubingPressure, point.wellstreamGravity,
                                                       conditions.depthFt, conditions.formationTempF);
  }
}

double askNumber(Console& console, const platform::Wait& wait, std::string_view prompt, const Refusal& refusal) {
  console.write(prompt);
  for (;;) {
    const TypedNumber typed = console.readTypedNumber(wait);
    const double number = typed.value;
    if (console.inputEnded()) return number;  // nothing typed, nothing asked again
    const std::string_view reason = typed.separated          ? kSeparated
                                    : !std::isfinite(number) ? kTooLarge
                                    : refusal                ? refusal(number)
                                                             : "";
    if (reason.empty()) return number;
    console.refused(wait, reason);
    console.write(reason);
    console.write("\n");
    console.write(prompt.substr(std::min(prompt.find_first_not_of('\n'), prompt.size())));
  }
}

double wellstreamGravity(double gasGravity, double apiGravity, double gasFluidRatio) {
  const double liquidGravity = 141.5 / (apiGravity + 131.5);
  return (gasGravity + 4971 * liquidGravity / gasFluidRatio) / (1 + 1123 / gasFluidRatio);
}

bool readWellHeader(Console& console, GasWellStudy& study) {
  WellHeader& header = study.header;
  console.clearForPrompt();
  header.operatorName = askText(console, waits::kOperator, "     Enter operators name  :");
  if (header.operatorName.empty()) {
    console.clearAndHome();
    return false;
  }
  header.wellName = askText(console, waits::kWell, "     Enter well/lease name :");
  header.location = askText(console, waits::kLocation, "     Enter location        :");
  header.county = askText(console, waits::kCounty, "     Enter county          :");
  header.state = askText(console, waits::kState, "     Enter state           :");
  return true;
}

void readDepth(Console& console, GasWellStudy& study) {
  // Deeper than any well, a column's weight can overflow every point, which
  // could then never be typed.
  static constexpr double kDeepestColumnFt = 100000;
  static constexpr const char* kTooDeep = "The depth must be at most 100000 feet.";
  const bool tubing = study.conditions.source == PressureSource::Tubing;
  const Refusal tooDeep = [tubing](double depth) { return tubing && depth > kDeepestColumnFt ? kTooDeep : ""; };
  study.conditions.depthFt = askNumber(console, waits::kDepth, "     Enter depth of production (feet)        :", tooDeep);
}

void readFormationTemperature(Console& console, GasWellStudy& study) {
  study.conditions.formationTempF = askNumber(console, waits::kFormationTemperature, kFormationTemperaturePrompt);
}

void readPressureBase(Console& console, GasWellStudy& study) {
  // Below 0 the base takes from every gauge pressure, and one far below
  // would leave no pressure that could be typed above 0 psia.
  static constexpr const char* kNegative = "The pressure base must be 0 or more.";
  const Refusal negative = [](double base) { return base < 0 ? kNegative : ""; };
  study.conditions.pressureBase = askNumber(console, waits::kPressureBase, "     Enter pressure base (psig)              :", negative);
}

void readPointCount(Console& console, GasWellStudy& study) {
  // Fewer than two points give no trend line; the table holds kMaxPoints.
  static constexpr const char* kOutOfRange = "The number of points must be from 2 to 36.";
  const Refusal outOfRange = [](double typed) {
    const double whole = std::trunc(typed);
    return whole >= 2 && whole <= kMaxPoints ? "" : kOutOfRange;
  };
  const double count = std::trunc(askNumber(console, waits::kPointCount, "     Enter number of data points (max of 36) :", outOfRange));
  study.points.count = static_cast<std::uint16_t>(count);
}

void readPressurePoints(Console& console, GasWellStudy& study) {
  // Once a point is taken whose gas the formation temperature suits, that
  // temperature is right, and a later refusal is the point's own.
  bool temperatureConfirmed = false;
  for (unsigned k = 1; k <= study.points.count; ++k) {
    for (;;) {
      const PressurePoint point = readPoint(console, study, k);
      if (console.inputEnded()) return;
      const platform::Status check = checkPoint(study.conditions, point, k);
      if (check) {
        study.points.rows[k - 1] = point;
        temperatureConfirmed = temperatureConfirmed || formationTemperatureFits(study.conditions, point);
        break;
      }
      // The point is refused with the last of its values, and typed again.
      console.refused(study.conditions.liquidsProduced ? waits::pointGasFluidRatio(k) : waits::pointGasGravity(k),
                      check.reason());
      console.write(check.reason());
      console.write("\n");
      // A mistyped formation temperature puts every point outside the
      // equations, at the formation or, through the column's average, in
      // the column: it is asked again before the point.
      if (zOutsideEquations(study.conditions, point) && !temperatureConfirmed && !formationTemperatureFits(study.conditions, point)) {
        retypeFormationTemperature(console, study, k - 1);
      }
    }
  }
}

void readAbandonmentPressure(Console& console, GasWellStudy& study) {
  const double psig = askNumber(console, waits::kAbandonmentPressure, "\nEnter abandonment pressure (psig)            :", belowZeroPsia(study));
  study.request.abandonmentPsia = study.conditions.pressureBase + psig;
}

bool readDecrementOrExit(Console& console, GasWellStudy& study) {
  static constexpr const char* kExitHint = "\n\nEnter a zero to exit ";
  static constexpr const char* kPrompt = "\n\nEnter P/Z projection decrements (psi)        :";
  static constexpr const char* kNegative = "A negative decrement never reaches abandonment.";

  console.clearForPrompt();
  console.write(kExitHint);
  study.request.pzDecrement =
      askNumber(console, waits::kPzStep, kPrompt, [](double decrement) { return decrement < 0 ? kNegative : ""; });
  if (study.request.pzDecrement == 0) {
    console.clearAndHome();
    return false;
  }
  return true;
}

}  // namespace tarvo
