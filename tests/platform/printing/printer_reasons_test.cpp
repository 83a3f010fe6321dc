// The words a failed report is told in, the same from every system's backend.
#include <gtest/gtest.h>

#include <string>

#include "platform/printing/printer.h"
#include "platform/printing/printer_system.h"

namespace platform {
namespace {

// These functions give only the words after the destination. In endedWithStatus the cases with a
// true second argument add "(command not found)", for 127 and 9009 alike; what the command said
// follows in parentheses of its own, and an empty text adds none.
TEST(PrinterReasons, TheSameWordsOnEverySystem) {
  const struct {
    std::string reason;
    std::string expected;
  } cases[] = {
      {tookNothingFor(30), "it took nothing for 30 seconds"},
      {didNotTakeTheReportWithin(2), "it did not take the report within 2 seconds"},
      {didNotEndWithin(5), "it did not end within 5 seconds"},
      {couldNotBeRun("No such file"), "it could not be run: No such file"},
      {stoppedReadingAfter(10, 4096), "it stopped reading after 10 of 4096 bytes"},
      {endedWithStatus(2, false, ""), "it ended with status 2"},
      {endedWithStatus(127, true, ""), "it ended with status 127 (command not found)"},
      {endedWithStatus(1, false, "lp: no such printer"), "it ended with status 1 (lp: no such printer)"},
      {endedWithStatus(9009, true, "'x' is not recognized"),
       "it ended with status 9009 (command not found) ('x' is not recognized)"},
      {noCommandGiven(), "no command is given after the \"|\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.reason, c.expected);
}

// Blank lines at the start are skipped, so "\r\n  no printer  \r\nsecond" gives "no printer"; a
// text of nothing but blanks and line ends gives an empty string.
TEST(PrinterReasons, WhatACommandSaidIsItsFirstLineWithoutBlanksAround) {
  const struct {
    std::string said;
    std::string line;
  } cases[] = {
      {"", ""},
      {" \r\n\t", ""},
      {"lp: error\nmore", "lp: error"},
      {"\r\n  no printer  \r\nsecond", "no printer"},
      {"echo kept blanks \t", "echo kept blanks"},
  };
  for (const auto& c : cases) EXPECT_EQ(firstLine(c.said), c.line) << c.said;
}

// printFailure puts the described destination and a colon before the reason, and the Status it
// returns tests as false.
TEST(PrinterReasons, AFailureNamesTheDestinationFirst) {
  const Status outcome = printFailure(parsePrinterSetting("|lpr -P office"), didNotEndWithin(3));
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason(), "The report could not be printed to the command \"lpr -P office\": it did not end within 3 seconds");
}

}  // namespace
}  // namespace platform
