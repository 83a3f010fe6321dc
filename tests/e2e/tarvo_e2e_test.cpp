// TARVO in a real terminal at 80 x 25, and with scripted standard input.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::blanks;
using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

// Kept as a std::string so that tests can put settings in front with +, as in "env TERM=dumb " +
// kTarvo; the result is read by a shell.
const std::string kTarvo = TARVO_PROGRAM;

// Through both start screens to the operator prompt.
void passStartScreens(TmuxSession& tarvo) {
  // A failed ASSERT leaves only this helper, not the test that called it. Helpers that use ASSERT
  // must return void.
  ASSERT_TRUE(tarvo.waitForText("Enter any key to continue")) << tarvo.screenText();
  tarvo.type(" ");
  // Row and column numbers count from 0, and blanks() supplies the left margin. The whole row has
  // to match, apart from trailing spaces.
  ASSERT_TRUE(rowReads(tarvo, 0, blanks(32) + "TARVO ver. 2.0"));
  tarvo.press("Enter");
  ASSERT_TRUE(rowReads(tarvo, 4, "     Enter operators name  :"));
}

// Keys are sent ahead of some prompts, since the terminal holds them until the program reads. The
// rowReads calls mark the points where a new screen has to be there before the test goes on.
TEST(TarvoTerminal, ASessionThroughTheStartScreensAndDataEntry) {
  TmuxSession tarvo(kTarvo);
  passStartScreens(tarvo);
  typeLine(tarvo, "Acme Gas Co");
  ASSERT_TRUE(rowReads(tarvo, 5, "     Enter well/lease name :"));
  typeLine(tarvo, "Smith #1");
  typeLine(tarvo, "Sec 12");
  typeLine(tarvo, "Hale");
  typeLine(tarvo, "Texas");
  // Row 4 held the operator prompt before, and later holds the liquids question and the depth
  // prompt. Comparing the full row is what tells one screen from the next.
  ASSERT_TRUE(rowReads(tarvo, 4, blanks(21) + "Enter source of shut in pressure."));
  EXPECT_TRUE(rowReads(tarvo, 7, blanks(25) + "1-Formation pressure"));
  EXPECT_TRUE(rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"));
  // The menu takes a single key, so type() is used and not typeLine(): an Enter would stay in the
  // input and answer a later prompt.
  tarvo.type("2");
  ASSERT_TRUE(rowReads(tarvo, 4, blanks(18) + "Are liquids produced (y/n) ?"));
  tarvo.type("n");
  ASSERT_TRUE(rowReads(tarvo, 4, "     Enter depth of production (feet)        :"));
  typeLine(tarvo, "5000");
  ASSERT_TRUE(rowReads(tarvo, 5, "     Enter temperature (deg. F) of formation :"));
  typeLine(tarvo, "150");
  ASSERT_TRUE(rowReads(tarvo, 6, "     Enter pressure base (psig)              :"));
  typeLine(tarvo, "14.65");
  ASSERT_TRUE(rowReads(tarvo, 7, "     Enter number of data points (max of 36) :"));
  typeLine(tarvo, "40");  // more than the table holds: asked again
  // The refused prompt still shows the 40 typed after it, so rows are matched by how they begin
  // (rfind at position 0) and counted: one for the refused entry, one for the new question.
  ASSERT_TRUE(tarvo.waitFor([](const std::vector<std::string>& rows) {
    int prompts = 0;
    for (const std::string& row : rows) prompts += row.rfind("     Enter number of data points (max of 36) :", 0) == 0;
    return prompts == 2;
  })) << tarvo.screenText();
  typeLine(tarvo, "2");
  ASSERT_TRUE(rowReads(tarvo, 1, "Enter pressure (psig) at point No. 1         :"));
  EXPECT_EQ(tarvo.cursorRow(), 1);
  // The prompt is 46 characters long, in columns 0 to 45, so 46 is the cell just after the colon.
  EXPECT_EQ(tarvo.cursorColumn(), 46);
  typeLine(tarvo, "1000");
  ASSERT_TRUE(rowReads(tarvo, 2, "Enter well head temp.(deg. F) at point No. 1 :"));
  typeLine(tarvo, "70");
  ASSERT_TRUE(rowReads(tarvo, 3, "Enter production (mcf) at point No. 1        :"));
  typeLine(tarvo, "0");
  ASSERT_TRUE(rowReads(tarvo, 4, "Enter specific gravity of gas at point No. 1 :"));
  typeLine(tarvo, "0.65");
  // Point 1 fills rows 1 to 4 and row 5 stays blank, so point 2 starts at row 6.
  ASSERT_TRUE(rowReads(tarvo, 6, "Enter pressure (psig) at point No. 2         :"));
  typeLine(tarvo, "800");
  typeLine(tarvo, "70");
  typeLine(tarvo, "500000");
  typeLine(tarvo, "0.65");
  ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit"));
  EXPECT_TRUE(rowReads(tarvo, 8, "Enter P/Z projection decrements (psi)        :"));
  typeLine(tarvo, "0");
  EXPECT_EQ(tarvo.waitForExit(), 0);
  // The screen can still be read after the exit because the session's shell keeps the pane open.
  // Every row has to be blank.
  const std::vector<std::string> rows = tarvo.screen();
  for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << tarvo.screenText();
}

TEST(TarvoTerminal, FormationSourceSkipsTheLiquidsQuestion) {
  TmuxSession tarvo(kTarvo);
  passStartScreens(tarvo);
  // Only the operator name needs text here: an empty one ends the program, while the other four
  // header lines may be empty.
  for (const char* line : {"Acme", "", "", "", ""}) typeLine(tarvo, line);
  ASSERT_TRUE(rowReads(tarvo, 4, blanks(21) + "Enter source of shut in pressure."));
  tarvo.type("1");
  // The depth prompt comes up on row 4, where the other source shows the liquids question, and no
  // key is typed in between.
  ASSERT_TRUE(rowReads(tarvo, 4, "     Enter depth of production (feet)        :"));
}

TEST(TarvoTerminal, EscapeOrAnotherKeyAtTheSourceMenuEndsWithTheMenuLeftOnScreen) {
  // Both ways out share one body, each with a session of its own because the program ends each
  // time.
  for (const std::string key : {"Escape", "3"}) {
    TmuxSession tarvo(kTarvo);
    passStartScreens(tarvo);
    for (const char* line : {"Acme", "Smith #1", "", "", ""}) typeLine(tarvo, line);
    ASSERT_TRUE(rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"));
    // press() takes tmux key names such as Escape, while type() sends the characters themselves.
    if (key == "3") tarvo.type(key); else tarvo.press(key);
    // The exit is awaited before the rows are read again. They were on screen before the key too,
    // so only a look after the end shows that the menu was left there.
    EXPECT_EQ(tarvo.waitForExit(), 0) << key;
    EXPECT_TRUE(rowReads(tarvo, 4, blanks(21) + "Enter source of shut in pressure."));
    EXPECT_TRUE(rowReads(tarvo, 7, blanks(25) + "1-Formation pressure"));
    EXPECT_TRUE(rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"));
  }
}

TEST(TarvoTerminal, AnEmptyOperatorNameEndsWithAClearedScreen) {
  TmuxSession tarvo(kTarvo);
  passStartScreens(tarvo);
  tarvo.press("Enter");
  EXPECT_EQ(tarvo.waitForExit(), 0);
  // Unlike leaving at the source menu, this way out has to blank every row.
  for (const std::string& row : tarvo.screen()) EXPECT_EQ(row, "") << tarvo.screenText();
}

TEST(TarvoTerminal, CtrlCAtAPromptEndsWith130AndGivesTheTerminalBack) {
  TmuxSession tarvo(kTarvo);
  passStartScreens(tarvo);
  tarvo.type("Acme");
  tarvo.press("C-c");
  // 130 is 128 + 2, the number of SIGINT. The shell around the program traps that signal, so it
  // lives on to record the status.
  EXPECT_EQ(tarvo.waitForExit(), 130);
  const std::string stty = tarvo.terminalModesAfterExit();
  // stty -a writes a mode that is off with a leading minus. The space in front of icanon keeps
  // "-icanon" from matching, and the space after echo keeps out longer names such as echoe and
  // echok.
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find(" -echo "), std::string::npos) << stty;
}

// Three formation readings at 200 °F, gravity 0.7, pressure base 14.65, and
// a pass with a decrement of 500 and abandonment at 100 psig.
void typeThreeReadingsAndAPass(TmuxSession& tarvo) {
  passStartScreens(tarvo);
  for (const char* line : {"Acme Gas Co", "Smith #1", "Sec 12", "Hale", "Texas"}) typeLine(tarvo, line);
  ASSERT_TRUE(rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"));
  tarvo.type("1");
  // In order: depth, temperature, pressure base and the number of points, then four values for
  // each point: pressure, well head temperature, production and gravity. The count of 3 must agree
  // with the twelve values after it, or later answers land at the wrong prompts.
  for (const char* line : {"5000", "200", "14.65", "3", "3000", "70", "0", "0.7", "2500", "70", "1000000", "0.7", "2000",
                           "70", "2000000", "0.7"})
    typeLine(tarvo, line);
  ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit"));
  typeLine(tarvo, "500");
  ASSERT_TRUE(rowReads(tarvo, 10, "Enter abandonment pressure (psig)            :"));
  typeLine(tarvo, "100");
}

// The figures below are worked from the formulas outside the program.
TEST(TarvoTerminal, OneAnalysisPassShowsTheTableTheProjectionAndTheQuestions) {
  TmuxSession tarvo(kTarvo);
  typeThreeReadingsAndAPass(tarvo);

  // The pause line is awaited before the table is checked, and the key that turns the page is sent
  // only after the checks, while the table is still up.
  ASSERT_TRUE(rowReads(tarvo, 16, "Enter any key to continue"));
  const char* table[] = {"Acme Gas Co", "Smith #1", "Sec 12", "Hale", "Texas"};
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(rowReads(tarvo, r, table[r]));
  EXPECT_TRUE(rowReads(tarvo, 7, blanks(20) + "Calculated parameters from data input"));
  EXPECT_TRUE(rowReads(tarvo, 9, blanks(14) + "BHP            Z           P/Z           Prod.mcf"));
  // The P/Z column fits pressure plus the base of 14.65: for the last reading, 2014.65 / 0.839 is
  // about 2401, and 2402 with Z not rounded.
  EXPECT_TRUE(rowReads(tarvo, 11, "              3000          0.860       3504                  0"));
  EXPECT_TRUE(rowReads(tarvo, 12, "              2500          0.850       2960            1000000"));
  EXPECT_TRUE(rowReads(tarvo, 13, "              2000          0.839       2402            2000000"));
  tarvo.type("k");

  ASSERT_TRUE(rowReads(tarvo, 4, blanks(20) + "Projected production at P/Z indicated"));
  // The projection starts one decrement below the last reading: 2402 - 500 = 1902, then 1402, 902
  // and 402; one more step would fall below zero. Production grows by about 907887 a step, as on a
  // straight line.
  EXPECT_TRUE(rowReads(tarvo, 6, "          P/Z =     1902          Cum. mcf =          2912153"));
  EXPECT_TRUE(rowReads(tarvo, 7, "          P/Z =     1402          Cum. mcf =          3820039"));
  EXPECT_TRUE(rowReads(tarvo, 8, "          P/Z =      902          Cum. mcf =          4727926"));
  EXPECT_TRUE(rowReads(tarvo, 9, "          P/Z =      402          Cum. mcf =          5635813"));
  // The 100 psig typed plus the base of 14.65 gives 114.65, shown as 115. The figure lies on the
  // same line: (6157674 - 5635813) / 907887 * 500 is about 287, and 402 - 287 = 115.
  EXPECT_TRUE(rowReads(tarvo, 12, "               Cumulative mcf at  115 psia =      6157674"));
  tarvo.type("k");

  ASSERT_TRUE(rowReads(tarvo, 10, blanks(25) + "Do you want a graph (y/n) ?"));
  tarvo.type("n");
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
  tarvo.type("n");
  ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit"));
  typeLine(tarvo, "0");
  EXPECT_EQ(tarvo.waitForExit(), 0);
}

// The three readings and their pass, up to the graph question.
void passToTheGraphQuestion(TmuxSession& tarvo) {
  typeThreeReadingsAndAPass(tarvo);
  ASSERT_TRUE(rowReads(tarvo, 16, "Enter any key to continue"));
  tarvo.type("k");
  // This row is awaited before the second key, so that the key answers the projection page and not
  // the table page, whose row 12 holds a reading.
  ASSERT_TRUE(rowReads(tarvo, 12, "               Cumulative mcf at  115 psia =      6157674"));
  tarvo.type("k");
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(25) + "Do you want a graph (y/n) ?"));
}

// Braille cells, U+2800 to U+28FF, in UTF-8.
bool showsBraille(const std::string& screen) {
  // The 256 cells share the first byte e2. The second byte runs from a0 to a3, and each value
  // covers 64 cells, so four two-byte prefixes find them all.
  for (const char* lead : {"\xe2\xa0", "\xe2\xa1", "\xe2\xa2", "\xe2\xa3"})
    if (screen.find(lead) != std::string::npos) return true;
  return false;
}

// Must stay below kTarvo: constants in one file are initialised from top to bottom, and this one
// copies the other.
const std::string kUtf8Tarvo = "env LC_ALL=C.UTF-8 TARVO_PRINTER=/dev/null " + kTarvo;

TEST(TarvoTerminal, TheChartShowsItsTitlesAndDotsAndAKeyBringsBackACleanTextScreen) {
  TmuxSession tarvo(kUtf8Tarvo);
  passToTheGraphQuestion(tarvo);
  tarvo.type("y");
  ASSERT_TRUE(tarvo.waitForText("Cumulative mcf produced")) << tarvo.screenText();
  EXPECT_TRUE(rowReads(tarvo, 0, "Acme Gas Co"));
  EXPECT_TRUE(rowReads(tarvo, 1, "Smith #1"));
  EXPECT_TRUE(rowReads(tarvo, 3, "P/Z"));
  EXPECT_TRUE(showsBraille(tarvo.screenText())) << tarvo.screenText();
  tarvo.type("k");
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
  const std::vector<std::string> rows = tarvo.screen();
  // Row 10 holds the question. Any text in another row would be a remnant of the chart or of the
  // page before it.
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r != 10) {
      EXPECT_EQ(rows[r], "") << "row " << r << ":\n" << tarvo.screenText();
    }
  }
  tarvo.type("n");
  ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit"));
  typeLine(tarvo, "0");
  EXPECT_EQ(tarvo.waitForExit(), 0);
}

