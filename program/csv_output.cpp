/*
 * Hands each character or block straight to the wrapped stream, keeping no buffer of its own, once
 * start() has seen to the mark.
 */
#include "program/csv_output.h"

namespace program {

CsvOutput::CsvOutput(std::ostream& file, bool mark) : buffer_(file, mark), stream_(&buffer_) {}

bool CsvOutput::Buffer::start() {
  if (markDue_) {
    markDue_ = false;
    file_.write("\xEF\xBB\xBF", 3);
  }
  return static_cast<bool>(file_);
}

CsvOutput::Buffer::int_type CsvOutput::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (!start() || !file_.put(traits_type::to_char_type(c))) return traits_type::eof();
  return c;
}

std::streamsize CsvOutput::Buffer::xsputn(const char* text, std::streamsize count) {
  // Returns before start(), so an empty write brings out no mark.
  if (count <= 0) return 0;
  if (!start() || !file_.write(text, count)) return 0;
  return count;
}

// The -1 makes a flush of the outer stream set its badbit.
int CsvOutput::Buffer::sync() { return file_.flush() ? 0 : -1; }

}  // namespace program
