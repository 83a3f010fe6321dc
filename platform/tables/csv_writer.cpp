#include "platform/tables/csv_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>

#include "platform/tables/shortest_number.h"

namespace platform {

namespace {

// A blank at either end is quoted, to be kept when the file is read.
bool needsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t') return true;
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// The field as RFC 4180 writes it, set down at `at` (at most twice its
// size and two); the end of what was set down.
char* setCsvField(char* at, std::string_view text) {
  if (!needsQuotes(text)) {
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  // Each quote doubled, and the two around it.
  *at++ = '"';
  for (const char c : text) {
    if (c == '"') *at++ = '"';
    *at++ = c;
  }
  *at++ = '"';
  return at;
}

}  // namespace

void appendCsvField(std::string& line, std::string_view text) {
  const std::size_t start = line.size();
  line.resize(start + 2 * text.size() + 2);
  line.resize(static_cast<std::size_t>(setCsvField(line.data() + start, text) - line.data()));
}

std::string csvField(std::string_view text) {
  std::string field;
  appendCsvField(field, text);
  return field;
}

CsvWriter::CsvWriter(std::ostream& out, std::size_t gather) : out_(out), gather_(gather), line_(gather + 512) {}

CsvWriter::~CsvWriter() { send(); }

void CsvWriter::grow(std::size_t count) { line_.resize(std::max(line_.size() * 2, used_ + count)); }

CsvWriter& CsvWriter::text(std::string_view field) {
  separate();
  char* const at = room(2 * field.size() + 2);
  used_ += static_cast<std::size_t>(setCsvField(at, field) - at);
  return *this;
}

CsvWriter& CsvWriter::number(double value) {
  separate();
  char* const at = room(kShortestNumberRoom);
  used_ += static_cast<std::size_t>(setShortestNumber(at, value) - at);
  return *this;
}

CsvWriter& CsvWriter::number(float value) {
  separate();
  char* const at = room(kShortestNumberRoom);
  used_ += static_cast<std::size_t>(setShortestNumber(at, value) - at);
  return *this;
}

CsvWriter& CsvWriter::count(long value) {
  separate();
  constexpr std::size_t kDigits = 24;
  char* const at = room(kDigits);
  used_ += static_cast<std::size_t>(std::to_chars(at, at + kDigits, value).ptr - at);
  return *this;
}

void CsvWriter::end() {
  char* const at = room(2);
  at[0] = '\r';
  at[1] = '\n';
  used_ += 2;
  ended_ = used_;
  first_ = true;
  if (ended_ >= gather_) send();
}

void CsvWriter::flush() {
  send();
  out_.flush();
}

void CsvWriter::send() {
  if (ended_ == 0) return;
  out_.write(line_.data(), static_cast<std::streamsize>(ended_));
  // What follows the records sent, a record being set down, moves to the front.
  std::memmove(line_.data(), line_.data() + ended_, used_ - ended_);
  used_ -= ended_;
  ended_ = 0;
}

}  // namespace platform
