#pragma once

#include <string_view>

#include "oil/print_stream.h"
#include "oil/records.h"

// What follows a projection's table: the fitted equation and the totals.

namespace belko {

// The labels of the first two total lines; the discounted total has the
// same label everywhere.
struct TotalLabels {
  std::string_view production;
  std::string_view dollars;
};

// The total labels of a counted projection on the screen; those of the
// hyperbolic one end in a blank.
TotalLabels screenTotalLabels(DeclineCurve curve);
// The total labels on the screen without a trailing blank: the exponential
// projection's, and every economic-limit pass's.
TotalLabels unpaddedScreenTotalLabels();
// The total labels of a printed report.
TotalLabels paperTotalLabels(DeclineCurve curve);

// "Hyperbolic decline equation:" or "Exponential decline equation:".
std::string_view equationHeading(DeclineCurve curve);
// "Y= 1234.567 *X^-.4321" or "Y= 812.5 *e^(-.0123 *X)", then the line end.
void writeEquation(PrintStream& stream, const DeclineFit& fit, DeclineCurve curve);
// Three lines, an empty line between each two, with the totals in zone 5.
void writeTotals(PrintStream& stream, const BelkoRecords& records, const TotalLabels& labels);

}  // namespace belko
