/*
 * Runs SystemPrinter against real files and shell processes, with a whole report through print and
 * piece by piece through startJob, write and finish. The Status from finish tells whether the
 * pieces arrived, and a job destroyed without finish must end its command. Besides bytes and
 * wording, the tests watch elapsed time, peak memory and, through /proc, whether a child still
 * runs. PrinterTest gives its tests a temporary folder, and the notices are checked on a scripted
 * console and on standard error.
 */
#include "platform/printing/printer.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/terminal/session_ending.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::parsePrinterSetting;
using platform::PrinterDestination;
using platform::SystemPrinter;
using Kind = platform::PrinterDestination::Kind;

// Every byte value, line ends, form feeds and escapes among them: a report
// must arrive exactly as written.
std::string everyByte() {
  std::string bytes = "\x1bN\x06\r\n";
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\f\r\n";
  return bytes;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::makeTemporaryFolder("printer-test"); }
  // The quotes keep the folder's path one word for the shell.
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
  std::string path(const char* name) const { return folder_ + "/" + name; }
  static std::string contents(const std::string& file) { return testing_support::readAll(file); }
  // Waits (up to five seconds) until the file holds the text.
  static bool fileComesToHold(const std::string& file, const std::string& text) {
    // 500 tries with 10 ms between them make the five seconds. Polling is needed because a command
    // writes the file in its own time; a file that holds only part of the text keeps the loop
    // going.
    for (int tries = 0; tries < 500; ++tries) {
      if (contents(file) == text) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string folder_;
};

using Clock = std::chrono::steady_clock;

// The cast drops the fraction, so 2.9 seconds count as 2 and a check for less than 3 allows
// anything short of three full seconds.
long secondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
}

// Running, not ended (a zombie not yet reaped has ended).
bool processAlive(pid_t pid) {
  // Signal 0 only asks whether the process exists. Zero and negative numbers are kept out because
  // kill takes them to mean groups of processes.
  if (pid <= 0 || ::kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The line reads like "123 (sleep) Z 1": the state stands two places after the parenthesis that
  // closes the name. The search runs from the end because a name may itself contain a parenthesis.
  const size_t name = line.rfind(')');
  // With no usable line the answer stays true, since kill has just found the process.
  return name == std::string::npos || name + 2 >= line.size() || line[name + 2] != 'Z';
}

// This is the peak of this process alone, in kilobytes on Linux. It never falls, so the difference
// between two calls shows growth only, and a child such as cat is not counted.
long largestMemoryKilobytes() {
  struct rusage usage = {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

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
  // The null setting, as from an unset variable, must give the same destination as the empty one.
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
  ASSERT_TRUE(printer.print(everyByte()).ok());
  // The file is opened for appending, so the first job's bytes must still stand before these.
  ASSERT_TRUE(printer.print("second job\f").ok());
  EXPECT_EQ(contents(file), everyByte() + "second job\f");
}

TEST_F(PrinterTest, ACommandGetsTheBytesOnItsInput) {
  const std::string file = path("piped.out");
  SystemPrinter printer(parsePrinterSetting(("|cat > '" + file + "'").c_str()));
  const platform::Status outcome = printer.print(everyByte());
  EXPECT_TRUE(outcome.ok()) << outcome.reason();
  // Reading the file at once is sound only because print returns after cat has ended.
  EXPECT_EQ(contents(file), everyByte());
}

TEST_F(PrinterTest, ALargeReportGoesThroughAPipeWhole) {
  const std::string file = path("large.out");
  std::string report;
  for (int i = 0; i < 20000; ++i) report += "               P/Z= 1500                  Cumulative mcf=      3000000\n";
  SystemPrinter printer(parsePrinterSetting(("|cat > '" + file + "'").c_str()));
  ASSERT_TRUE(printer.print(report).ok());
  EXPECT_EQ(contents(file).size(), report.size());
}

TEST_F(PrinterTest, FailuresNameTheDestinationAndTheReason) {
  // With no reader, a non-blocking open of the FIFO for writing fails with "No such device or
  // address"; a blocking one would never return.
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
    const platform::Status outcome = printer.print("report\f");
    EXPECT_FALSE(outcome.ok()) << c.setting;
    EXPECT_EQ(outcome.reason(), c.expected);
  }
}

TEST(PrintProblem, IsShownUntilAKeyIsPressed) {
  testing_support::ScriptedConsole console(testing_support::typed("kx"));
  console.terminal.write("the dialogue's screen");
  platform::showPrintProblem(console.terminal, "The report could not be printed to /dev/lp0: Permission denied");
  EXPECT_EQ(console.row(0), "");
  EXPECT_EQ(console.row(10), "The report could not be printed to /dev/lp0: Permission denied");
  EXPECT_EQ(console.row(12), "Nothing was printed. Press any key to continue.");
  // Two keys were typed, so one left over proves that the notice waited for a key and did not
  // swallow the next one.
  EXPECT_EQ(console.keys.remaining(), 1u) << "exactly one key is taken";
}

// A scripted run ended at a notice says it on standard error in one line:
// a line feed in the printer setting (which the notice names) is a blank.
TEST(PrintProblem, AScriptEndsWithTheNoticeOnOneLineOfStandardError) {
  const std::string notice = "The report could not be printed to the command \"lp\nx\": it ended with status 1";
  testing_support::ScriptedConsole console(testing_support::typed(""), false);
  ::testing::internal::CaptureStderr();
  int status = 0;
  // endScriptAtNotice ends the run by throwing EndOfRun, so the exit status has to be taken from
  // the exception.
  try {
    platform::endScriptAtNotice(console.terminal, notice);
  } catch (const platform::EndOfRun& end) {
    status = end.status;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The report could not be printed to the command \"lp x\": it ended with status 1\n");
  EXPECT_EQ(status, platform::kScriptNoticeStatus);
}

TEST_F(PrinterTest, AMissingCommandIsReported) {
  SystemPrinter printer(parsePrinterSetting("|no-such-printer-command-here"));
  const platform::Status outcome = printer.print("report");
  EXPECT_FALSE(outcome.ok());
  // Here the shell runs and reports 127 itself, unlike the missing spooler below, which could not
  // be started at all.
  EXPECT_NE(outcome.reason().find("status 127"), std::string::npos) << outcome.reason();
  EXPECT_NE(outcome.reason().find("not found"), std::string::npos) << outcome.reason();
}

TEST_F(PrinterTest, AMissingSpoolerIsReported) {
  const char* savedPath = std::getenv("PATH");
  // The text is copied before setenv changes the environment, which may make the pointer from
  // getenv invalid.
  const std::string kept = savedPath ? savedPath : "";
  ::setenv("PATH", folder_.c_str(), 1);
  // The search path is the empty test folder, so lp is not found. The old PATH returns before the
  // checks, and so before TearDown runs rm through a shell.
  SystemPrinter printer(PrinterDestination{});
  const platform::Status outcome = printer.print("report");
  ::setenv("PATH", kept.c_str(), 1);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.reason(), "The report could not be printed to the spooler (lp): it could not be run: No such file or directory");
}

