#pragma once

#include <functional>

#include "oil/month_loop.h"
#include "oil/print_stream.h"
#include "oil/records.h"
#include "oil/typed_input.h"
#include "platform/printing/printer.h"

// The printed reports: each one print job with the printer's set-up line,
// the parameter block, the table on paper and its totals.

namespace belko {

// The printer's set-up line: escape, "N", 6 (skip 6 lines over the
// perforation), line end.
void sendPrinterSetup(PrintStream& paper);
// The operator, the well and the eight economic values.
void writeParameterBlock(PrintStream& paper, const WellEconomics& economics);
// The paper's column headings, the table to the rule's end and the totals.
void writePaperTable(PrintStream& paper, BelkoRecords& records, DeclineCurve curve, StoppingRule rule);

// One report as one print job, on a cleared screen: the set-up line, what
// `writeReport` writes, and a form feed. A report that did not get there is
// told on the screen, with a wait for a key.
void printReport(Console& console, platform::Printer& printer, const std::function<void(PrintStream&)>& writeReport);

// The counted projection again from its first month, on paper.
void printProjectionReport(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve);

}  // namespace belko
