#pragma once

#include <string>
#include <string_view>

#include "platform/base/result.h"

// Units as exports write them in a header's parentheses ("Depth (m)",
// "Oil (m3)") or on a units row under it, and how a figure in one is taken
// in the unit the dialogue asks. The definitions are exact: 1 ft = 0.3048
// m; deg F = deg C x 9/5 + 32; 1 bbl = 0.158987294928 m3; 1 psi =
// 6.894757293168 kPa; 1 bar = 100 kPa; 1 Mcf = 1,000 cu ft, 1 MMcf =
// 1,000 Mcf, 1 m3 of gas = 35.3146667 cu ft (a thousand m3, e3m3, as
// Canadian data write it); 1 Mbbl = 1,000 bbl. A pressure's unit says
// whether it is gauge or absolute by its last letter (psig, psia, kPaa,
// barg); without one it is the kind the dialogue asks. A unit not known for
// the quantity is refused with its name, never passed over. Pure.

namespace platform {

// What a figure measures, and so the units it may come in.
enum class Quantity {
  length,            // ft
  temperature,       // deg F
  gaugePressure,     // psig
  absolutePressure,  // psia
  oilVolume,         // bbl
  gasVolume,         // Mcf
  gasFluidRatio,     // cu ft / bbl
  gasGravity,        // air = 1: no unit to convert
  apiGravity,        // degrees API: no unit to convert
};

// How figures in a unit are taken in the dialogue's: the dialogue's figure
// is figure x multiply / divide + add, then less the well's pressure base
// where an absolute pressure is asked as gauge (or plus it, the other way).
struct UnitConversion {
  std::string unit;    // as written, blanks around it taken off ("m3")
  std::string asked;   // the dialogue's unit ("bbl")
  double multiply = 1;
  double divide = 1;
  double add = 0;
  int pressureBase = 0;  // -1: less the pressure base; +1: plus it; 0: neither
  // True when figures change: a unit other than the dialogue's own.
  bool converts() const { return multiply != 1 || divide != 1 || add != 0 || pressureBase != 0; }
  // The figure in the dialogue's unit; base is the well's pressure base
  // (psia), used only when pressureBase is not 0.
  double apply(double figure, double base = 0) const;
  // The same as a number is typed: rounded to 15 significant digits, so
  // that the arithmetic of a conversion leaves no trace in the last ones
  // (1.58987294928 m3 is 10 bbl, not 9.999999999999998), in its shortest
  // form without an exponent.
  std::string text(double figure, double base = 0) const;
};

// The dialogue's own unit of a quantity: "ft", "deg F", "psig", ...
std::string_view askedUnit(Quantity quantity);

// How figures in unit are taken for quantity; an empty unit is the
// dialogue's own. Refused: a unit not known for it ("'furlong' is not a
// unit of length this program knows; write ft or m").
Result<UnitConversion> unitConversion(Quantity quantity, std::string_view unit);

// A header's name and the unit in its parentheses or brackets at the end
// ("Oil (m3)": "Oil" and "m3"; "Oil [Sm3]": "Oil" and "Sm3"; "Oil": "Oil"
// and "").
struct NameAndUnit {
  std::string_view name;
  std::string_view unit;
};
NameAndUnit splitUnit(std::string_view header);
// The unit a cell of a units row under a header gives: "BBL", "(bbl)" and
// "[bbl]" are all "bbl"-like units as written.
std::string_view unitOfCell(std::string_view cell);

}  // namespace platform
