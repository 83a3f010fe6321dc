#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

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

// The pass's tables, in the order the screens show them: the points, the
// fitted line, the projection rows and the abandonment point. The stream
// is flushed after them, so that what is shown is in the file.
void writePassTables(std::ostream& csv, const GasWellStudy& study, int pass);

}  // namespace tarvo
