// Every signal that ends a program, sent where it can come: at a prompt, in
// the chart, and while a print command runs. Each case in a terminal of its
// own, several at once.
#include <signal.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"
#include "tests/e2e/walks.h"

namespace {

using e2e::TmuxSession;

const std::string kTarvo = TARVO_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;

// Every signal whose default action ends the process, but SIGKILL; SIGPIPE
// and SIGXFSZ, which the programs ignore, have their own tests.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
                              SIGSEGV, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU,   SIGSYS,
                              SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX};
  return signals;
}

std::string signalName(int signal) {
  if (signal == SIGRTMIN) return "RTMIN";
  if (signal == SIGRTMAX) return "RTMAX";
  const char* name = ::sigabbrev_np(signal);
  return name ? name : std::to_string(signal);
}

// Where the signal is sent, and how the program gets there.
struct Place {
  const char* name;
  std::string program;
  std::string environment;
  std::function<::testing::AssertionResult(TmuxSession&)> reach;
  bool printing = false;  // a print command runs: `sleep 30`
};

// One case: the program at its place, the signal, and what is left after.
void endBySignal(const Place& place, int signal) {
  SCOPED_TRACE(std::string(place.name) + ", SIG" + signalName(signal));
  e2e::ScratchFolder folder;
  // No core files; the modes before the program, to compare with after.
  TmuxSession session("ulimit -c 0; stty -a > " + folder.path + "/before; env " + place.environment + " " +
                      place.program);
  const ::testing::AssertionResult reached = place.reach(session);
  ASSERT_TRUE(reached);
  const pid_t program = e2e::programPid(session);
  ASSERT_GT(program, 0);
  pid_t printGroup = 0;
  if (place.printing) {
    printGroup = e2e::printCommandGroup(program, "sleep");
    ASSERT_GT(printGroup, 0) << "the print command never ran";
  }
  ASSERT_EQ(::kill(program, signal), 0);
  EXPECT_EQ(session.waitForExit(std::chrono::seconds(20)), 128 + signal);
  EXPECT_EQ(session.terminalModesAfterExit(), e2e::readFile(folder.path + "/before"));
  e2e::expectTerminalGivenBack(session);
  if (printGroup > 0) {
    for (int tries = 0; tries < 500 && e2e::runningInGroup(printGroup) > 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(e2e::runningInGroup(printGroup), 0) << "the print command still runs";
  }
}

// Every ending signal at the place, a few cases at once.
void endBySignals(const Place& place) {
  const std::vector<int> signals = endingSignals();
  const size_t atOnce = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 6);
  for (size_t first = 0; first < signals.size(); first += atOnce) {
    std::vector<std::thread> cases;
    for (size_t k = first; k < std::min(signals.size(), first + atOnce); ++k)
      cases.emplace_back([&place, signal = signals[k]] { endBySignal(place, signal); });
    for (std::thread& one : cases) one.join();
  }
}

const char* const kPrinterSleeps = "'|sleep 30'";

::testing::AssertionResult tarvoAtAPromptWithTextTyped(TmuxSession& tarvo) {
  if (auto result = e2e::tarvoToOperatorPrompt(tarvo); !result) return result;
  tarvo.type("Acme");
  return e2e::rowReads(tarvo, 4, "     Enter operators name  :Acme");
}

::testing::AssertionResult tarvoInTheChart(TmuxSession& tarvo) {
  if (auto result = e2e::tarvoToGraphQuestion(tarvo); !result) return result;
  tarvo.type("y");
  if (tarvo.waitForText("Cumulative mcf produced", std::chrono::seconds(20)) && tarvo.paneFormat("#{alternate_on}") == "1")
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no chart:\n" << tarvo.screenText();
}

