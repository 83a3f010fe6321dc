#pragma once

#include <string_view>

#include "oil/month_loop.h"
#include "oil/print_stream.h"
#include "oil/records.h"
#include "oil/typed_input.h"
#include "platform/printing/printer.h"

// The screen of a counted projection: its heading, the number of months,
// the table, the equation and totals, the print question and any report.

namespace belko {

class CsvTables;
struct Pictures;

// Why a typed number of projections cannot be taken, or empty when it can.
std::string_view projectionCountRefusal(float count);

// The table of a pass on the screen, from its first month to its stop, and
// into the CSV tables where there are any, with the pass's totals and
// equation.
// With pictures wanted, the pass's months go to their chart pass too.
void runScreenTable(PrintStream& screen, BelkoRecords& records, DeclineCurve curve, StoppingRule rule,
                    CsvTables* csv, Pictures* pictures = nullptr);

// "Is a print out desired (Y/N) ": true for exactly "Y" or "y".
bool askForPrintOut(Console& console);
// After a screen pass's totals: the empty lines of the curve and the print
// question; true when a report is wanted.
bool askAfterScreenPass(Console& console, DeclineCurve curve);

// The screen pass of a counted projection, from its heading to its summary,
// the print question and any report; its table goes to the CSV tables too
// where there are any.
DialogueState runProjection(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve,
                            CsvTables* csv = nullptr, Pictures* pictures = nullptr);
// The summary of a counted projection on the screen, the print question and
// any report; then the parameter menu.
// With pictures wanted, the pass's chart comes before the print question.
DialogueState finishProjection(Console& console, BelkoRecords& records, platform::Printer& printer,
                               DeclineCurve curve, Pictures* pictures = nullptr);

}  // namespace belko
