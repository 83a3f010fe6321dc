// Job control in a real terminal: Ctrl-Z and fg under a shell that has job
// control, wherever the program is; Ctrl-Z under one that has none; and a
// window made smaller while the program is busy.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"
#include "tests/e2e/walks.h"

namespace {

using e2e::blanks;
using e2e::rowReads;
using e2e::TmuxSession;

const std::string kTarvo = TARVO_PROGRAM;
// The shell's prompt ("SH> "), as a screen row shows it, trailing blank aside.
const char* const kShellPrompt = "SH>";

// Waits until the modes of the pane's terminal are raw (or are not); how
// long it took, or -1 when they never were within the time.
long waitForModes(TmuxSession& session, bool raw, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (e2e::rawModes(e2e::paneTerminalModes(session)) == raw) return waited.count();
    if (waited > limit) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool showsShellPrompt(const std::vector<std::string>& rows) {
  for (const std::string& row : rows)
    if (row.find(kShellPrompt) != std::string::npos) return true;
  return false;
}

// An interactive shell with job control, the program started from it.
class UnderJobControl {
 public:
  explicit UnderJobControl(const std::string& environment, const std::string& shellCommand = "sh -i")
      : shell("env PS1='" + std::string(kShellPrompt) + " ' " + shellCommand) {
    EXPECT_TRUE(shell.waitForText(kShellPrompt)) << shell.screenText();
    shell.type("env " + environment + " " + kTarvo);
    shell.press("Enter");
  }

  // Ctrl-Z: the shell has the terminal back, in its own modes; then fg.
  void stopAndGoOn() {
    shell.press("C-z");
    ASSERT_NE(waitForModes(shell, false), -1) << "the terminal was not given back";
    ASSERT_TRUE(shell.waitFor(showsShellPrompt)) << shell.screenText();
    shell.type("fg");
    shell.press("Enter");
  }

  TmuxSession shell;
};

TEST(JobControl, CtrlZAndFgDuringAMillionRowProjectionTakeTheTerminalAgainAtOnce) {
  UnderJobControl session("TARVO_PRINTER=/dev/null");
  ASSERT_TRUE(e2e::tarvoIntoMillionRowProjection(session.shell));
  session.stopAndGoOn();
  // Raw while the table still runs, not only at the next wait for a key;
  // the shell's lines drawn over as the table goes on.
  EXPECT_NE(waitForModes(session.shell, true, std::chrono::seconds(5)), -1);
  EXPECT_TRUE(session.shell.waitFor([](const std::vector<std::string>& rows) { return !showsShellPrompt(rows); }))
      << session.shell.screenText();
  EXPECT_FALSE(session.shell.waitForText("Stopped after 1000000 rows", std::chrono::milliseconds(0)))
      << "the table had ended anyway";
}

TEST(JobControl, CtrlZAndFgWhileAPrintCommandRunsTakeTheTerminalAgainAndDrawTheScreenAgain) {
  UnderJobControl session("TARVO_PRINTER='|sleep 30'");
  ASSERT_TRUE(e2e::tarvoToGraphQuestion(session.shell));
  session.shell.type("n");
  ASSERT_TRUE(rowReads(session.shell, 10, blanks(23) + "Do you want a print out (y/n) ?"));
  session.shell.type("y");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into the wait for the command
  session.stopAndGoOn();
  EXPECT_NE(waitForModes(session.shell, true, std::chrono::seconds(5)), -1);
  EXPECT_TRUE(rowReads(session.shell, 10, blanks(23) + "Do you want a print out (y/n) ?"));
  EXPECT_FALSE(showsShellPrompt(session.shell.screen())) << session.shell.screenText();
}

// The program started from the interactive shell: the shell's child.
pid_t jobPid(TmuxSession& session) {
  const pid_t shell = e2e::programPid(session);
  for (const e2e::ProcessEntry& process : e2e::processTable())
    if (process.parent == shell && process.state != 'Z') return process.pid;
  return 0;
}

// bash, which puts its own modes back in force when a job stops, as a
// user's interactive shell does.
class UnderBash : public UnderJobControl {
 public:
  UnderBash() : UnderJobControl("TARVO_PRINTER=/dev/null", "bash --norc --noprofile -i") {}
};

// Stopped from outside (SIGSTOP, which no handler sees) at a prompt with
// text typed, then fg: the program is in its own modes again though it
// never gave them up, its screen drawn again, and a key acts at once (in
// the shell's cooked modes a key would wait for Enter, and Enter would end
// TARVO with an empty name).
TEST(JobControl, AnOutsideStopAndFgTakeTheTerminalAgainAndAKeyActsAtOnce) {
  UnderBash session;
  ASSERT_TRUE(e2e::tarvoToOperatorPrompt(session.shell));
  session.shell.type("Ac");
  ASSERT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Ac"));
  const pid_t program = jobPid(session.shell);
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGSTOP), 0);
  ASSERT_TRUE(session.shell.waitFor(showsShellPrompt)) << session.shell.screenText();
  session.shell.type("fg");
  session.shell.press("Enter");
  EXPECT_NE(waitForModes(session.shell, true, std::chrono::seconds(5)), -1) << e2e::paneTerminalModes(session.shell);
  EXPECT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Ac"));
  session.shell.type("me");
  EXPECT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Acme"));
  session.shell.press("Enter");
  EXPECT_TRUE(rowReads(session.shell, 5, "     Enter well/lease name :"));
  EXPECT_FALSE(showsShellPrompt(session.shell.screen())) << session.shell.screenText();
}