TEST(TarvoTerminal, WithoutGraphicsYesAtTheGraphQuestionGoesStraightOn) {
  // env replaces the TERM value that tmux sets for its panes, for this program alone.
  TmuxSession tarvo("env TERM=dumb TARVO_PRINTER=/dev/null " + kTarvo);
  passToTheGraphQuestion(tarvo);
  tarvo.type("y");
  // No key is typed after the "y": a chart waiting for one would keep this row from appearing.
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
}

TEST(TarvoTerminal, ASignalInsideTheChartLeavesTheGraphicsScreen) {
  // The statuses are 128 plus the signal number: 15 for TERM and 1 for HUP.
  for (const auto& [name, status] : {std::pair{"TERM", 143}, std::pair{"HUP", 129}}) {
    TmuxSession tarvo(kUtf8Tarvo);
    passToTheGraphQuestion(tarvo);
    tarvo.type("y");
    ASSERT_TRUE(tarvo.waitForText("Cumulative mcf produced")) << tarvo.screenText();
    // tarvo is the only child of the shell tmux started
    std::system(("pkill -" + std::string(name) + " -P " + std::to_string(tarvo.panePid())).c_str());
    EXPECT_EQ(tarvo.waitForExit(), status) << name;
    // Back on the normal screen: the text screen from before the chart.
    EXPECT_TRUE(rowReads(tarvo, 10, blanks(25) + "Do you want a graph (y/n) ?")) << name;
    EXPECT_FALSE(showsBraille(tarvo.screenText())) << name << ":\n" << tarvo.screenText();
  }
}

