#pragma once

#include "program/field_run.h"

// TARVO's part of a field at once (--field): a well's values, from its file
// or the deck, made into the study the dialogue keeps, each reading checked
// as the dialogue checks it, the bottom-hole pressures, P/Z and the line as
// an analysis pass computes them, and the cumulative production at the
// abandonment pressure as the projection's last row gives it.

namespace tarvo {

const program::FieldProgram& fieldProgram();

}  // namespace tarvo
