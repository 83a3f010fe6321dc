#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// CSV as RFC 4180 writes it, the one writer of every CSV file: fields
// separated by commas, a field in double quotes with its quotes doubled
// where it holds a comma, a quote, a carriage return or a line feed or
// begins or ends with a blank (which a reader keeps only in quotes), every
// record ended by CR LF. Numbers in the fewest digits that read back as the
// same number, without an exponent (platform/tables/shortest_number.h),
// set down with std::to_chars straight into the writer's one line buffer.

namespace platform {

// The text as one field, added to line.
void appendCsvField(std::string& line, std::string_view text);
// The text as one field.
std::string csvField(std::string_view text);

// The records of one stream, each set down field by field into one line
// buffer kept from record to record. Each record is sent whole at its end;
// or, for a writer that gathers, the records ended so far are sent together
// once they fill the gathering's bytes, at flush() and when the writer goes
// (a record not ended is never sent).
class CsvWriter {
 public:
  // The gathering of a long table's file: a few system writes for many
  // records.
  static constexpr std::size_t kFileGather = 32 * 1024;

  explicit CsvWriter(std::ostream& out, std::size_t gather = 0);
  ~CsvWriter();
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  CsvWriter& text(std::string_view field);
  // An empty field for a number without a value.
  CsvWriter& number(double value);
  CsvWriter& number(float value);
  CsvWriter& count(long value);
  CsvWriter& empty() {
    separate();
    return *this;
  }
  // The record ended; the next field begins the next record.
  void end();
  // The records ended so far sent, and the stream flushed.
  void flush();

 private:
  // Room for count more bytes at the end of the line buffer.
  char* room(std::size_t count) {
    if (line_.size() - used_ < count) grow(count);
    return line_.data() + used_;
  }
  void grow(std::size_t count);
  void separate() {
    if (!first_) {
      *room(1) = ',';
      ++used_;
    }
    first_ = false;
  }
  void send();

  std::ostream& out_;
  const std::size_t gather_;
  std::vector<char> line_;  // the records not yet sent, then the record being set down
  std::size_t used_ = 0;    // of line_'s bytes
  std::size_t ended_ = 0;   // of those, the records ended
  bool first_ = true;
};

}  // namespace platform
