/*
 * Runs SystemPrinter against real files and shell commands and compares what arrived, or the
 * problem text, with what is expected. parsePrinterSetting turns a setting into a destination, the
 * printer is built from it, and print answers with an outcome that holds delivered and problem.
 * PrinterTest gives its tests a temporary folder for output files and a FIFO. The notice test
 * needs no printer and works on a scripted console.
 */
#include "platform/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/scripted_terminal.h"

namespace {

using platform::parsePrinterSetting;
using platform::PrinterDestination;
using platform::SystemPrinter;
using Kind = platform::PrinterDestination::Kind;

// Every byte value, line ends, form feeds and escapes among them: a report
// must arrive exactly as written.
std::string everyByte() {
  // All 256 values follow a short escape sequence, so a report cut at a NUL or with its line ends
  // translated would no longer compare equal.
  std::string bytes = "\x1bN\x06\r\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\f\r\n";
  return bytes;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/printer-test-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
  std::string path(const char* name) const { return folder_ + "/" + name; }
  // Copies the stream buffer whole, which keeps NUL bytes and line ends; a file that cannot be
  // opened reads as an empty string.
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::string folder_;
};

TEST(PrinterSetting, NamesTheDestination) {
  struct Case {
    const char* setting;
    Kind kind;
    const char* target;
    const char* described;
  } cases[] = {
      {nullptr, Kind::Spooler, "", "the spooler (lp)"},
      {"", Kind::Spooler, "", "the spooler (lp)"},
      {"/dev/usb/lp0", Kind::File, "/dev/usb/lp0", "/dev/usb/lp0"},
      {"report.txt", Kind::File, "report.txt", "report.txt"},
      {"|lpr -P office", Kind::Command, "lpr -P office", "the command \"lpr -P office\""},
      {"| cat >x", Kind::Command, "cat >x", "the command \"cat >x\""},
  };
  // A null and an empty setting both mean the spooler. A leading bar means a command, and the
  // blank after it is dropped, so "| cat >x" gives "cat >x"; the other texts are file paths as
  // they stand.
  for (const Case& c : cases) {
    const PrinterDestination d = parsePrinterSetting(c.setting);
    EXPECT_EQ(d.kind, c.kind) << (c.setting ? c.setting : "(unset)");
    EXPECT_EQ(d.target, c.target);
    EXPECT_EQ(platform::describeDestination(d), c.described);
  }
}

TEST_F(PrinterTest, AFileGetsTheBytesAppendedUnchanged) {
  const std::string file = path("printer.out");
  SystemPrinter printer(parsePrinterSetting(file.c_str()));
  ASSERT_TRUE(printer.print(everyByte()).delivered);
  // A second job to the same file must follow the first one and not replace it.
  ASSERT_TRUE(printer.print("second job\f").delivered);
  EXPECT_EQ(contents(file), everyByte() + "second job\f");
}

TEST_F(PrinterTest, ACommandGetsTheBytesOnItsInput) {
  const std::string file = path("piped.out");
  SystemPrinter printer(parsePrinterSetting(("|cat > '" + file + "'").c_str()));
  const platform::PrintOutcome outcome = printer.print(everyByte());
  EXPECT_TRUE(outcome.delivered) << outcome.problem;
  // The file is read straight after print returns, so print must have waited for cat to end.
  EXPECT_EQ(contents(file), everyByte());
}

TEST_F(PrinterTest, ALargeReportGoesThroughAPipeWhole) {
  const std::string file = path("large.out");
  std::string report;
  // This makes more than a megabyte, which a pipe cannot hold at once, so the printer has to go on
  // writing as cat empties it.
  for (int i = 0; i < 20000; ++i) report += "               P/Z= 1500                  Cumulative mcf=      3000000\n";
  SystemPrinter printer(parsePrinterSetting(("|cat > '" + file + "'").c_str()));
  ASSERT_TRUE(printer.print(report).delivered);
  EXPECT_EQ(contents(file).size(), report.size());
}

TEST_F(PrinterTest, FailuresNameTheDestinationAndTheReason) {
  // Nobody reads this FIFO. Opening it for writing without blocking fails with "No such device or
  // address", while a blocking open would wait for a reader and hang the test.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string setting;
    std::string expected;
  } cases[] = {
      {path("missing-folder/out"), "The report could not be printed to " + path("missing-folder/out") + ": No such file or directory"},
      {folder_, "The report could not be printed to " + folder_ + ": Is a directory"},
      {path("fifo"), "The report could not be printed to " + path("fifo") + ": No such device or address"},
      {"|exit 3", "The report could not be printed to the command \"exit 3\": it ended with status 3"},
      {"|echo out of paper >&2; exit 1", "The report could not be printed to the command \"echo out of paper >&2; exit 1\": it ended with status 1 (out of paper)"},
      {"|", "The report could not be printed to the command \"\": no command is given after the \"|\""},
  };
  for (const Case& c : cases) {
    SystemPrinter printer(parsePrinterSetting(c.setting.c_str()));
    const platform::PrintOutcome outcome = printer.print("report\f");
    EXPECT_FALSE(outcome.delivered) << c.setting;
    EXPECT_EQ(outcome.problem, c.expected);
  }
}

