#pragma once

#include "oil/records.h"
#include "oil/typed_input.h"

namespace belko {

// The eight economic values after a projection, one of which can be
// changed; the next projection takes the change through the main menu.
DialogueState runParameterMenu(Console& console, WellEconomics& economics);

}  // namespace belko