// Two hundred outside stops and continues in a row, as fast as they can be
// sent, then fg if the shell took the terminal meanwhile: the program is in
// its own modes, its screen drawn again, and it still takes keys.
TEST(JobControl, AStormOfStopsAndContinuesLeavesTheProgramTakingKeysOnItsScreen) {
  UnderBash session;
  ASSERT_TRUE(e2e::tarvoToOperatorPrompt(session.shell));
  session.shell.type("Ac");
  ASSERT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Ac"));
  const pid_t program = jobPid(session.shell);
  ASSERT_GT(program, 0);
  for (int k = 0; k < 200; ++k) {
    ASSERT_EQ(::kill(program, SIGSTOP), 0);
    ASSERT_EQ(::kill(program, SIGCONT), 0);
  }
  if (session.shell.waitFor(showsShellPrompt, std::chrono::seconds(2))) {
    session.shell.type("fg");
    session.shell.press("Enter");
  }
  EXPECT_NE(waitForModes(session.shell, true, std::chrono::seconds(5)), -1) << e2e::paneTerminalModes(session.shell);
  EXPECT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Ac"));
  EXPECT_TRUE(session.shell.waitFor([](const std::vector<std::string>& rows) { return !showsShellPrompt(rows); }))
      << session.shell.screenText();
  session.shell.type("me");
  EXPECT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Acme"));
  session.shell.press("Enter");
  EXPECT_TRUE(rowReads(session.shell, 5, "     Enter well/lease name :"));
}

// Ctrl-C with the cursor in the middle of a line (a prompt, text typed):
// the line is ended as the terminal is given back, so the shell's prompt
// starts a row of its own and the program's last line stays as it was.
TEST(JobControl, CtrlCMidLineLeavesTheShellItsOwnLine) {
  UnderBash session;
  ASSERT_TRUE(e2e::tarvoToOperatorPrompt(session.shell));
  session.shell.type("Ac");
  ASSERT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Ac"));
  session.shell.press("C-c");
  ASSERT_TRUE(session.shell.waitFor(showsShellPrompt)) << session.shell.screenText();
  EXPECT_TRUE(rowReads(session.shell, 4, "     Enter operators name  :Ac"));
  EXPECT_TRUE(rowReads(session.shell, 5, kShellPrompt));
}

// The shell that tmux starts has no job control: the system discards the
// stop, and the dialogue goes on as if Ctrl-Z had not been pressed.
TEST(JobControl, CtrlZUnderAShellWithoutJobControlChangesNothing) {
  TmuxSession tarvo(kTarvo);
  ASSERT_TRUE(e2e::tarvoToOperatorPrompt(tarvo));
  tarvo.type("Ac");
  ASSERT_TRUE(rowReads(tarvo, 4, "     Enter operators name  :Ac"));
  const std::vector<std::string> before = tarvo.screen();
  tarvo.press("C-z");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(e2e::rawModes(e2e::paneTerminalModes(tarvo)));
  EXPECT_TRUE(tarvo.waitFor([&](const std::vector<std::string>& rows) { return rows == before; })) << tarvo.screenText();
  tarvo.type("me");
  ASSERT_TRUE(rowReads(tarvo, 4, "     Enter operators name  :Acme"));
  tarvo.press("Enter");
  EXPECT_TRUE(rowReads(tarvo, 5, "     Enter well/lease name :"));
  EXPECT_TRUE(rowReads(tarvo, 4, "     Enter operators name  :Acme")) << "typed once, shown once";
  EXPECT_TRUE(e2e::rawModes(e2e::paneTerminalModes(tarvo)));
}

TEST(JobControl, AWindowMadeSmallerDuringALongProjectionGetsItsNoticeAtOnce) {
  TmuxSession tarvo("env TARVO_PRINTER=/dev/null " + kTarvo);
  ASSERT_TRUE(e2e::tarvoIntoMillionRowProjection(tarvo));
  tarvo.resize(60, 20);
  EXPECT_TRUE(tarvo.waitForText("needs a window of at least", std::chrono::seconds(5))) << tarvo.screenText();
  tarvo.resize(80, 25);
  EXPECT_TRUE(tarvo.waitForText("          Cum. mcf =", std::chrono::seconds(5))) << tarvo.screenText();
  EXPECT_FALSE(tarvo.waitForText("Stopped after 1000000 rows", std::chrono::milliseconds(0)))
      << "the table had ended anyway";
}

}  // namespace
