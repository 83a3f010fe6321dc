/*
 * Checks the stream that CSV tables pass through on their way to a file, with a string stream
 * standing in for the file. What is written to the wrapper's stream is compared with what reaches
 * the target, byte order mark included, and a failed target has to show in the wrapper's stream.
 * The mark is asked for explicitly in the first two tests and left to the platform's default in
 * the last.
 */
#include "program/csv_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace program {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

TEST(CsvOutput, TheMarkComesOnceBeforeTheFirstByteAndOnlyWhenAsked) {
  struct Case {
    bool mark;
    const char* written[3];
    std::string file;
  };
  // Empty pieces do not count as a first byte: "", "x", "é" gives the mark once, just before the
  // x, and three empty pieces leave the file empty.
  for (const Case& c : {Case{true, {"a,b\r\n", "1,2\r\n", ""}, kMark + "a,b\r\n1,2\r\n"},
                        Case{true, {"", "", ""}, ""},
                        Case{true, {"", "x", "é"}, kMark + "xé"}, Case{true, {"\n", "", ""}, kMark + "\n"},
                        Case{false, {"a,b\r\n", "1,2\r\n", ""}, "a,b\r\n1,2\r\n"},
                        Case{false, {"", "", ""}, ""}}) {
    std::ostringstream file;
    CsvOutput output(file, c.mark);
    for (const char* piece : c.written) output.stream() << piece;
    EXPECT_TRUE(output.stream().good());
    EXPECT_EQ(file.str(), c.file) << c.mark;
  }
}

TEST(CsvOutput, AFileThatFailsFailsTheStream) {
  std::ostringstream file;
  file.setstate(std::ios::badbit);
  CsvOutput output(file, true);
  output.stream() << "a,b\r\n";
  EXPECT_FALSE(output.stream().good());
}

// What each build does: Windows writes the mark for Excel, other systems none.
TEST(CsvOutput, TheMarkIsWindowsOwn) {
  std::ostringstream file;
  CsvOutput output(file);
  output.stream() << "a";
#ifdef _WIN32
  EXPECT_EQ(file.str(), kMark + "a");
#else
  EXPECT_EQ(file.str(), "a");
#endif
}

}  // namespace
}  // namespace program
