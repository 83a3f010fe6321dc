#pragma once

#include <iosfwd>

#include "oil/records.h"
#include "oil/typed_input.h"
#include "platform/printing/printer.h"
#include "platform/tables/well_mapping.h"
#include "platform/terminal/terminal.h"

// BELKO's dialogue: the start screens and the state that follows each screen.

namespace belko {

class CsvTables;
struct Pictures;

DialogueState showTitleScreen(Console& console);
DialogueState showNoticeScreen(Console& console);

// One state of the dialogue; reports go to the printer, and the tables shown
// on the screen to the CSV tables where there are any.
// With pictures (see decline_chart.h), the charts are drawn and written as
// asked.
DialogueState runState(DialogueState state, Console& console, BelkoRecords& records, platform::Printer& printer,
                       CsvTables* csv = nullptr, Pictures* pictures = nullptr);

// The whole dialogue, from the title screen to its end; the exit status.
// With a CSV stream, each projection table shown on the screen goes to it
// too (see CsvTables); without one, nothing else is written.
int runBelko(platform::Terminal& terminal, platform::Printer& printer, std::ostream* csv = nullptr,
             Pictures* pictures = nullptr, const platform::WellKept* kept = nullptr);

}  // namespace belko

// The programs' mains start the dialogue by this one name.
using belko::runBelko;
