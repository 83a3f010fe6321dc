#pragma once

#include <functional>
#include <string_view>

#include "oil/dialogue.h"
#include "oil/projection.h"
#include "oil/records.h"
#include "oil/text.h"
#include "platform/printer.h"

// What follows a projection's table: the fitted equation, the totals, the
// print question and the printed report.

// The labels of the first two total lines; the discounted total has the
// same label everywhere.
struct TotalLabels {
  std::string_view production;
  std::string_view dollars;
};

// The total labels on the screen without a trailing blank: the exponential
// projection's, and every economic-limit pass's.
TotalLabels unpaddedScreenTotalLabels();

// "Y= 1234.567 *X^-.4321" or "Y= 812.5 *e^(-.0123 *X)", then the line end.
void writeEquation(PrintStream& stream, const DeclineFit& fit, DeclineCurve curve);
// Three lines, an empty line between each two, with the totals in zone 5.
void writeTotals(PrintStream& stream, const BelkoRecords& records, const TotalLabels& labels);

// The printer's set-up line: escape, "N", 6 (skip 6 lines over the
// perforation), line end.
void sendPrinterSetup(PrintStream& paper);
// The operator, the well and the eight economic values.
void writeParameterBlock(PrintStream& paper, const WellEconomics& economics);

// "Is a print out desired (Y/N) ": true for exactly "Y" or "y".
bool askForPrintOut(Console& console);
// After a screen pass's totals: the empty lines of the curve and the print
// question; true when a report is wanted.
bool askAfterScreenPass(Console& console, DeclineCurve curve);
// The paper's column headings, the table to the rule's end and the totals.
void writePaperTable(PrintStream& paper, BelkoRecords& records, DeclineCurve curve, StoppingRule rule);
// One report as one print job, on a cleared screen: the set-up line, what
// `writeReport` writes, and a form feed. A report that did not get there is
// told on the screen, with a wait for a key.
void printReport(Console& console, platform::Printer& printer, const std::function<void(PrintStream&)>& writeReport);

// The summary of a counted projection on the screen, the print question and
// any report; then the parameter menu.
DialogueState finishProjection(Console& console, BelkoRecords& records, platform::Printer& printer,
                               DeclineCurve curve);
// The counted projection again from its first month, on paper.
void printProjectionReport(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve);
