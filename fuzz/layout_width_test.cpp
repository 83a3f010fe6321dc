// The width checks of the dialogue fuzz targets: what they let through and
// what they stop.
#include "fuzz/layout_width.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fuzzing::Figures;
using fuzzing::layoutWidth;
using fuzzing::numbersAsOneColumn;
using fuzzing::ScreenWidthWatch;
using fuzzing::widePaperLine;

TEST(NumbersAsOneColumn, EveryFormOfNumberIsOneColumn) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"P/Z=  2823  Cumulative mcf=       1234567", "P/Z=  #  Cumulative mcf=       #"},
      {"-12.5 and +3", "# and #"},
      {"%12345.60", "#"},
      {"1.234568E+07 ", "# "},
      {"9.052989E+21", "#"},
      {"3,000,000.", "#."},
      {"Smith #1", "Smith ##"},
      {"Enter data point 12? ", "Enter data point #? "},
      {"Energy 5e", "Energy #e"},
      {"- . + %", "- . + %"},
  };
  for (const auto& c : cases) EXPECT_EQ(numbersAsOneColumn(c.text), c.expected) << c.text;
}

TEST(LayoutWidth, WideCharactersCountTwoColumns) {
  EXPECT_EQ(layoutWidth("日本語"), 6);
  EXPECT_EQ(layoutWidth("Pérez 123456789"), 7);
}

std::string checkScreen(const std::string& bytes, bool wrapped = true) {
  ScreenWidthWatch watch(wrapped);
  // In pieces of three bytes: sequences and characters cut between sends.
  for (size_t at = 0; at < bytes.size(); at += 3) watch.feed(bytes.substr(at, 3));
  watch.feed("\r\n");
  return watch.found();
}

TEST(ScreenWidthWatch, LinesThatFitPass) {
  const std::string full(80, 'x');
  for (const std::string& bytes : {
           full + "\r\n" + "\r\n" + "next",                        // a full row, then the line end
           "\x1b[2J\x1b[1;1H" + std::string(79, 'a') + "\x1b[5;1H" + full,  // cursor moves
           std::string(78, 'a') + "日\r\n",                         // a wide character in the last two columns
           "\x1b]0;title\x07" + full + "\x1b[K",                     // an OSC string takes no column
           std::string(40, ' ') + "\x1b[31m" + std::string(40, '#') + "\x1b[0m",
       }) {
    EXPECT_EQ(checkScreen(bytes), "") << bytes;
  }
}

TEST(ScreenWidthWatch, LineGoingOnAfterTheTerminalsWrapIsTooWide) {
  const std::string row = std::string(13, ' ') + "2400          0.855       2823                  0";
  const std::string wrapped = std::string(80, ' ') + "\r\n" + row;  // a table row of 129 columns
  EXPECT_NE(checkScreen(wrapped).find("wraps on the screen"), std::string::npos);
  // Numbers too wide for their fields widen a line legitimately.
  EXPECT_EQ(checkScreen(std::string(70, ' ') + std::string(10, '9') + "\r\n" + std::string(30, '9') + "\r\n"), "");
  // With long typed lines the echo may wrap: not looked at then.
  EXPECT_EQ(checkScreen(wrapped, false), "");
}

TEST(ScreenWidthWatch, CharacterBeyondTheLastColumnIsAFault) {
  EXPECT_NE(checkScreen(std::string(79, 'a') + "日"), "");
  EXPECT_NE(checkScreen("\x1b[3;80H" + std::string(2, 'a')), "");
  EXPECT_NE(checkScreen(std::string(81, 'a'), false), "");
}

TEST(WidePaperLine, ReportLinesByTheirLayout) {
  const std::string header61(61, 'A');
  std::string wide61;
  for (int k = 0; k < 61; ++k) wide61 += "日";
  const std::string report = "\x1bN\x06\r\n\n\n          " + header61 + "\n" + "\f" + std::string(19, ' ') +
                             std::string(40, '9') + "         0.855\n";
  EXPECT_EQ(widePaperLine(report, 71, Figures::AsOneColumn), "");
  const std::string found = widePaperLine("\n\n          " + wide61 + "\n", 71, Figures::AsOneColumn);
  EXPECT_NE(found.find("line 3 is 132 columns"), std::string::npos) << found;
  EXPECT_NE(widePaperLine(std::string(81, 'x') + "\r\n", 80, Figures::Counted), "");
  EXPECT_EQ(widePaperLine(std::string(80, 'x') + "\r\n\f\r\n", 80, Figures::Counted), "");
  EXPECT_NE(widePaperLine(std::string(50, '1') + std::string(31, 'x'), 80, Figures::Counted), "");
}

}  // namespace
