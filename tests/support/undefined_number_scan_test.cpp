#include "tests/support/undefined_number_scan.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UndefinedNumberScan;

std::string scanned(std::string_view output, const std::vector<std::string>& typed = {}) {
  UndefinedNumberScan scan(typed);
  // In two pieces, as output comes in several sends.
  scan.feed(output.substr(0, output.size() / 2));
  scan.feed(output.substr(output.size() / 2));
  scan.finish();
  return scan.found();
}

TEST(UndefinedNumberScan, FindsTheWordsOfNumbersWithoutAValueAndNothingElse) {
  const struct {
    const char* output;
    bool found;
  } cases[] = {
      {"   P/Z =      inf\r\n", true},
      {"Cum. mcf =    -nan\r\n", true},
      {"Z = NAN", true},
      {"total  -INF ", true},
      {"1.0e+308 Infinity", true},
      {"\x1b[10;1Hnan", true},           // right after a cursor move
      {"\x1b[2Jinf\x1b[0m", true},        // between two control sequences
      {"nan", true},                      // at the very end of the output
      {"Enter information", false},       // part of a longer word
      {"Financial nanny infer", false},
      {"   P/Z =      3015\r\n", false},
      {"\x1b[?25h\x1b[0m", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!scanned(c.output).empty(), c.found) << "output: \"" << c.output << "\", found: " << scanned(c.output);
}

TEST(UndefinedNumberScan, AWordTypedWithinOneLineIsEchoNotANumber) {
  EXPECT_EQ(scanned("Enter operators name  :nan Oil\r\n", {"nan Oil"}), "");
  // Typed out of order and set right with the arrow keys.
  EXPECT_EQ(scanned("Enter state :NaN\r\n", {"aNN"}), "");
  // Letters spread over two lines do not make the word.
  EXPECT_NE(scanned("P/Z = nan\r\n", {"na", "n"}), "");
  EXPECT_NE(scanned("P/Z = inf\r\n", {"nan"}), "");
}

TEST(UndefinedNumberScan, SaysWhichWordAndWhatCameBeforeIt) {
  EXPECT_EQ(scanned("P/Z =  -nan rows"), "\"nan\" in: P/Z =  -nan ");
}

}  // namespace