TEST(TarvoTerminal, TheReportGoesToThePrinterSettingAndAnUnwritableOneIsToldAndPassedBy) {
  const std::string folder = e2e::temporaryFolder();
  {
    // The inner block ends this session before the report is read. The folder belongs to the test,
    // not to the session, so the file outlives it.
    TmuxSession tarvo("env TARVO_PRINTER=" + folder + "/report.txt " + kTarvo);
    passToTheGraphQuestion(tarvo);
    tarvo.type("n");
    ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
    tarvo.type("y");
    ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit"));
    typeLine(tarvo, "0");
    EXPECT_EQ(tarvo.waitForExit(), 0);
  }
  const std::string report = e2e::readFile(folder + "/report.txt");
  // 19 characters are five line ends, ten spaces and "Acme".
  EXPECT_EQ(report.substr(0, 19), "\n\n\n\n\n          Acme");
  // The same pair as the first projection row on screen, 1902 and 2912153, in the report's own
  // layout.
  EXPECT_NE(report.find("               P/Z= 1902                  Cumulative mcf=      2912153\n"), std::string::npos)
      << report;
  EXPECT_EQ(report.back(), '\f');

  // The parent folders do not exist, so the report file cannot be created there.
  TmuxSession tarvo("env TARVO_PRINTER=" + folder + "/no/such/folder/report.txt " + kTarvo);
  passToTheGraphQuestion(tarvo);
  tarvo.type("n");
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
  tarvo.type("y");
  ASSERT_TRUE(tarvo.waitForText("Nothing was printed. Press any key to continue.")) << tarvo.screenText();
  EXPECT_TRUE(tarvo.waitForText("such file or directory")) << tarvo.screenText();
  tarvo.type("k");
  // After the key the dialogue stands where it does after a successful print, at the decrement
  // question.
  ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit"));
  EXPECT_TRUE(rowReads(tarvo, 8, "Enter P/Z projection decrements (psi)        :"));
  std::system(("rm -rf " + folder).c_str());
}

TEST(TarvoScript, InputThatRunsOutEndsWithStatus1AndAMessage) {
  // keys for the two start screens, then the header; the script ends at the source menu
  const e2e::ScriptRun run = e2e::runWithInput(kTarvo, "  Acme\nSmith #1\n\n\nTexas\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Enter source of shut in pressure."), std::string::npos);
  // Compared whole, so any further output on standard error fails the test too.
  EXPECT_EQ(run.errors, "tarvo: the input ended before the dialogue did\n");
}

TEST(TarvoScript, AWholeScriptedSessionEndsWithStatus0) {
  // The 1 for the source menu has no line end after it, because the menu reads one key; the depth
  // follows at once. The last 0 answers the decrement question and ends the program.
  const e2e::ScriptRun run = e2e::runWithInput(
      kTarvo, "  Acme\nSmith #1\n\n\nTexas\n1" "5000\n150\n14.65\n2\n" "3000\n70\n0\n0.7\n" "2500\n70\n1000000\n0.7\n" "0\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
}

}  // namespace
