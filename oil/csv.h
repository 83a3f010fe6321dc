#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

#include "oil/month_loop.h"
#include "oil/records.h"

// The projections' tables for a spreadsheet: RFC 4180 CSV with one header
// row, then each table shown on the screen as it is shown, its months at
// full precision, its totals and its equation. The first field of a record
// names its table and pass ("projection 1 hyperbolic").

namespace belko {

// One field: as it is, or in double quotes with its quotes doubled where it
// holds a comma, a quote, a carriage return or a line feed.
std::string csvField(std::string_view text);
// A single in the fewest digits that read back as the same single.
std::string exactNumber(float value);

class CsvTables : private TableSink {
 public:
  // The header row goes out at once.
  explicit CsvTables(std::ostream& out);

  // The next table, of a pass of the curve under the rule: the sink of its
  // month loop.
  TableSink& startTable(DeclineCurve curve, StoppingRule rule);
  // The totals and the equation of the table started last, after its last
  // month; then everything written so far goes out.
  void finishTable(const BelkoRecords& records);

 private:
  void monthRow(const BelkoRecords& records) override;
  void periodLine(PeriodKind kind, const PeriodSums& sums) override;
  void stopLine(const TableStop& stop) override;
  // One record: the table's name, then the fields.
  void record(std::initializer_list<std::string> fields);

  std::ostream& out_;
  int tables_ = 0;
  DeclineCurve curve_ = DeclineCurve::Hyperbolic;
  std::string name_;
};

}  // namespace belko
