/*
 * Turns a unit as written into the arithmetic that brings its figures to the one unit used for its
 * quantity, and takes units out of header text. A spelling is folded to a plain key and looked up
 * in its quantity's table; the factors found go into a UnitConversion, whose apply and text then
 * work on the figures. A spelling without an entry ends as a Failure that quotes it and suggests
 * others.
 */
#include "platform/tables/units.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/tables/csv_tokens.h"
#include "platform/tables/shortest_number.h"

namespace platform {

namespace {

// Exact by definition.
constexpr double kFoot = 0.3048;                  // m
constexpr double kBarrel = 0.158987294928;        // m3
constexpr double kPsi = 6.894757293168;           // kPa
constexpr double kGasCubicMetre = 35.3146667;     // cu ft of gas in a m3

// A unit as written, folded so that its spellings meet: ASCII letters in
// lower case, blanks, '.', '_' and '^' left out, the degree sign and the
// ordinal sign that stands in for it left out, a superscript 3 as 3
// ("cu. ft." is "cuft", "m³" is "m3", "°F" is "f").
std::string folded(std::string_view unit) {
  std::string key;
  for (std::size_t k = 0; k < unit.size(); ++k) {
    const char c = unit[k];
    // These signs are two bytes in UTF-8, C2 first, so the pair is taken together. A C2 before
    // another byte stays in the key: "m²" then matches no entry instead of passing for "m".
    if (c == '\xC2' && k + 1 < unit.size()) {
      const char next = unit[k + 1];
      if (next == '\xB0' || next == '\xBA') {  // ° º
        ++k;
        continue;
      }
      if (next == '\xB3') {  // ³
        key += '3';
        ++k;
        continue;
      }
    }
    if (c == ' ' || c == '\t' || c == '.' || c == '_' || c == '^') continue;
    key += asciiLower(c);
  }
  return key;
}

// The factor is kept as two numbers so that each stays a plain definition: a bar is 100 /
// 6.894757293168, about 14.5038 psi.
struct Known {
  std::string_view key;  // folded
  double multiply;
  double divide;
  double add;
};

const std::vector<Known>& knownUnits(Quantity quantity) {
  static const std::vector<Known> kLength = {
      {"ft", 1, 1, 0}, {"feet", 1, 1, 0}, {"foot", 1, 1, 0},
      {"m", 1, kFoot, 0}, {"metre", 1, kFoot, 0}, {"metres", 1, kFoot, 0}, {"meter", 1, kFoot, 0},
      {"meters", 1, kFoot, 0}};
  static const std::vector<Known> kTemperature = {
      {"f", 1, 1, 0},         {"degf", 1, 1, 0},  {"fahrenheit", 1, 1, 0},
      {"c", 9, 5, 32},        {"degc", 9, 5, 32}, {"celsius", 9, 5, 32},
      {"k", 9, 5, -459.67},   {"kelvin", 9, 5, -459.67}};
  // Pressures to psi; gauge or absolute is told apart by the last letter.
  static const std::vector<Known> kPressure = {
      {"psi", 1, 1, 0}, {"kpa", 1, kPsi, 0}, {"bar", 100, kPsi, 0}, {"mpa", 1000, kPsi, 0}};
  // "103m3" is what "10^3 m3" and "10³m3" fold to: a thousand cubic metres, not 103 of them.
  static const std::vector<Known> kOil = {
      {"bbl", 1, 1, 0},        {"bbls", 1, 1, 0},        {"stb", 1, 1, 0},
      {"barrels", 1, 1, 0},    {"mbbl", 1000, 1, 0},     {"mbbls", 1000, 1, 0},
      {"mstb", 1000, 1, 0},    {"mmbbl", 1e6, 1, 0},     {"mmstb", 1e6, 1, 0},
      {"m3", 1, kBarrel, 0},   {"sm3", 1, kBarrel, 0},   {"e3m3", 1000, kBarrel, 0},
      {"103m3", 1000, kBarrel, 0}};
  static const std::vector<Known> kGas = {
      {"mcf", 1, 1, 0},           {"mscf", 1, 1, 0},         {"cf", 1, 1000, 0},
      {"scf", 1, 1000, 0},        {"cuft", 1, 1000, 0},      {"ft3", 1, 1000, 0},
      {"mmcf", 1000, 1, 0},       {"mmscf", 1000, 1, 0},     {"bcf", 1e6, 1, 0},
      {"m3", kGasCubicMetre, 1000, 0}, {"sm3", kGasCubicMetre, 1000, 0},
      {"e3m3", kGasCubicMetre, 1, 0},  {"103m3", kGasCubicMetre, 1, 0}};
  static const std::vector<Known> kRatio = {
      {"cuft/bbl", 1, 1, 0}, {"scf/bbl", 1, 1, 0},   {"cf/bbl", 1, 1, 0},
      {"ft3/bbl", 1, 1, 0},  {"scf/stb", 1, 1, 0},   {"mcf/bbl", 1000, 1, 0},
      {"m3/m3", kGasCubicMetre * kBarrel, 1, 0},     {"sm3/sm3", kGasCubicMetre * kBarrel, 1, 0}};
  static const std::vector<Known> kGasGravity = {{"air=1", 1, 1, 0}, {"sg", 1, 1, 0}, {"-", 1, 1, 0}};
  static const std::vector<Known> kApiGravity = {{"api", 1, 1, 0}, {"degapi", 1, 1, 0}};
  switch (quantity) {
    case Quantity::gasGravity: return kGasGravity;
    case Quantity::apiGravity: return kApiGravity;
    case Quantity::length: return kLength;
    case Quantity::temperature: return kTemperature;
    case Quantity::gaugePressure:
    case Quantity::absolutePressure: return kPressure;
    case Quantity::oilVolume: return kOil;
    case Quantity::gasVolume: return kGas;
    case Quantity::gasFluidRatio: return kRatio;
  }
  return kLength;
}

// A quantity's name and the units a refusal suggests.
std::pair<std::string_view, std::string_view> refusalWords(Quantity quantity) {
  switch (quantity) {
    case Quantity::length: return {"length", "ft or m"};
    // The literal is split after the degree sign because a hex escape takes in every hex digit
    // that follows, and F and C are hex digits.
    case Quantity::temperature: return {"temperature", "\xC2\xB0" "F or \xC2\xB0" "C"};
    case Quantity::gaugePressure: return {"pressure", "psig, psia, kPa or bar"};
    case Quantity::absolutePressure: return {"pressure base", "psia, kPa or bar"};
    case Quantity::oilVolume: return {"oil volume", "bbl, Mbbl or m3"};
    case Quantity::gasVolume: return {"gas volume", "Mcf, MMcf, cu ft or m3"};
    case Quantity::gasFluidRatio: return {"gas-fluid ratio", "cu.ft./bbl or m3/m3"};
    case Quantity::gasGravity: return {"gas gravity", "none (air = 1)"};
    case Quantity::apiGravity: return {"API gravity", "none (\xC2\xB0" "API)"};
  }
  return {"", ""};
}

}  // namespace

// The base is added after the factors, so it must be in psi whatever the file's unit: 100 psia
// asked as gauge with a base of 14.7 gives 85.3.
double UnitConversion::apply(double figure, double base) const {
  return figure * multiply / divide + add + pressureBase * base;
}

std::string UnitConversion::text(double figure, double base) const {
  const double value = apply(figure, base);
  if (!std::isfinite(value)) return shortestFixed(0.0);
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.15g", value);
  return shortestFixed(std::strtod(digits, nullptr));
}

// Each label also leads unitConversion, for its own quantity, to factors that change nothing. Keep
// that true when a label or a table changes.
std::string_view askedUnit(Quantity quantity) {
  switch (quantity) {
    case Quantity::length: return "ft";
    case Quantity::temperature: return "\xC2\xB0" "F";
    case Quantity::gaugePressure: return "psig";
    case Quantity::absolutePressure: return "psia";
    case Quantity::oilVolume: return "bbl";
    case Quantity::gasVolume: return "mcf";
    case Quantity::gasFluidRatio: return "cu.ft./bbl";
    case Quantity::gasGravity: return "air = 1";
    case Quantity::apiGravity: return "\xC2\xB0" "API";
  }
  return "";
}

Result<UnitConversion> unitConversion(Quantity quantity, std::string_view unit) {
  UnitConversion conversion;
  conversion.unit = std::string(csvTrimmed(unit));
  conversion.asked = std::string(askedUnit(quantity));
  std::string key = folded(unit);
  // A unit made only of dropped characters, such as "." or "°", also ends here, and the default
  // factors leave its figures as they are.
  if (key.empty()) return conversion;
  const bool pressure = quantity == Quantity::gaugePressure || quantity == Quantity::absolutePressure;
  // 0: the kind the dialogue asks; 'g' gauge; 'a' absolute (kPa and MPa
  // end in an 'a' of their own).
  char kind = 0;
  // The letter comes off before the lookup, so the table needs no spellings of its own for gauge
  // and absolute: "kPaa" is looked up as "kpa" with kind 'a', while plain "kPa" has no kind.
  if (pressure && key.size() > 1 && (key.back() == 'g' || key.back() == 'a') && key != "mpa" && key != "kpa") {
    kind = key.back();
    key.pop_back();
  }
  for (const Known& known : knownUnits(quantity)) {
    if (known.key != key) continue;
    conversion.multiply = known.multiply;
    conversion.divide = known.divide;
    conversion.add = known.add;
    // A unit without a kind letter passes both tests, so "bar" is gauge or absolute as the
    // quantity asks.
    if (quantity == Quantity::gaugePressure && kind == 'a') conversion.pressureBase = -1;
    if (quantity == Quantity::absolutePressure && kind == 'g') {
      return Failure{"'" + conversion.unit + "' for a pressure base, which is absolute; write psia, kPa or bar"};
    }
    return conversion;
  }
  const auto [what, units] = refusalWords(quantity);
  return Failure{"'" + conversion.unit + "' is not a unit of " + std::string(what) + " this program knows; write " +
                 std::string(units)};
}

NameAndUnit splitUnit(std::string_view header) {
  const std::string_view text = csvTrimmed(header);
  if (text.empty()) return {text, {}};
  const char close = text.back();
  const char open = close == ')' ? '(' : close == ']' ? '[' : '\0';
  if (!open) return {text, {}};
  // The last opener counts: "Oil (net) (m3)" gives "Oil (net)" and "m3". Both are views into
  // header, whose text must outlive them.
  const std::size_t at = text.rfind(open);
  if (at == std::string_view::npos) return {text, {}};
  return {csvTrimmed(text.substr(0, at)), csvTrimmed(text.substr(at + 1, text.size() - at - 2))};
}

// A cell that is all brackets has an empty name, so its unit is taken; otherwise the text before
// the brackets wins, and "Mcf (gas)" gives "Mcf".
std::string_view unitOfCell(std::string_view cell) {
  const NameAndUnit split = splitUnit(cell);
  return split.name.empty() ? split.unit : split.name;
}

}  // namespace platform
