#pragma once

#include "oil/records.h"
#include "oil/typed_input.h"
#include "platform/printer.h"
#include "platform/terminal.h"

// BELKO's dialogue: the start screens and the state that follows each screen.

namespace belko {

DialogueState showTitleScreen(Console& console);
DialogueState showNoticeScreen(Console& console);

// One state of the dialogue; reports go to the printer.
DialogueState runState(DialogueState state, Console& console, BelkoRecords& records, platform::Printer& printer);

// The whole dialogue, from the title screen to its end; the exit status.
int runBelko(platform::Terminal& terminal, platform::Printer& printer);

}  // namespace belko

// The programs' mains start the dialogue by this one name.
using belko::runBelko;
