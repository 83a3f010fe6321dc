#pragma once

#include "gas/plot.h"
#include "platform/printer.h"
#include "platform/terminal.h"

// TARVO, the gas-well P/Z analysis: the whole dialogue on the terminal, its
// reports to the printer and its charts on a display that can show them.
// Returns the exit status, 0 on each of the program's three ends.
int runTarvo(platform::Terminal& terminal, platform::Printer& printer, const plot::Display& display);

namespace tarvo {

class Console;
// The banner, the pause and the two disclaimer screens.
void showStartScreens(Console& console);

}  // namespace tarvo
