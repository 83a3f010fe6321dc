#pragma once

#include <string>

#include "platform/terminal/terminal.h"

// Every wait for input in TARVO, by its name. A name stays the same from
// one version to the next: a saved session gives each answer back at the
// wait of its name, and a well file answers waits by these names. Names are
// lower case; points are counted from 1.
//
//   name                          the prompt
//   "disclaimer"                  Enter any key to continue (the first text screen)
//   "title screen"                Enter any key (TARVO ver. 2.0)
//   "operator"                    Enter operators name  (empty ends the program)
//   "well"                        Enter well/lease name
//   "location"                    Enter location
//   "county"                      Enter county
//   "state"                       Enter state
//   "pressures measured at"       source of shut in pressure: 1 formation, 2 tubing (a key)
//   "liquids"                     Are liquids produced (y/n) ? (a key)
//   "depth"                       Enter depth of production (feet)
//   "formation temperature"       Enter temperature (deg. F) of formation
//   "pressure base"               Enter pressure base (psig)
//   "point count"                 Enter number of data points (max of 36)
//   "point N pressure"            Enter pressure (psig) at point No. N
//   "point N temperature"         Enter well head temp.(deg. F) at point No. N
//   "point N production"          Enter production (mcf) at point No. N
//   "point N gas gravity"         Enter specific gravity of gas at point No. N
//   "point N fluid gravity"       Enter API gravity of fluid at point No. N
//   "point N gas/fluid ratio"     Enter GFR (cu.ft./bbl.) at point No. N
//   "formation temperature again" the formation temperature, asked again after a point
//   "P/Z step"                    Enter P/Z projection decrements (psi) (0 ends the program)
//   "abandonment pressure"        Enter abandonment pressure (psig)
//   "tables key"                  the key after the P/Z table
//   "projection key"              the key after the projection table
//   "graph?"                      Do you want a graph (y/n) ? (a key)
//   "chart key"                   the key that leaves the chart, or its error
//   "print?"                      Do you want a print out (y/n) ? (a key)
//
// Each value of a point is typed on a line of its own, so each has a wait.

namespace tarvo::waits {

inline const platform::Wait kDisclaimer{"disclaimer"};
inline const platform::Wait kTitleScreen{"title screen"};
inline const platform::Wait kOperator{"operator"};
inline const platform::Wait kWell{"well"};
inline const platform::Wait kLocation{"location"};
inline const platform::Wait kCounty{"county"};
inline const platform::Wait kState{"state"};
inline const platform::Wait kPressureSource{"pressures measured at"};
inline const platform::Wait kLiquids{"liquids"};
inline const platform::Wait kDepth{"depth"};
inline const platform::Wait kFormationTemperature{"formation temperature"};
inline const platform::Wait kPressureBase{"pressure base"};
inline const platform::Wait kPointCount{"point count"};
inline const platform::Wait kFormationTemperatureAgain{"formation temperature again"};
inline const platform::Wait kPzStep{"P/Z step"};
inline const platform::Wait kAbandonmentPressure{"abandonment pressure"};
inline const platform::Wait kTablesKey{"tables key"};
inline const platform::Wait kProjectionKey{"projection key"};
inline const platform::Wait kGraph{"graph?"};
// Optional: made only where the chart is drawn (a terminal that shows it).
inline const platform::Wait kChartKey{"chart key", false, true};
inline const platform::Wait kPrint{"print?"};

// The values of point N (from 1).
inline platform::Wait point(unsigned n, const char* value) {
  return {"point " + std::to_string(n) + " " + value};
}
inline platform::Wait pointPressure(unsigned n) { return point(n, "pressure"); }
inline platform::Wait pointTemperature(unsigned n) { return point(n, "temperature"); }
inline platform::Wait pointProduction(unsigned n) { return point(n, "production"); }
inline platform::Wait pointGasGravity(unsigned n) { return point(n, "gas gravity"); }
inline platform::Wait pointFluidGravity(unsigned n) { return point(n, "fluid gravity"); }
inline platform::Wait pointGasFluidRatio(unsigned n) { return point(n, "gas/fluid ratio"); }

}  // namespace tarvo::waits
