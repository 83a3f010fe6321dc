// Faults while the programs run, in a real terminal: a signal in the middle
// of a long table, and a printer command that fails or is not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/e2e/walks.h"

namespace {

using e2e::blanks;
using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

const std::string kTarvo = TARVO_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;

struct Ending {
  const char* signal;
  int status;
};
const Ending kEndings[] = {{"TERM", 143}, {"HUP", 129}};

// Sends the signal to the program, the only child of the shell tmux started.
void signalProgram(TmuxSession& session, const char* signal) {
  std::system(("pkill -" + std::string(signal) + " -P " + std::to_string(session.panePid())).c_str());
}

TEST(Faults, TermOrHangupDuringAMillionRowTarvoProjectionEndsWith128PlusTheSignalAndGivesTheTerminalBack) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.signal);
    TmuxSession tarvo(kTarvo);
    ASSERT_TRUE(e2e::tarvoIntoMillionRowProjection(tarvo));
    signalProgram(tarvo, ending.signal);
    EXPECT_EQ(tarvo.waitForExit(), ending.status);
    EXPECT_FALSE(tarvo.waitForText("Stopped after 1000000 rows", std::chrono::milliseconds(0))) << "it had ended anyway";
    e2e::expectTerminalGivenBack(tarvo);
  }
}

// Some row of the table is on the screen: a month in zone 2.
bool showsMonthRows(const std::vector<std::string>& rows) {
  for (const std::string& row : rows)
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
      if (row.rfind(blanks(14) + month + " ", 0) == 0) return true;
  return false;
}

// A million months: 100,000 can be on the screen before the signal is sent.
TEST(Faults, TermOrHangupDuringAMillionMonthBelkoProjectionEndsWith128PlusTheSignalAndGivesTheTerminalBack) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.signal);
    TmuxSession belko(kBelko);
    ASSERT_TRUE(e2e::belkoToMainMenu(belko));
    typeLine(belko, "2");
    ASSERT_TRUE(rowReads(belko, 12, "Number of projections"));
    typeLine(belko, "1000000");
    ASSERT_TRUE(belko.waitFor(showsMonthRows)) << belko.screenText();
    signalProgram(belko, ending.signal);
    EXPECT_EQ(belko.waitForExit(), ending.status);
    EXPECT_FALSE(belko.waitForText("Is a print out desired", std::chrono::milliseconds(0))) << "it had ended anyway";
    e2e::expectTerminalGivenBack(belko);
  }
}

// Printer commands that fail: one that ends with a status of its own, and
// one the shell cannot find.
struct FailingPrinter {
  std::string setting;
  std::string reason;  // a part of the notice that stands on one row that stands on one row
};
const FailingPrinter kFailingPrinters[] = {
    {"|cat > /dev/null; exit 3", "status 3"},
    {"|no-such-printer-command", "status 127"},
};

TEST(Faults, AFailingOrMissingPrinterCommandIsToldByTarvoAndTheNextPassIsAsked) {
  for (const FailingPrinter& printer : kFailingPrinters) {
    SCOPED_TRACE(printer.setting);
    TmuxSession tarvo("env TARVO_PRINTER=" + e2e::quoted(printer.setting) + " " + kTarvo);
    ASSERT_TRUE(e2e::tarvoToDecrementPrompt(tarvo));
    typeLine(tarvo, "500");
    typeLine(tarvo, "100");
    ASSERT_TRUE(rowReads(tarvo, 16, "Enter any key to continue"));
    tarvo.type("k");
    ASSERT_TRUE(tarvo.waitForText("Cumulative mcf at  115 psia")) << tarvo.screenText();
    tarvo.type("k");
    ASSERT_TRUE(rowReads(tarvo, 10, blanks(25) + "Do you want a graph (y/n) ?"));
    tarvo.type("n");
    ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
    tarvo.type("y");
    ASSERT_TRUE(tarvo.waitForText("Nothing was printed. Press any key to continue.")) << tarvo.screenText();
    EXPECT_TRUE(tarvo.waitForText(printer.reason)) << tarvo.screenText();
    tarvo.type("k");
    ASSERT_TRUE(rowReads(tarvo, 8, "Enter P/Z projection decrements (psi)        :"));
    typeLine(tarvo, "0");
    EXPECT_EQ(tarvo.waitForExit(), 0);
  }
}

TEST(Faults, AFailingOrMissingPrinterCommandIsToldByBelkoAndTheParameterMenuFollows) {
  for (const FailingPrinter& printer : kFailingPrinters) {
    SCOPED_TRACE(printer.setting);
    TmuxSession belko("env BELKO_PRINTER=" + e2e::quoted(printer.setting) + " " + kBelko);
    ASSERT_TRUE(e2e::belkoToPrintQuestion(belko));
    typeLine(belko, "y");
    ASSERT_TRUE(belko.waitForText("Nothing was printed. Press any key to continue.")) << belko.screenText();
    EXPECT_TRUE(belko.waitForText(printer.reason)) << belko.screenText();
    belko.type("k");
    ASSERT_TRUE(rowReads(belko, 4, blanks(26) + "Select entry to change or n"));
    typeLine(belko, "0");
    EXPECT_EQ(belko.waitForExit(), 0);
  }
}

}  // namespace