TEST_F(PrinterTest, ACommandThatNeverReadsDoesNotHangTheProgram) {
  std::string report(1 << 20, 'x');  // far more than a pipe holds
  // The full pipe never drains, so only the one-second stall limit can end this print before the
  // sleep does.
  SystemPrinter printer(parsePrinterSetting("|sleep 30"), /*stallSeconds=*/1);
  const platform::Status outcome = printer.print(report);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.reason(), "The report could not be printed to the command \"sleep 30\": it did not take the report within 1 seconds");
}

TEST_F(PrinterTest, ACommandThatStopsReadingEarlyIsReported) {
  std::string report(1 << 20, 'x');
  // head ends after ten bytes and leaves the pipe without a reader; the write that then fails must
  // become a reason and not end the test program by SIGPIPE.
  SystemPrinter printer(parsePrinterSetting("|head -c 10 >/dev/null"));
  const platform::Status outcome = printer.print(report);
  EXPECT_FALSE(outcome.ok());
  EXPECT_NE(outcome.reason().find("it stopped reading after"), std::string::npos) << outcome.reason();
}

// A file is written, and a command fed, while the report is still being made.
TEST_F(PrinterTest, AJobReachesItsDestinationPieceByPiece) {
  const std::string file = path("paper");
  // Both rounds use the same path, and the file is removed at the start of each: a file
  // destination appends, so old bytes would spoil the comparison.
  for (const std::string& setting : {file, "|cat > '" + file + "'"}) {
    SCOPED_TRACE(setting);
    ::unlink(file.c_str());
    SystemPrinter printer(parsePrinterSetting(setting.c_str()));
    const std::unique_ptr<platform::PrintJob> job = printer.startJob();
    job->write("\x1b@first piece\r\n");
    // finish has not been called yet, so a job that held its bytes back until the end would fail
    // here.
    EXPECT_TRUE(fileComesToHold(file, "\x1b@first piece\r\n")) << "before the job ends: [" << contents(file) << "]";
    job->write("second piece\r\n\f");
    const platform::Status outcome = job->finish();
    EXPECT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_EQ(contents(file), "\x1b@first piece\r\nsecond piece\r\n\f");
  }
}

