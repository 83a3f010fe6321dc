#pragma once

#include "platform/terminal.h"

// TARVO, the gas-well P/Z analysis: the whole dialogue on the terminal.
// Returns the exit status, 0 on each of the program's three ends.
int runTarvo(platform::Terminal& terminal);

namespace tarvo {

class Console;
// The banner, the pause and the two disclaimer screens.
void showStartScreens(Console& console);

}  // namespace tarvo