TEST(PrintProblem, IsShownUntilAKeyIsPressed) {
  testing_support::ScriptedConsole console(testing_support::typed("kx"));
  console.terminal.write("the dialogue's screen");
  platform::showPrintProblem(console.terminal, "The report could not be printed to /dev/lp0: Permission denied");
  // The dialogue's text stood on this row, so an empty row shows that the notice cleared the
  // screen first.
  EXPECT_EQ(console.row(0), "");
  EXPECT_EQ(console.row(10), "The report could not be printed to /dev/lp0: Permission denied");
  EXPECT_EQ(console.row(12), "Nothing was printed. Press any key to continue.");
  EXPECT_EQ(console.keys.remaining(), 1u) << "exactly one key is taken";
}

TEST_F(PrinterTest, AMissingCommandIsReported) {
  SystemPrinter printer(parsePrinterSetting("|no-such-printer-command-here"));
  const platform::PrintOutcome outcome = printer.print("report");
  EXPECT_FALSE(outcome.delivered);
  // The shell itself starts and then ends with 127, its status for a command it cannot find; the
  // words "not found" come from its standard error.
  EXPECT_NE(outcome.problem.find("status 127"), std::string::npos) << outcome.problem;
  EXPECT_NE(outcome.problem.find("not found"), std::string::npos) << outcome.problem;
}

TEST_F(PrinterTest, AMissingSpoolerIsReported) {
  const char* savedPath = std::getenv("PATH");
  // Copied because the setenv that follows may make the pointer from getenv invalid.
  const std::string kept = savedPath ? savedPath : "";
  ::setenv("PATH", folder_.c_str(), 1);
  // A default destination is the spooler. PATH now names only the empty test folder, so lp cannot
  // be found; it is put back right after the print, before TearDown needs a shell that finds rm.
  SystemPrinter printer(PrinterDestination{});
  const platform::PrintOutcome outcome = printer.print("report");
  ::setenv("PATH", kept.c_str(), 1);
  EXPECT_FALSE(outcome.delivered);
  EXPECT_EQ(outcome.problem, "The report could not be printed to the spooler (lp): it could not be run: No such file or directory");
}

TEST_F(PrinterTest, ACommandThatNeverReadsDoesNotHangTheProgram) {
  std::string report(1 << 20, 'x');  // far more than a pipe holds
  // sleep never reads its input, so the pipe fills and stays full until the one-second limit ends
  // the wait.
  SystemPrinter printer(parsePrinterSetting("|sleep 30"), /*stallSeconds=*/1);
  const platform::PrintOutcome outcome = printer.print(report);
  EXPECT_FALSE(outcome.delivered);
  EXPECT_EQ(outcome.problem, "The report could not be printed to the command \"sleep 30\": it did not take the report within 1 seconds");
}

TEST_F(PrinterTest, ACommandThatStopsReadingEarlyIsReported) {
  std::string report(1 << 20, 'x');
  SystemPrinter printer(parsePrinterSetting("|head -c 10 >/dev/null"));
  const platform::PrintOutcome outcome = printer.print(report);
  EXPECT_FALSE(outcome.delivered);
  // The number of bytes is left out of the check because it depends on how much the pipe had taken
  // in before head ended.
  EXPECT_NE(outcome.problem.find("it stopped reading after"), std::string::npos) << outcome.problem;
}

}  // namespace
