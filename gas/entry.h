#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gas/console.h"
#include "gas/study.h"

// Typing in the well: its header, conditions and pressure points, and the
// abandonment pressure of each pass.

namespace tarvo {

// The reason a typed number is refused, on a line of its own; empty when
// the number is taken.
using Refusal = std::function<std::string_view(double)>;

// Writes the prompt and reads a number until one is taken. A refused
// number gets its reason and the prompt again, without its leading line
// ends. A number too large for double precision, and one typed with a
// comma before a digit ("1,000,000", "0,7"), are always refused.
// The dialogue is told of every refusal at the wait.
double askNumber(Console& console, const platform::Wait& wait, std::string_view prompt, const Refusal& refusal = {});

// False when the operator name is empty: the screen is cleared and the
// program ends.
bool readWellHeader(Console& console, GasWellStudy& study);
void readDepth(Console& console, GasWellStudy& study);
void readFormationTemperature(Console& console, GasWellStudy& study);
void readPressureBase(Console& console, GasWellStudy& study);
void readPointCount(Console& console, GasWellStudy& study);
void readPressurePoints(Console& console, GasWellStudy& study);
void readAbandonmentPressure(Console& console, GasWellStudy& study);
// Asks the decrement at the start of a pass; false when it is 0 and the
// program ends.
bool readDecrementOrExit(Console& console, GasWellStudy& study);

// What a point takes from the formation temperature: the column's average
// temperature and, at the tubing head, the first bottom-hole estimate.
void applyFormationTemperature(const WellConditions& conditions, PressurePoint& point);

// Specific gravity of the whole well stream from the gas gravity, the
// liquid's API gravity and the gas-fluid ratio in cu.ft./bbl.
double wellstreamGravity(double gasGravity, double apiGravity, double gasFluidRatio);

}  // namespace tarvo
