// The terminal layer in a real terminal, through a small probe program that
// says which keys and lines it got.
#include <gtest/gtest.h>

#include "platform/terminal.h"
#include "tests/e2e/tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProbe = PROBE_PROGRAM;

void expectTerminalGivenBack(const std::string& stty) {
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find(" -echo "), std::string::npos) << stty;
}

TEST(TerminalSession, EscapeSequencesAreOneKeyAndEscapeAloneIs27) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.press("Left");
  ASSERT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyLeft))) << probe.screenText();
  probe.press("F5");
  ASSERT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyF5))) << probe.screenText();
  probe.press("Escape");
  ASSERT_TRUE(probe.waitForText("key=27")) << probe.screenText();
  probe.press("Enter");
  ASSERT_TRUE(probe.waitForText("key=13")) << probe.screenText();
  probe.type("a");
  ASSERT_TRUE(probe.waitForText("key=97")) << probe.screenText();
  probe.press("M-y");                  // Alt and a letter: ESC y
  probe.press("-H 1b 5b 5b 41");       // the Linux console's F1: ESC [ [ A
  probe.press("-H 1b c3 a4");          // Alt and a letter beyond ASCII
  probe.press("Up");
  ASSERT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyUp))) << probe.screenText();
  // Nothing of the sequences leaked: exactly nine keys were seen.
  int seen = 0;
  for (const std::string& row : probe.screen()) seen += row.find("key=") != std::string::npos;
  EXPECT_EQ(seen, 9) << probe.screenText();
  EXPECT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyF1))) << probe.screenText();
  EXPECT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyOther))) << probe.screenText();
  probe.type("q");
  EXPECT_EQ(probe.waitForExit(), 0);
}

TEST(TerminalSession, LinesAreEditedWithBackspaceAndArrows) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.type("l");
  ASSERT_TRUE(probe.waitForText("line?")) << probe.screenText();
  probe.type("Wxll");
  probe.press("BSpace");
  probe.press("Left");
  probe.press("BSpace");
  probe.type("e");
  probe.press("End");
  probe.type("s");
  ASSERT_TRUE(probe.waitForText("line? Wels")) << probe.screenText();
  probe.press("Enter");
  ASSERT_TRUE(probe.waitForText("line=[Wels]")) << probe.screenText();
  probe.type("q");
  EXPECT_EQ(probe.waitForExit(), 0);
}

TEST(TerminalSession, OutputScrollsWithinTheTop25RowsOfATallerWindow) {
  TmuxSession probe(kProbe, 100, 40);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  for (int i = 0; i < 30; ++i) probe.type("a");
  ASSERT_TRUE(probe.waitFor([](const std::vector<std::string>& rows) {
    int keys = 0;
    for (const std::string& row : rows) keys += row.find("key=97") != std::string::npos;
    return keys == 24;
  })) << probe.screenText();
  const std::vector<std::string> rows = probe.screen();
  EXPECT_EQ(rows[24], "key?");
  for (size_t r = 25; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r;
  EXPECT_EQ(probe.cursorRow(), 24);
}

TEST(TerminalSession, CtrlCEndsWith130AndGivesTheTerminalBack) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.type("l");
  ASSERT_TRUE(probe.waitForText("line?")) << probe.screenText();
  probe.press("C-c");
  EXPECT_EQ(probe.waitForExit(), 130);
  expectTerminalGivenBack(probe.terminalModesAfterExit());
}

TEST(TerminalSession, ExitFromAnywhereGivesTheTerminalBack) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.type("x");
  EXPECT_EQ(probe.waitForExit(), 3);
  expectTerminalGivenBack(probe.terminalModesAfterExit());
}

TEST(TerminalSession, TermAndHangupEndWith128PlusTheSignal) {
  for (const auto& [name, status] : {std::pair{"TERM", 143}, std::pair{"HUP", 129}}) {
    TmuxSession probe(kProbe);
    ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
    // the probe is the only child of the shell tmux started
    std::system(("pkill -" + std::string(name) + " -P " + std::to_string(probe.panePid())).c_str());
    EXPECT_EQ(probe.waitForExit(), status) << name;
    expectTerminalGivenBack(probe.terminalModesAfterExit());
  }
}

TEST(TerminalSession, ASmallWindowIsAskedToGrowAndTheProgramGoesOnWhenItHas) {
  TmuxSession probe(kProbe, 60, 20);
  ASSERT_TRUE(probe.waitForText("needs a window of at least 80 columns and 25 rows")) << probe.screenText();
  probe.resize(80, 25);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.type("q");
  EXPECT_EQ(probe.waitForExit(), 0);
}

TEST(ScriptedInput, KeysAreBytesLinesAreLinesAndTheEndOfInputEndsWithStatus1) {
  const e2e::ScriptRun run = e2e::runWithInput(kProbe, "al5000\nb");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("key=97"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("line=[5000]"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("key=98"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "probe: the input ended before the dialogue did\n");
}

TEST(ScriptedInput, ADialogueThatEndsByItselfEndsWithStatus0) {
  const e2e::ScriptRun run = e2e::runWithInput(kProbe, "l\r\nq");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("line=[]"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "");
}

}  // namespace
