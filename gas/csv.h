#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "gas/study.h"

// The tables of each pass for a spreadsheet, in RFC 4180 CSV: records ended
// by CR LF, every table with a header row, the first field naming the table
// and the pass ("points pass 1"), figures in full precision. Where the
// screen shows a text in place of figures (no trend line, a stopped
// projection) the figures' fields are empty and the text is the record's
// last field, its note.

namespace tarvo {

// The text as one field: in quotes, its quotes doubled, when it holds a
// comma, a quote, a CR or an LF; as it is otherwise.
std::string csvField(std::string_view text);
void appendCsvField(std::string& line, std::string_view text);
// The number as printf's "%.17g" writes it, which reads back as the same
// double; 0 for -0, and empty for a number without a value.
std::string csvNumber(double value);
void appendCsvNumber(std::string& line, double value);

// The pass's tables, in the order the screens show them: the points, the
// fitted line, the projection rows and the abandonment point. The stream
// is flushed after them, so that what is shown is in the file.
void writePassTables(std::ostream& csv, const GasWellStudy& study, int pass);

}  // namespace tarvo
