#pragma once

#include "oil/print_stream.h"
#include "oil/records.h"
#include "oil/typed_input.h"
#include "platform/printing/printer.h"

// Projections to the economic limit: month after month until the first one
// whose net cash flow is below one dollar, which is still shown.

namespace belko {

class CsvTables;
struct Pictures;

// The economic-limit menu, the pass it chooses, the print question and any
// report; then the main menu (choice 0) or the parameter menu.
// The screen pass's table goes to the CSV tables too where there are any.
// With pictures wanted, the screen pass's chart comes after its totals.
DialogueState runEconomicLimitMenu(Console& console, BelkoRecords& records, platform::Printer& printer,
                                   CsvTables* csv = nullptr, Pictures* pictures = nullptr);

// One pass on the screen (from a cleared screen to its last total line) or
// on paper (inside a print job: from the heading to the last total line).
void projectToEconomicLimit(Console& console, BelkoRecords& records, DeclineCurve curve, PrintStream& stream,
                            CsvTables* csv = nullptr, Pictures* pictures = nullptr);

}  // namespace belko
