#pragma once

#include <optional>

// Gas properties from the specific gravity, and the gas deviation factor Z by
// Gopal's equations.

namespace tarvo {

// Tpc in degrees Rankine for a gas of the given specific gravity (air = 1).
double pseudoCriticalTemperature(double gravity);
// Ppc in psia.
double pseudoCriticalPressure(double gravity);

// Tpr from a temperature in degrees F; Ppr from a pressure in psia.
double reducedTemperature(double tempF, double gravity);
double reducedPressure(double psia, double gravity);

// Z for a reduced pressure and temperature: any Tpr below Ppr 0.2, otherwise
// only for Tpr from 1.05 to 3.0; outside that no equation applies.
std::optional<double> gopalZ(double reducedPressure, double reducedTemperature);

inline constexpr double kLowestGopalTpr = 1.05;
inline constexpr double kHighestGopalTpr = 3.0;

}  // namespace tarvo
