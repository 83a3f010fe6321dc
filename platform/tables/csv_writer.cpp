#include "platform/tables/csv_writer.h"

#include <charconv>
#include <ostream>

#include "platform/tables/shortest_number.h"

namespace platform {

void appendCsvField(std::string& line, std::string_view text) {
  // A blank at either end is quoted, to be kept when the file is read.
  const bool edgeBlank = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                           text.back() == '\t');
  if (!edgeBlank && text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += text;
    return;
  }
  line += '"';
  for (const char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

std::string csvField(std::string_view text) {
  std::string field;
  appendCsvField(field, text);
  return field;
}

CsvWriter& CsvWriter::text(std::string_view field) {
  separate();
  appendCsvField(line_, field);
  return *this;
}

CsvWriter& CsvWriter::number(double value) {
  separate();
  appendShortestNumber(line_, value);
  return *this;
}

CsvWriter& CsvWriter::number(float value) {
  separate();
  appendShortestNumber(line_, value);
  return *this;
}

CsvWriter& CsvWriter::count(long value) {
  separate();
  char text[24];
  const auto written = std::to_chars(text, text + sizeof text, value);
  line_.append(text, written.ptr);
  return *this;
}

void CsvWriter::end() {
  line_ += "\r\n";
  out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  line_.clear();
  first_ = true;
}

void CsvWriter::separate() {
  if (!first_) line_ += ',';
  first_ = false;
}

}  // namespace platform
