#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/well_answers.h"
#include "platform/pictures/chart_model.h"
#include "program/command_line.h"

// A field at once (--field): every well of the files given, each an export
// of many wells or a well file of one, through the program's own
// arithmetic, into one reserves table (a row a well in input order, then a
// Total row) and the field's monthly profile. No screen, nothing asked; a
// bad well gets its reason in its row and on standard error, and the other
// wells go on. Wells are spread over threads and written in input order as
// they are done, so that the table's bytes do not depend on how many; a
// file of up to 64 MiB is read whole (its wells in any order), a larger one
// as its rows stream, each well's rows together.

namespace program {

// One figure of a well's row: a number in its shortest exact form, a text,
// or nothing.
struct FieldCell {
  enum class Kind { Empty, Number, Text };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;
  bool single = false;  // a float's value, written in the fewest digits of a float
  static FieldCell of(double value) { return {Kind::Number, value, {}, false}; }
  static FieldCell of(float value) { return {Kind::Number, value, {}, true}; }
  static FieldCell of(std::string value) { return {Kind::Text, 0, std::move(value), false}; }
};

struct FieldColumn {
  std::string name;
  bool sums = false;  // summed in the Total row
};

// A well's projected months for the field's profile: from its first
// calendar month on (counted as year * 12 + month - 1: 2019-07 is 24234), a
// value for each of the profile's columns a month, one month after another.
struct FieldProfile {
  long firstMonth = -1;  // -1: no calendar months
  std::vector<double> values;
};

// What the program makes of one well.
struct FieldOutcome {
  std::string well, operatorName;
  std::optional<platform::WellFault> fault;  // the well's reason, at its place in its file
  std::vector<FieldCell> cells;    // one for each of the program's columns
  FieldProfile profile;
  // The well's charts (--svg): each file name's end ("hyperbolic.svg") and
  // its SVG text.
  std::vector<std::pair<std::string, std::string>> pictures;
  // The well's figure on the field's chart of wells (TARVO's gas in place).
  std::optional<double> chartValue;
};

struct FieldProgram {
  std::vector<FieldColumn> columns;         // after well, operator, source and status
  std::vector<std::string> profileColumns;  // after month
  // A file's values and table as answers (the program's well file reader).
  platform::WellAnswers (*readWellFile)(std::string_view bytes, std::string_view wellName);
  // Whether a name (csvName's form) is one of a well file's named values:
  // a column of an export by such a name holds a value a well.
  bool (*isValueName)(std::string_view name);
  // A deck's faults: it may hold named values only.
  std::vector<platform::WellFault> (*checkDeck)(const platform::WellAnswers& deck);
  // The field's chart of its profile (--svg), as SVG text: the months from
  // firstMonth to endMonth (year * 12 + month - 1), sums[month * width + k]
  // the profile's column k; null, no field chart.
  std::string (*profileChart)(long firstMonth, long endMonth, const std::vector<double>& sums) = nullptr;
  // The field's chart of its wells (--svg), as SVG text: each well's
  // chartValue against its place in the field, thinned; null, none.
  std::string (*wellsChart)(const platform::ThinSeries& wells) = nullptr;
  // One well, its values missing taken from the deck; its charts too when
  // pictures are asked for.
  FieldOutcome (*computeWell)(const platform::WellAnswers& well, const platform::WellAnswers& deck, bool pictures);
};

// The run of --field from its command line; the exit status: 0, every well
// computed; 1, a well that could not be; 2, a deck or an output that is
// refused before any well; 130, stopped by Ctrl-C.
int runField(const char* program, const CommandLine& options, const FieldProgram& field);

// The well files of one file: the file itself when it has no well column,
// else each well's rows after the file's named values and its header, in
// the order of their first rows. Each well's rows are given again under its
// header; rows[k] is the row in the file of its k-th table row. A column
// whose header isValueName gives the well a named value from its first row,
// set down before the file's own.
struct FieldWellFile {
  std::string name;         // the well column's value, or empty
  std::string bytes;        // a well file of this well alone, or its start (see lines)
  long headerRow = 0;       // 0: the file as it is
  std::vector<long> rows;   // the file's row of each row after the header
  long firstRow = 0;        // in the file
  std::vector<std::size_t> valueColumns;  // each a named value row at the start
  // The well's rows in the file split, after bytes (which then hold the
  // values and the header): the well file is wellFileBytes.
  std::vector<std::string_view> lines;
};
// A well file of splitWells whole: its bytes, then its lines, each with its
// line end.
std::string wellFileBytes(const FieldWellFile& well);
std::vector<FieldWellFile> splitWells(std::string_view bytes, bool (*isValueName)(std::string_view) = nullptr);
// The lines are the bytes', which must outlive them.
// The same, the file read in up to `pieces` pieces of whole lines at once
// (the wells are the same for any number); a row the reader refuses ends
// the wells, and `refused` tells why (else it is empty).
std::vector<FieldWellFile> splitWells(std::string_view bytes, bool (*isValueName)(std::string_view), std::size_t pieces,
                                      std::string& refused);

// A fault of a well file of splitWells at its place in the original file.
platform::WellFault placeInFile(const FieldWellFile& well, platform::WellFault fault);

// "field.csv" -> "field-profile.csv".
std::string profilePath(const std::string& tablePath);

}  // namespace program
