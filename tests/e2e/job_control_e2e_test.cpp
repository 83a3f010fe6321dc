// Job control in a real terminal: Ctrl-Z and fg under a shell that has job
// control, wherever the program is; Ctrl-Z under one that has none; and a
// window made smaller while the program is busy.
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
  explicit UnderJobControl(const std::string& environment)
      : shell("env PS1='" + std::string(kShellPrompt) + " ' sh -i") {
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
