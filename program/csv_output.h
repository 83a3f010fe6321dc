#pragma once

// The stream a CSV file is written through. On Windows it begins with
// UTF-8's byte order mark, the one sign by which Excel reads a CSV file as
// UTF-8 (without it, as the ANSI code page, and "é" and "°F" come out
// garbled); elsewhere there is none. Every reader of these files takes
// both. The mark goes in front of the first byte written, so that a file
// the dialogue wrote nothing to stays empty.
#include <ostream>
#include <streambuf>

namespace program {

#ifdef _WIN32
inline constexpr bool kCsvByteOrderMark = true;
#else
inline constexpr bool kCsvByteOrderMark = false;
#endif

class CsvOutput {
 public:
  // Writes through to `file`, with the mark first when `mark` holds.
  explicit CsvOutput(std::ostream& file, bool mark = kCsvByteOrderMark);
  CsvOutput(const CsvOutput&) = delete;
  CsvOutput& operator=(const CsvOutput&) = delete;

  std::ostream& stream() { return stream_; }

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::ostream& file, bool mark) : file_(file), markDue_(mark) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    bool start();
    std::ostream& file_;
    bool markDue_;
  };
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace program
