/*
 * Checks how figures in other units are turned into the units the dialogue asks for, and how a
 * unit is cut out of a table's header or units row. unitConversion takes a quantity and a unit's
 * spelling and returns a conversion or a reason; apply then gives the figure and text gives it as
 * it would be typed. A spelling is judged by the quantity it is meant for, so bbl is taken for oil
 * and refused for gas.
 */
#include "platform/tables/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::Quantity;

struct ConversionCase {
  Quantity quantity;
  const char* unit;
  double figure;
  double base;      // the well's pressure base (psia)
  double expected;  // in the dialogue's unit
};

// Each figure worked by hand from the definitions.
const std::vector<ConversionCase> kConversions = {
    {Quantity::length, "", 5000, 0, 5000},
    {Quantity::length, "ft", 5000, 0, 5000},
    {Quantity::length, "m", 1524, 0, 5000},  // 5000 x 0.3048
    {Quantity::length, " M ", 0.3048, 0, 1},
    {Quantity::temperature, "\xC2\xB0" "F", 150, 0, 150},
    {Quantity::temperature, "\xC2\xB0" "C", 100, 0, 212},
    {Quantity::temperature, "degC", -40, 0, -40},
    {Quantity::temperature, "\xC2\xBA" "C", 65, 0, 149},
    {Quantity::temperature, "C", 37, 0, 98.6},
    {Quantity::temperature, "K", 373.15, 0, 212},
    {Quantity::gaugePressure, "psig", 1000, 14.7, 1000},
    {Quantity::gaugePressure, "psi", 1000, 14.7, 1000},
    {Quantity::gaugePressure, "psia", 1014.7, 14.7, 1000},
    {Quantity::gaugePressure, "PSIA", 15.025, 15.025, 0},
    {Quantity::gaugePressure, "kPa", 6894.757293168, 14.7, 1000},
    {Quantity::gaugePressure, "kPag", 6894.757293168, 14.7, 1000},
    {Quantity::gaugePressure, "kPaa", 6894.757293168, 14.7, 985.3},
    {Quantity::gaugePressure, "bar", 68.94757293168, 14.7, 1000},
    {Quantity::gaugePressure, "bara", 68.94757293168, 14.7, 985.3},
    {Quantity::gaugePressure, "MPa", 6.894757293168, 14.7, 1000},
    {Quantity::absolutePressure, "psia", 14.65, 0, 14.65},
    {Quantity::absolutePressure, "kPa", 101.325, 0, 14.695948775513449},
    {Quantity::absolutePressure, "bar", 1, 0, 14.503773773020923},
    {Quantity::oilVolume, "bbl", 1250, 0, 1250},
    {Quantity::oilVolume, "m3", 0.158987294928, 0, 1},
    {Quantity::oilVolume, "m\xC2\xB3", 158.987294928, 0, 1000},
    {Quantity::oilVolume, "Sm3", 15.8987294928, 0, 100},
    {Quantity::oilVolume, "Mbbl", 1.25, 0, 1250},
    {Quantity::oilVolume, "MMbbl", 2, 0, 2e6},
    {Quantity::gasVolume, "mcf", 1000, 0, 1000},
    {Quantity::gasVolume, "MMcf", 1.5, 0, 1500},
    {Quantity::gasVolume, "cu. ft.", 2500, 0, 2.5},
    {Quantity::gasVolume, "scf", 1e6, 0, 1000},
    {Quantity::gasVolume, "m3", 1000, 0, 35.3146667},
    {Quantity::gasVolume, "e3m3", 2, 0, 70.6293334},
    {Quantity::gasVolume, "10\xC2\xB3m\xC2\xB3", 1, 0, 35.3146667},
    {Quantity::gasFluidRatio, "cu.ft./bbl", 8000, 0, 8000},
    {Quantity::gasFluidRatio, "scf/bbl", 8000, 0, 8000},
    {Quantity::gasFluidRatio, "m3/m3", 1, 0, 5.614583333},
    {Quantity::gasGravity, "air=1", 0.65, 0, 0.65},
    {Quantity::gasGravity, "air = 1", 0.65, 0, 0.65},
    {Quantity::apiGravity, "\xC2\xB0" "API", 45, 0, 45},
};

