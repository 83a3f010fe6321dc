// The printer setting as each system reads it, and the notice for a report
// that did not get there: portable, run on both builds.
#include <gtest/gtest.h>

#include <string>

#include "platform/printing/printer.h"
#include "platform/printing/printer_system.h"
#include "tests/support/scripted_terminal.h"

namespace platform {
namespace {

using Kind = PrinterDestination::Kind;

// With the second argument true, a pair of quotes around the whole setting comes off first, and
// the rest is then read as a command, a raw: printer or a path. With false, the quoted path and
// the raw: text are file names exactly as written.
TEST(PrinterSetting, WindowsHabitsOnlyWhereAsked) {
  struct Case {
    const char* setting;
    bool windows;
    Kind kind;
    const char* target;
  };
  // Only the outer pair of quotes goes, so "a"b" becomes a"b, and a setting that does not begin
  // with a quote keeps those inside it. Two quotes alone leave an empty setting, which means the
  // spooler.
  const Case cases[] = {
      {R"("C:\reports\my reports\q.txt")", true, Kind::File, R"(C:\reports\my reports\q.txt)"},
      {R"("C:\reports\my reports\q.txt")", false, Kind::File, R"("C:\reports\my reports\q.txt")"},
      {R"("|more > C:\q.txt")", true, Kind::Command, R"(more > C:\q.txt)"},
      {R"("")", true, Kind::Spooler, ""},
      {R"(")", true, Kind::File, R"(")"},  // a lone quote is not a pair
      {R"("a"b")", true, Kind::File, R"(a"b)"},
      {R"(C:\a "b".txt)", true, Kind::File, R"(C:\a "b".txt)"},
      {"raw:Office Laser", true, Kind::RawPrinter, "Office Laser"},
      {"raw:", true, Kind::RawPrinter, ""},
      {R"("raw:Office Laser")", true, Kind::RawPrinter, "Office Laser"},
      {"raw:Office Laser", false, Kind::File, "raw:Office Laser"},
      {R"(C:\users\José\日本.txt)", true, Kind::File, R"(C:\users\José\日本.txt)"},
      {"", true, Kind::Spooler, ""},
  };
  for (const Case& c : cases) {
    const PrinterDestination d = parsePrinterSetting(c.setting, c.windows);
    EXPECT_EQ(d.kind, c.kind) << c.setting << (c.windows ? " (Windows)" : "");
    EXPECT_EQ(d.target, c.target) << c.setting << (c.windows ? " (Windows)" : "");
  }
  EXPECT_EQ(describeDestination({Kind::RawPrinter, "Office Laser"}), "the printer \"Office Laser\" (raw)");
  // An empty raw target stands for the default printer, which is why "raw:" with nothing after it
  // is accepted above.
  EXPECT_EQ(describeDestination({Kind::RawPrinter, ""}), "the default Windows printer (raw)");
}

TEST(PrintProblem, SaysHowMuchOfTheReportADestinationTook) {
  EXPECT_EQ(partlyTaken(2078, 4000), "It took 2078 of the report's 4000 bytes: some of it may have been printed.");
  // Even when all the bytes were taken, the sentence does not claim that they were printed.
  EXPECT_EQ(partlyTaken(842, 842), "It took all 842 bytes of the report: some or all of it may have been printed.");

  testing_support::ScriptedConsole console(testing_support::typed("kx"));
  const Status failed = printedInPart({Kind::Command, "more"}, "it did not end", partlyTaken(2078, 4000));
  ASSERT_FALSE(failed.ok());
  showPrintProblem(console.terminal, failed.reason());
  // The amount taken stands on row 12, in place of "Nothing was printed", and moves the key prompt
  // down to row 13.
  EXPECT_EQ(console.row(10), "The report could not be printed to the command \"more\": it did not end");
  EXPECT_EQ(console.row(12), "It took 2078 of the report's 4000 bytes: some of it may have been printed.");
  EXPECT_EQ(console.row(13), "Press any key to continue.");
  EXPECT_EQ(console.keys.remaining(), 1u) << "exactly one key is taken";
}

// The third argument is the number of bytes taken: 0 gives the plain failure, and a single byte is
// enough to add the second sentence after a line feed.
TEST(PrintProblem, AJobsFailureSaysHowMuchWasTakenOnlyWhenSomeWas) {
  const PrinterDestination spooler{Kind::RawPrinter, "Office Laser"};
  const Status none = jobFailure(spooler, "the printer is offline", 0, 4000);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.reason(), "The report could not be printed to the printer \"Office Laser\" (raw): the printer is offline");
  const Status some = jobFailure(spooler, "the printer is offline", 1, 4000);
  ASSERT_FALSE(some.ok());
  EXPECT_EQ(some.reason(), none.reason() + "\nIt took 1 of the report's 4000 bytes: some of it may have been printed.");
}

TEST(PrintProblem, NothingReachedKeepsItsOneLine) {
  testing_support::ScriptedConsole console(testing_support::typed("k"));
  // The problem has no second line, so the notice and the key prompt share row 12 and row 13 stays
  // empty.
  showPrintProblem(console.terminal, "The report could not be printed to x: it failed");
  EXPECT_EQ(console.row(12), "Nothing was printed. Press any key to continue.");
  EXPECT_EQ(console.row(13), "");
}

}  // namespace
}  // namespace platform
