#pragma once

#include <array>
#include <string_view>

#include "oil/dialogue.h"
#include "oil/records.h"
#include "oil/text.h"
#include "platform/printer.h"

// The month by month projection of a fitted curve: barrels, net cash flow
// and its discounted value, with a period line at every year end and after
// the last month.

// How a pass of the month loop ends.
enum class StoppingRule {
  Count,          // after `projectionCount` months
  EconomicLimit,  // at the first month whose net cash flow is below one dollar
};

// The longest pass to the economic limit: 100 years.
constexpr float kLimitMonths = 1200;
// The largest count whose month numbers a single still counts one by one.
constexpr float kMostProjections = 16777216;

// The entry of a table of the two curves, hyperbolic first.
template <typename T>
const T& forCurve(DeclineCurve curve, const std::array<T, 2>& table) {
  return table[curve == DeclineCurve::Hyperbolic ? 0 : 1];
}

// "Hyperbolic projection" or "Exponential projection".
std::string_view projectionTitle(DeclineCurve curve);
// The screen column (from 1) of a projection's heading lines.
int screenHeadingColumn(DeclineCurve curve);

// Why a typed number of projections cannot be taken, or empty when it can.
std::string_view projectionCountRefusal(float count);

// INT: the largest whole number not above the value.
float wholeBelow(float value);

void resetProjectionSums(ProjectionState& projection);
// The sums at 0 and the calendar at the month after the last production entry.
void startPass(BelkoRecords& records);

void writeColumnHeadings(PrintStream& stream);
// Computes one month into the projection state. False when a value of the
// month is beyond single precision (not finite, or as large as the largest
// single), so the month cannot be shown.
bool projectMonth(BelkoRecords& records, DeclineCurve curve, float monthNumber, float curveX);
void writeMonthRow(PrintStream& stream, const BelkoRecords& records);
// Advances the calendar and the sums, with the "Annual " line after a
// December and the "Accrued " line after a last month of another month.
void closeMonth(PrintStream& stream, BelkoRecords& records, bool isLastMonth);

// The table's months from the first projected one, on any stream, until the
// rule stops it. A month beyond single precision ends the table before it;
// a pass to the economic limit ends after kLimitMonths months at the most.
// Either way one line on the stream says so.
void runMonthLoop(PrintStream& stream, BelkoRecords& records, DeclineCurve curve, StoppingRule rule);

// The screen pass of a counted projection, from its heading to its summary,
// the print question and any report.
DialogueState runProjection(Console& console, BelkoRecords& records, platform::Printer& printer, DeclineCurve curve);