// The well's base enters where a gauge pressure is given as absolute: 1014.7 psia less 14.7 is
// 1000 psig, and 6894.757293168 kPaa is 1000 psia, less 14.7 gives 985.3. A bare kPa or bar is
// taken as gauge there, but as absolute for a pressure base, where 101.325 kPa gives about 14.696.
// An empty unit means the dialogue's own.
TEST(Units, TakesEachFigureInTheDialoguesUnit) {
  for (const ConversionCase& c : kConversions) {
    const platform::Result<platform::UnitConversion> conversion = platform::unitConversion(c.quantity, c.unit);
    ASSERT_TRUE(conversion) << c.unit << ": " << conversion.reason();
    const double got = conversion->apply(c.figure, c.base);
    // The tolerance has a fixed part beside the relative one, which alone would be 0 for 15.025
    // psia at a base of 15.025, where the result is 0.
    EXPECT_NEAR(got, c.expected, std::fabs(c.expected) * 1e-9 + 1e-9) << c.unit << " " << c.figure;
  }
}

TEST(Units, TheDialoguesOwnUnitsChangeNoFigure) {
  const std::vector<std::pair<Quantity, const char*>> own = {
      {Quantity::length, "ft"},       {Quantity::temperature, "\xC2\xB0" "F"}, {Quantity::gaugePressure, "psig"},
      {Quantity::absolutePressure, "psia"}, {Quantity::oilVolume, "bbl"},      {Quantity::gasVolume, "mcf"},
      {Quantity::gasFluidRatio, "cu.ft./bbl"}, {Quantity::oilVolume, ""}};
  for (const auto& [quantity, unit] : own) {
    const platform::Result<platform::UnitConversion> conversion = platform::unitConversion(quantity, unit);
    ASSERT_TRUE(conversion) << unit;
    EXPECT_FALSE(conversion->converts()) << unit;
    // Compared exactly, without a tolerance: a figure already in the dialogue's unit must come
    // back unchanged to its last bit.
    EXPECT_EQ(conversion->apply(0.1), 0.1) << unit;
  }
  const platform::Result<platform::UnitConversion> metric = platform::unitConversion(Quantity::oilVolume, " m3 ");
  ASSERT_TRUE(metric);
  EXPECT_TRUE(metric->converts());
  // unit is the spelling with its blanks taken off, and asked is the dialogue's unit for the
  // quantity.
  EXPECT_EQ(metric->unit, "m3");
  EXPECT_EQ(metric->asked, "bbl");
}

TEST(Units, WritesAConvertedFigureAsItWouldBeTyped) {
  const platform::Result<platform::UnitConversion> oil = platform::unitConversion(Quantity::oilVolume, "m3");
  ASSERT_TRUE(oil);
  EXPECT_EQ(oil->text(1.58987294928), "10");
  // The text is rounded: the quotient goes on past these eleven decimals.
  EXPECT_EQ(oil->text(100), "628.98107704321");  // 100 / 0.158987294928
  const platform::Result<platform::UnitConversion> depth = platform::unitConversion(Quantity::length, "m");
  ASSERT_TRUE(depth);
  EXPECT_EQ(depth->text(1524), "5000");
  EXPECT_EQ(depth->text(-0.0), "0");
  const platform::Result<platform::UnitConversion> pressure = platform::unitConversion(Quantity::gaugePressure, "psia");
  ASSERT_TRUE(pressure);
  // The base is passed to text as it is to apply, and the subtraction leaves no trailing digits of
  // rounding in the result.
  EXPECT_EQ(pressure->text(1014.7, 14.7), "1000");
}

struct RefusalCase {
  Quantity quantity;
  const char* unit;
  const char* reason;
};

