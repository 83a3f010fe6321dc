#pragma once

#include <string>
#include <string_view>

#include "oil/month_loop.h"
#include "oil/print_stream.h"
#include "oil/records.h"

// A projection's table as text, on the screen or on paper: the headings,
// a row for each month, a period line at every year end and after the last
// month, and a line of its own when the table stops early.

namespace belko {

// "Hyperbolic projection" or "Exponential projection".
std::string_view projectionTitle(DeclineCurve curve);
// The screen column (from 1) of a projection's heading lines.
int screenHeadingColumn(DeclineCurve curve);

// "The table stops here: month 13 is beyond single precision." or the line
// of a pass that did not reach the economic limit.
std::string stopLineText(const TableStop& stop);

void writeColumnHeadings(PrintStream& stream);
// "Jan 90 " in zone 2, then the month's barrels, dollars and discounted
// dollars, each rounded down, in zones 3 to 5.
void writeMonthRow(PrintStream& stream, const BelkoRecords& records);
// An empty line, then the label in zone 2 and the period's three sums; after
// an "Annual " line one more empty line.
void writePeriodLine(PrintStream& stream, PeriodKind kind, const PeriodSums& sums);
// A line of its own below the table, saying why it ended where it did.
void writeStopLine(PrintStream& stream, const TableStop& stop);

// The month loop's table onto a stream.
class TableWriter : public TableSink {
 public:
  explicit TableWriter(PrintStream& stream) : stream_(stream) {}
  void monthRow(const BelkoRecords& records) override { writeMonthRow(stream_, records); }
  void periodLine(PeriodKind kind, const PeriodSums& sums) override { writePeriodLine(stream_, kind, sums); }
  void stopLine(const TableStop& stop) override { writeStopLine(stream_, stop); }

 private:
  PrintStream& stream_;
};

}  // namespace belko
