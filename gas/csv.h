#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "gas/projection.h"
#include "gas/study.h"
#include "platform/tables/well_mapping.h"
#include "platform/tables/csv_writer.h"

// The well and the tables of each pass for a spreadsheet, as a well file
// that TARVO reads back (see well_file.h): RFC 4180 CSV, records ended by
// CR LF. First the well's named values and its table of readings, then
// each pass's tables; every table has a name row ("points pass 1"), one
// header row and its rows, the pass a column of its own, figures in the
// fewest digits that read back as the same number, without an exponent.
// Where the screen shows a text in place of figures (no trend line, a
// stopped projection) the figures' fields are empty and the text is the
// record's last field, its note.

namespace tarvo {

// The text as one field (platform/tables/csv_writer.h).
using platform::csvField;
// The number in the fewest digits that read back as the same double, in
// fixed form (3014.65, 1000000); 0 for -0, and empty for a number without
// a value.
std::string csvNumber(double value);

// The well's named values and its readings, as typed; the stream is
// flushed after them.
void writeWellTables(std::ostream& csv, const GasWellStudy& study, const platform::WellKept* kept = nullptr);

// The pass's tables, in the order the screens show them: the points and
// the fitted line when it is made, then the projection's rows and its
// abandonment point as the projection's one walk hands them to it, beside
// the screen (writeProjection), so that a long projection is written to the
// file as it is shown. The stream is flushed after the last part, so that
// what is shown is in the file.
class PassTables : public ProjectionWriter {
 public:
  PassTables(std::ostream& csv, const GasWellStudy& study, int pass);

  void missing(std::string_view reason) override;
  void row(const ProjectionRow& row) override;
  void cut(std::string_view reason) override;
  void abandonment(double psia, double cumulativeMcf) override;

 private:
  platform::CsvWriter csv_;
  const int pass_;
  const std::string abandonment_;
  const double abandonmentPsia_;
  long rows_ = 0;
};

// The pass's tables at once, its projection walked for them alone.
void writePassTables(std::ostream& csv, const GasWellStudy& study, int pass);

}  // namespace tarvo