TEST_F(PrinterTest, MemoryStaysTheSameForAReportOfAnyLength) {
  const std::string piece(64 * 1024, 'x');
  constexpr int kPieces = 2048;  // 128 MB
  for (const char* setting : {"/dev/null", "|cat > /dev/null"}) {
    // Taken after the 64 KB piece exists, so the piece itself does not count as growth.
    const long before = largestMemoryKilobytes();
    SystemPrinter printer(parsePrinterSetting(setting));
    const std::unique_ptr<platform::PrintJob> job = printer.startJob();
    for (int i = 0; i < kPieces; ++i) job->write(piece);
    const platform::Status outcome = job->finish();
    EXPECT_TRUE(outcome.ok()) << outcome.reason();
    // The limit is 16 MB against a report of 128 MB, so a job that kept the report in memory would
    // go well over it.
    EXPECT_LT(largestMemoryKilobytes() - before, 16 * 1024) << setting << ": kilobytes more at the most";
  }
}

// The command's own child says who it is, so the test can see it end too.
TEST_F(PrinterTest, AJobDroppedUnfinishedEndsItsCommandAndWhatItStarted) {
  const std::string pidFile = path("pid");
  // The shell starts sleep in the background, writes that child's process number to the file, and
  // waits, so both are running when the job is dropped.
  const std::string setting = "|sleep 30 & echo $! > '" + pidFile + "'; wait";
  SystemPrinter printer(parsePrinterSetting(setting.c_str()));
  const auto start = Clock::now();
  {
    // The job is destroyed at the end of this block without finish. The loop first waits for the
    // process number, because a command ended too early would leave no child to check.
    const std::unique_ptr<platform::PrintJob> job = printer.startJob();
    job->write("half a report");
    for (int tries = 0; tries < 500 && contents(pidFile).empty(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Dropping the job must not wait for the 30-second sleep.
  EXPECT_LT(secondsSince(start), 5);
  const pid_t sleeper = std::atoi(contents(pidFile).c_str());
  // atoi gives 0 for an empty file; going on with that would make the child look ended without any
  // having been seen.
  ASSERT_GT(sleeper, 0);
  // The child may take a moment to end, so it gets up to two seconds: 200 tries of 10 ms.
  for (int tries = 0; tries < 200 && processAlive(sleeper); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(processAlive(sleeper)) << "the command's child " << sleeper << " still runs";
}

TEST_F(PrinterTest, AfterAStallTheRestOfTheReportIsDroppedAtOnce) {
  const std::string piece(1 << 20, 'x');  // far more than a pipe holds
  SystemPrinter printer(parsePrinterSetting("|sleep 30"), /*stallSeconds=*/1);
  const std::unique_ptr<platform::PrintJob> job = printer.startJob();
  const auto start = Clock::now();
  // This write fills the pipe and uses up the one-second limit.
  job->write(piece);
  // If each of these waited its own second, the loop would take twenty; staying under three shows
  // that they return at once after the stall.
  for (int i = 0; i < 20; ++i) job->write(piece);
  // The stall happened during a write, yet finish must still report it.
  const platform::Status outcome = job->finish();
  EXPECT_LT(secondsSince(start), 3);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.reason(), "The report could not be printed to the command \"sleep 30\": it did not take the report within 1 seconds");
}

TEST_F(PrinterTest, ACommandThatStopsReadingIsToldWithHowMuchItTook) {
  SystemPrinter printer(parsePrinterSetting("|head -c 10 >/dev/null"));
  const std::unique_ptr<platform::PrintJob> job = printer.startJob();
  for (int i = 0; i < 64; ++i) job->write(std::string(64 * 1024, 'x'));
  const platform::Status outcome = job->finish();
  EXPECT_FALSE(outcome.ok());
  // 64 pieces of 65536 bytes make 4194304, so the total includes pieces handed over after head had
  // ended. The amount taken varies with the pipe and is not checked.
  EXPECT_NE(outcome.reason().find(" of 4194304 bytes"), std::string::npos) << outcome.reason();
}

}  // namespace
