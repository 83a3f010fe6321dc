#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// CSV as RFC 4180 writes it, the one writer of every CSV file: fields
// separated by commas, a field in double quotes with its quotes doubled
// where it holds a comma, a quote, a carriage return or a line feed or
// begins or ends with a blank (which a reader keeps only in quotes), every
// record ended by CR LF. Numbers in the fewest digits that read back as the
// same number, without an exponent (platform/tables/shortest_number.h),
// set down with std::to_chars straight into the record's one line buffer.

namespace platform {

// The text as one field, added to line.
void appendCsvField(std::string& line, std::string_view text);
// The text as one field.
std::string csvField(std::string_view text);

// The records of one stream, each set down field by field into one line
// buffer kept from record to record, and sent whole at its end.
class CsvWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}

  CsvWriter& text(std::string_view field);
  // An empty field for a number without a value.
  CsvWriter& number(double value);
  CsvWriter& number(float value);
  CsvWriter& count(long value);
  CsvWriter& empty() { return text({}); }
  // The record ended and sent; the next field begins the next record.
  void end();

 private:
  void separate();

  std::ostream& out_;
  std::string line_;
  bool first_ = true;
};

}  // namespace platform