// Each reason quotes the unit as given. A known unit inside a longer one does not count, so kPa/m
// and bbl/d are refused, and psig for a pressure base has a reason of its own, since the unit is
// known but gauge.
const std::vector<RefusalCase> kRefusals = {
    {Quantity::length, "furlong", "'furlong' is not a unit of length this program knows; write ft or m"},
    {Quantity::length, "km", "'km' is not a unit of length this program knows; write ft or m"},
    {Quantity::temperature, "R", "'R' is not a unit of temperature this program knows; write \xC2\xB0" "F or \xC2\xB0" "C"},
    {Quantity::gaugePressure, "atm", "'atm' is not a unit of pressure this program knows; write psig, psia, kPa or bar"},
    {Quantity::gaugePressure, "kPa/m", "'kPa/m' is not a unit of pressure this program knows; write psig, psia, kPa or bar"},
    {Quantity::absolutePressure, "psig", "'psig' for a pressure base, which is absolute; write psia, kPa or bar"},
    {Quantity::oilVolume, "bbl/d", "'bbl/d' is not a unit of oil volume this program knows; write bbl, Mbbl or m3"},
    {Quantity::oilVolume, "mcf", "'mcf' is not a unit of oil volume this program knows; write bbl, Mbbl or m3"},
    {Quantity::gasVolume, "Mm3", "'Mm3' is not a unit of gas volume this program knows; write Mcf, MMcf, cu ft or m3"},
    {Quantity::gasVolume, "bbl", "'bbl' is not a unit of gas volume this program knows; write Mcf, MMcf, cu ft or m3"},
    {Quantity::gasGravity, "kg/m3", "'kg/m3' is not a unit of gas gravity this program knows; write none (air = 1)"},
    {Quantity::gasFluidRatio, "bbl/mcf",
     "'bbl/mcf' is not a unit of gas-fluid ratio this program knows; write cu.ft./bbl or m3/m3"},
};

TEST(Units, RefusesAUnitItDoesNotKnowNamingIt) {
  for (const RefusalCase& c : kRefusals) {
    const platform::Result<platform::UnitConversion> conversion = platform::unitConversion(c.quantity, c.unit);
    // An accepted unit gives 'taken', which matches no reason in the table, so the case fails
    // without asking a successful Result for its reason.
    EXPECT_EQ(conversion ? "taken" : conversion.reason(), c.reason) << c.unit;
  }
}

TEST(Units, SplitsAHeadersUnitOff) {
  // A closing bracket needs its opening one to mark a unit, so 'Oil)' stays a name with an empty
  // unit. Blanks around the name and inside the brackets are dropped: ' Depth(ft) ' gives 'Depth'
  // and 'ft'.
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      {"Oil (m3)", "Oil", "m3"},
      {" Depth(ft) ", "Depth", "ft"},
      {"Oil [Sm3]", "Oil", "Sm3"},
      {"Oil", "Oil", ""},
      {"gas-fluid ratio (cu.ft./bbl)", "gas-fluid ratio", "cu.ft./bbl"},
      {"Oil ( bbl )", "Oil", "bbl"},
      {"Oil)", "Oil)", ""},
      {"", "", ""},
  };
  for (const auto& [header, name, unit] : cases) {
    const platform::NameAndUnit split = platform::splitUnit(header);
    EXPECT_EQ(split.name, name) << header;
    EXPECT_EQ(split.unit, unit) << header;
  }
}

// A cell of a units row holds a unit and no name, with or without brackets around it; the case of
// its letters is kept, as BBL shows, and an empty cell gives an empty unit.
TEST(Units, ReadsTheUnitOfAUnitsRowsCell) {
  for (const auto& [cell, unit] : std::vector<std::pair<const char*, const char*>>{
           {"BBL", "BBL"}, {" (bbl) ", "bbl"}, {"[m3]", "m3"}, {"", ""}}) {
    EXPECT_EQ(platform::unitOfCell(cell), unit) << cell;
  }
}

}  // namespace
