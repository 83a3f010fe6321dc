/*
 * Turns a projection's months, period sums and early stop into lines of text on a PrintStream, be
 * it screen or paper. The month loop drives these functions through TableWriter, and they only
 * read the records. Headings, rows and period lines step through the same zones, which keeps their
 * columns aligned.
 */
#include "oil/table.h"

#include <array>

#include "oil/calendar.h"

namespace belko {

namespace {

constexpr std::array<std::string_view, 2> kTitles = {"Hyperbolic projection", "Exponential projection"};
// The screen heading: hyperbolic on the current screen, exponential on a
// cleared one.
constexpr std::array<int, 2> kHeadingColumns = {28, 27};

constexpr std::array<std::string_view, 4> kColumnHeadings = {"Month-Yr", "Bbls.", "Dollars", "Discounted"};
constexpr std::string_view kAnnualLabel = "Annual ";
constexpr std::string_view kAccruedLabel = "Accrued ";

// The 1200 is plain text (100 years of 12 months) and does not follow a change of the loop's
// bound.
constexpr std::string_view kLimitNotReached = "The economic limit was not reached within 100 years (1200 months).";

}  // namespace

std::string_view projectionTitle(DeclineCurve curve) { return forCurve(curve, kTitles); }

int screenHeadingColumn(DeclineCurve curve) { return forCurve(curve, kHeadingColumns); }

std::string stopLineText(const TableStop& stop) {
  if (stop.reason == StopReason::LimitNotReached) return std::string(kLimitNotReached);
  // The cast makes to_string write bare digits, "13" without decimals.
  return "The table stops here: month " + std::to_string(static_cast<long long>(stop.month)) +
         " is beyond single precision.";
}

void writeColumnHeadings(PrintStream& stream) {
  for (std::string_view heading : kColumnHeadings) {
    stream.nextZone();
    stream.writeText(heading);
  }
  stream.endLine();
}

// The sums keep the unrounded values; the row shows them rounded down.
void writeMonthRow(PrintStream& stream, const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  stream.nextZone();
  // Name and year come from the calendar cursor, which must still stand on this month when the row
  // is written.
  stream.writeText(monthName(records.history.monthIndex));
  stream.writeNumber(records.history.yearNumber);
  for (float value : {p.monthBarrels, p.monthDollars, p.monthDiscounted}) {
    stream.nextZone();
    stream.writeNumber(wholeBelow(value));
  }
  stream.endLine();
}

void writePeriodLine(PrintStream& stream, PeriodKind kind, const PeriodSums& sums) {
  // None writes nothing at all, not even the empty line.
  if (kind == PeriodKind::None) return;
  stream.emptyLine();
  stream.nextZone();
  stream.writeText(kind == PeriodKind::Annual ? kAnnualLabel : kAccruedLabel);
  // Rounded down only after summing: two months of 10.6 barrels show as 10 and 10, their period as
  // 21.
  for (float sum : {sums.barrels, sums.dollars, sums.discounted}) {
    stream.nextZone();
    stream.writeNumber(wholeBelow(sum));
  }
  stream.endLine();
  if (kind == PeriodKind::Annual) stream.emptyLine();
}

void writeStopLine(PrintStream& stream, const TableStop& stop) {
  // Ends a half-written line first, so the message starts at the left edge.
  stream.emptyLine();
  stream.writeLine(stopLineText(stop));
}

}  // namespace belko