::testing::AssertionResult tarvoPrinting(TmuxSession& tarvo) {
  if (auto result = e2e::tarvoToGraphQuestion(tarvo); !result) return result;
  tarvo.type("n");
  if (auto result = e2e::rowReads(tarvo, 10, e2e::blanks(23) + "Do you want a print out (y/n) ?"); !result)
    return result;
  tarvo.type("y");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult belkoPrinting(TmuxSession& belko) {
  if (auto result = e2e::belkoToPrintQuestion(belko); !result) return result;
  e2e::typeLine(belko, "y");
  return ::testing::AssertionSuccess();
}

TEST(EndingSignals, AtATarvoPromptGiveTheTerminalBackAndEndWith128PlusTheSignal) {
  endBySignals({"TARVO at a prompt", kTarvo, "TARVO_PRINTER=/dev/null", tarvoAtAPromptWithTextTyped});
}

TEST(EndingSignals, InTheTarvoChartLeaveItsScreenAndEndWith128PlusTheSignal) {
  endBySignals({"TARVO in the chart", kTarvo, "LC_ALL=C.UTF-8 TARVO_PRINTER=/dev/null", tarvoInTheChart});
}

TEST(EndingSignals, WhileTarvoPrintsEndThePrintCommandToo) {
  endBySignals({"TARVO printing", kTarvo, std::string("TARVO_PRINTER=") + kPrinterSleeps, tarvoPrinting, true});
}

TEST(EndingSignals, AtABelkoPromptGiveTheTerminalBackAndEndWith128PlusTheSignal) {
  endBySignals({"BELKO at a prompt", kBelko, "BELKO_PRINTER=/dev/null", e2e::belkoToMainMenu});
}

TEST(EndingSignals, WhileBelkoPrintsEndThePrintCommandToo) {
  endBySignals({"BELKO printing", kBelko, std::string("BELKO_PRINTER=") + kPrinterSleeps, belkoPrinting, true});
}

// A report printed to a file beyond the file-size limit: the write fails as
// on a full disk (SIGXFSZ is ignored), the failure is told, and the
// dialogue goes on.
TEST(EndingSignals, AFileSizeLimitReachedWhilePrintingToAFileIsToldAndTheDialogueGoesOn) {
  e2e::ScratchFolder folder;
  TmuxSession tarvo("(ulimit -c 0; ulimit -f 1; exec env TARVO_PRINTER=" + folder.path + "/report.txt " + kTarvo + ")");
  ASSERT_TRUE(tarvoPrinting(tarvo));
  EXPECT_TRUE(tarvo.waitForText("File too large", std::chrono::seconds(20))) << tarvo.screenText();
  EXPECT_EQ(tarvo.waitForExit(std::chrono::milliseconds(0)), -1) << "it has not ended";
}

// SIGXFSZ sent at a prompt changes nothing either.
TEST(EndingSignals, SigxfszAtAPromptChangesNothing) {
  TmuxSession tarvo(kTarvo);
  ASSERT_TRUE(tarvoAtAPromptWithTextTyped(tarvo));
  const pid_t program = e2e::programPid(tarvo);
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGXFSZ), 0);
  tarvo.type(" Gas");
  tarvo.press("Enter");
  EXPECT_TRUE(e2e::rowReads(tarvo, 5, "     Enter well/lease name :"));
  EXPECT_TRUE(e2e::rowReads(tarvo, 4, "     Enter operators name  :Acme Gas"));
  EXPECT_EQ(tarvo.waitForExit(std::chrono::milliseconds(0)), -1) << "it has not ended";
}

// SIGPIPE is ignored: a screen or printer that goes away is a failed write,
// told as such. Sent at a prompt, it changes nothing.
TEST(EndingSignals, SigpipeAtAPromptChangesNothing) {
  TmuxSession tarvo(kTarvo);
  ASSERT_TRUE(tarvoAtAPromptWithTextTyped(tarvo));
  const pid_t program = e2e::programPid(tarvo);
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGPIPE), 0);
  tarvo.type(" Gas");
  tarvo.press("Enter");
  EXPECT_TRUE(e2e::rowReads(tarvo, 5, "     Enter well/lease name :"));
  EXPECT_TRUE(e2e::rowReads(tarvo, 4, "     Enter operators name  :Acme Gas"));
  EXPECT_TRUE(e2e::rawModes(e2e::paneTerminalModes(tarvo)));
  EXPECT_EQ(tarvo.waitForExit(std::chrono::milliseconds(0)), -1) << "it has not ended";
}

}  // namespace
