#pragma once

#include "program/field_run.h"

// BELKO's part of a field at once (--field): a well's values, from its file
// or the deck, made into the records the dialogue keeps, both curves fitted
// and each projected to its economic limit by the one month loop, as the
// economic limit menu projects it.

namespace belko {

// The reserves table's columns, the profile's, and the figures of a well.
const program::FieldProgram& fieldProgram();

}  // namespace belko
