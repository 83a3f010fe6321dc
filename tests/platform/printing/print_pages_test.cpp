/*
 * Checks how reportPages turns the raw bytes of a report into pages of text lines, and how
 * widestLine measures such pages in columns. The first test runs from a table whose rows give the
 * bytes, the lines allowed on a page and the pages expected.
 */
#include "platform/printing/print_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Pages = std::vector<PrintedPage>;

TEST(PrintPages, PagesFromTheReportsBytes) {
  struct Case {
    const char* what;
    std::string report;
    int linesPerPage;
    Pages expected;
  };
  // Literals are split where a hex escape would swallow the next letter, as \x06 would the A of
  // Acme. The ESC C case gives its length, 6, because the NUL inside would otherwise end the
  // string.
  const Case cases[] = {
      {"lines on one page", "a\nb\n", 66, {{"a", "b"}}},
      {"a last line without its line end", "a\nb", 66, {{"a", "b"}}},
      {"empty lines are kept", "a\n\n\nb\n", 66, {{"a", "", "", "b"}}},
      {"a form feed ends the page", "a\n\fb\n\f", 66, {{"a"}, {"b"}}},
      {"a form feed inside a line", "a\fb\n", 66, {{"a"}, {"b"}}},
      {"form feeds in a row print no blank page", "\f\fa\n\f\f\f", 66, {{"a"}}},
      {"a full page goes on on the next", "1\n2\n3\n4\n5\n", 2, {{"1", "2"}, {"3", "4"}, {"5"}}},
      {"a page exactly full, then a form feed", "1\n2\n\f3\n", 2, {{"1", "2"}, {"3"}}},
      {"BELKO's set-up command is taken out", "\x1bN\x06" "Acme\n\f", 66, {{"Acme"}}},
      {"ESC and a command without parameters", "\x1b@a\x1b" "Eb\n", 66, {{"ab"}}},
      {"a parameter that is a letter goes with its command", "\x1bNBx\x1bQPy\x1bl\x20z\n", 66, {{"xyz"}}},
      {"ESC C 0 n takes two bytes", std::string("\x1b" "C\0\x0b" "x\n", 6), 66, {{"x"}}},
      {"ESC at the very end", "a\n\x1b", 66, {{"a"}}},
      {"carriage returns and other control bytes", "a\r\n\x01" "b\x07\x7f\r\n", 66, {{"a", "b"}}},
      {"tabs to the next multiple of 8", "ab\tc\n\td\n", 66, {{"ab      c", "        d"}}},
      {"a wide character counts two columns before a tab", "日\tx\n", 66, {{"日      x"}}},
      {"UTF-8 passes as it is", "José 日本\n", 66, {{"José 日本"}}},
      {"an empty report", "", 66, {}},
      {"lines per page below 1 count as 1", "a\nb\n", 0, {{"a"}, {"b"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(reportPages(c.report, c.linesPerPage), c.expected) << c.what;
}

TEST(PrintPages, WidestLineInColumns) {
  EXPECT_EQ(widestLine({}), 0);
  EXPECT_EQ(widestLine(reportPages("abc\n\fabcdef\nab\n", 66)), 6);
  // Two wide characters count two columns each, which makes 4; the escape command between them and
  // the line end adds nothing.
  EXPECT_EQ(widestLine(reportPages("日本\x1bN\x06\n", 66)), 4);
  EXPECT_EQ(widestLine(reportPages(std::string(132, 'x') + "\n", 66)), 132);
}

}  // namespace
}  // namespace platform
