// The terminal layer in a real terminal, through a small probe program that
// says which keys and lines it got.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/terminal/terminal.h"
#include "tests/e2e/tmux_session.h"

namespace {

using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

// A bare path without arguments: the tests paste it into shell command lines and also hand it to
// execl as the program to run.
const std::string kProbe = PROBE_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;

// Waits for the probe to start, then has it read a line.
::testing::AssertionResult askForALine(TmuxSession& probe) {
  // Typing waits until the probe has shown it is running. The result is returned rather than
  // asserted here, because a fatal assertion in a helper leaves the helper but not the test that
  // called it.
  if (!probe.waitForText("probe ready")) return ::testing::AssertionFailure() << "no start:\n" << probe.screenText();
  probe.type("l");
  if (!probe.waitForText("line?")) return ::testing::AssertionFailure() << "no line prompt:\n" << probe.screenText();
  return ::testing::AssertionSuccess();
}

void expectTerminalGivenBack(const std::string& stty) {
  // The blanks matter: " icanon" does not match "-icanon", and " echo " does not match longer
  // settings such as echoe or echok. Each mode is checked twice, as present when on and as absent
  // when off.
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
  // The lone ESC has to be reported before Enter is sent. A byte arriving right behind it could be
  // taken with it as one key, as ESC y is further down.
  probe.press("Escape");
  ASSERT_TRUE(probe.waitForText("key=27")) << probe.screenText();
  probe.press("Enter");
  ASSERT_TRUE(probe.waitForText("key=13")) << probe.screenText();
  probe.type("a");
  ASSERT_TRUE(probe.waitForText("key=97")) << probe.screenText();
  probe.press("M-y");                  // Alt and a letter: ESC y
  probe.press("-H 1b 5b 5b 41");       // the Linux console's F1: ESC [ [ A
  probe.press("-H 1b c3 a4");          // Alt and a letter beyond ASCII
  // The three presses above are not waited for one by one. Keys are read in the order they were
  // sent, so once Up is on the screen the others have been read too.
  probe.press("Up");
  ASSERT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyUp))) << probe.screenText();
  // Nothing of the sequences leaked: exactly nine keys were seen.
  int seen = 0;
  // Adds 1 for a row that holds a key, so the count relies on the probe giving each key a row of
  // its own.
  for (const std::string& row : probe.screen()) seen += row.find("key=") != std::string::npos;
  // Left, F5, Escape, Enter and a make five; Alt-y, F1, Alt with the two-byte letter, and Up make
  // four. A byte leaking out of a sequence would show as a tenth key.
  EXPECT_EQ(seen, 9) << probe.screenText();
  EXPECT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyF1))) << probe.screenText();
  EXPECT_TRUE(probe.waitForText("key=" + std::to_string(platform::kKeyOther))) << probe.screenText();
  probe.type("q");
  EXPECT_EQ(probe.waitForExit(), 0);
}

TEST(TerminalSession, LinesAreEditedWithBackspaceAndArrows) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(askForALine(probe));
  // Traced: Wxll loses its last l and becomes Wxl; Left puts the cursor before the l; Backspace
  // there takes the x, giving Wl; e makes Wel; End and s make Wels.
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
  // 30 keys overflow the 25 rows. With the bottom row taken by the waiting prompt, 24 rows are
  // left for answered keys, and the count stays at 24 while older rows scroll off.
  ASSERT_TRUE(probe.waitFor([](const std::vector<std::string>& rows) {
    int keys = 0;
    for (const std::string& row : rows) keys += row.find("key=97") != std::string::npos;
    return keys == 24;
  })) << probe.screenText();
  const std::vector<std::string> rows = probe.screen();
  EXPECT_EQ(rows[24], "key?");
  // Rows count from 0, so row 24 is the last of the grid and rows 25 to 39 are window the program
  // must leave blank.
  for (size_t r = 25; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r;
  EXPECT_EQ(probe.cursorRow(), 24);
}

TEST(TerminalSession, CtrlCEndsWith130AndGivesTheTerminalBack) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(askForALine(probe));
  probe.press("C-c");
  // 130 is 128 plus 2, the number of SIGINT. The terminal modes are read after the exit has been
  // seen, since before it they would still be the probe's own.
  EXPECT_EQ(probe.waitForExit(), 130);
  expectTerminalGivenBack(probe.terminalModesAfterExit());
}

TEST(TerminalSession, ExitFromAnywhereGivesTheTerminalBack) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  // The x key makes the probe exit with status 3, which must come through unchanged by the
  // restoring of the terminal.
  probe.type("x");
  EXPECT_EQ(probe.waitForExit(), 3);
  expectTerminalGivenBack(probe.terminalModesAfterExit());
}

// In a window taller than the grid, so that the 25-row scroll region the
// program sets is not the whole window; the probe hides the cursor first.
TEST(TerminalSession, TermAndHangupAtAKeyOrALineWaitEndWith128PlusTheSignalAndGiveTheTerminalBack) {
  // The statuses follow from the signal numbers: TERM is 15, giving 143, and HUP is 1, giving 129.
  // Each signal is tried at both kinds of wait.
  struct Case {
    const char* signal;
    int status;
    const char* waitKey;  // "" waits for a key, "l" for a line
    const char* waitText;
  } cases[] = {
      {"TERM", 143, "", "key?"},
      {"HUP", 129, "", "key?"},
      {"TERM", 143, "l", "line? ab"},
      {"HUP", 129, "l", "line? ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal) + (*c.waitKey ? " at a line" : " at a key"));
    TmuxSession probe(kProbe, 80, 30);
    ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
    probe.type("h");
    ASSERT_TRUE(probe.waitForText("hidden")) << probe.screenText();
    // Proves the state is really altered before the signal: cursor hidden, line wrap off, scroll
    // region ending at row 24. Without it the checks after the exit could pass with nothing
    // restored.
    ASSERT_EQ(probe.paneFormat("#{cursor_flag} #{wrap_flag} #{scroll_region_lower}"), "0 0 24");
    probe.type(c.waitKey);
    if (*c.waitKey) probe.type("ab");
    // The signal must find the probe inside the wait under test, so the prompt, or the prompt with
    // the typed ab, has to be visible first.
    ASSERT_TRUE(probe.waitForText(c.waitText)) << probe.screenText();
    // the probe is the only child of the shell tmux started
    std::system(("pkill -" + std::string(c.signal) + " -P " + std::to_string(probe.panePid())).c_str());
    EXPECT_EQ(probe.waitForExit(), c.status);
    expectTerminalGivenBack(probe.terminalModesAfterExit());
    // The pane is still asked after the program has ended. In a window of 30 rows the whole-window
    // scroll region is 0-29, unlike the 0-24 set while running.
    EXPECT_EQ(probe.paneFormat("cursor shown=#{cursor_flag} line wrap=#{wrap_flag} scroll region=#{scroll_region_upper}-"
                               "#{scroll_region_lower} alternate screen=#{alternate_on}"),
              "cursor shown=1 line wrap=1 scroll region=0-29 alternate screen=0");
  }
}

TEST(ScriptedInput, KeysAreBytesLinesAreLinesAndTheEndOfInputEndsWithStatus1) {
  // Traced: a is one key; l opens a line that takes 5000 up to the newline; b is a key again. Then
  // the input is used up while the probe still wants a key, hence status 1 and the message.
  const e2e::ScriptRun run = e2e::runWithInput(kProbe, "al5000\nb");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("key=97"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("line=[5000]"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("key=98"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "probe: the input ended before the dialogue did\n");
}

TEST(ScriptedInput, ADialogueThatEndsByItselfEndsWithStatus0) {
  // The carriage return belongs to the line end and not to the answer, so the line is empty. The q
  // ends the probe before it runs out of input, so nothing is written to standard error.
  const e2e::ScriptRun run = e2e::runWithInput(kProbe, "l\r\nq");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("line=[]"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "");
}

TEST(TerminalSession, WideCharactersAreEditedWholeAndTheCursorStaysOnThem) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(askForALine(probe));
  probe.type("日本語abc");
  // Four steps left from the end pass c, b and a and stop on 語, so Backspace takes 本, the
  // character before it. A wide character is one step although it fills two columns.
  for (int i = 0; i < 4; ++i) probe.press("Left");
  probe.press("BSpace");
  ASSERT_TRUE(rowReads(probe, 1, "key? line? 日語abc"));
  // The prompt "key? line? " fills columns 0 to 10 and 日 fills 11 and 12, so 語 starts at column
  // 13.
  EXPECT_EQ(probe.cursorColumn(), 13) << "on 語, right after 日";
  probe.press("Enter");
  ASSERT_TRUE(probe.waitForText("line=[日語abc]")) << probe.screenText();
}

// The issue's own case, at BELKO's first prompt.
TEST(TerminalSession, WideCharactersAtBelkosOperatorPromptAreEditedWhole) {
  TmuxSession belko(kBelko);
  ASSERT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.type("a");
  // The same prompt text comes twice, so it is looked for by row: a search of the whole screen
  // could be satisfied by the first one at row 12.
  ASSERT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.type("a");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
  // Taken before typing, so that the later check depends on the width of 日, two columns, and not
  // on where the prompt ends.
  const int start = belko.cursorColumn();
  belko.type("日本語abc");
  for (int i = 0; i < 4; ++i) belko.press("Left");
  belko.press("BSpace");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator  日語abc"));
  EXPECT_EQ(belko.cursorColumn(), start + 2);
  belko.press("Enter");
  ASSERT_TRUE(rowReads(belko, 6, "Enter well name"));
  EXPECT_TRUE(rowReads(belko, 4, "Enter Operator  日語abc"));
}

TEST(TerminalSession, InvalidUtf8AndNulTypedAtALineAreReplacementCharactersAndNothing) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(askForALine(probe));
  probe.press("-H 61 00 ff 62 c3 28 e6 97");  // a NUL, a stray byte, a cut-short é, a cut-short 日
  // This c also settles the cut-short 日: e6 97 needs a third byte, and c cannot be it, so the two
  // bytes become one replacement character and c is kept. Likewise c3 is replaced and the 28 after
  // it stays as an opening bracket.
  probe.type("c");
  probe.press("Enter");
  EXPECT_TRUE(probe.waitForText("line=[a\uFFFDb\uFFFD(\uFFFDc]")) << probe.screenText();
}

// Compared word for word with single blanks between words. The 40 columns and 10 rows in it must
// match the resize in the test that uses it.
const std::string kSmallWindowNotice =
    "probe needs a window of at least 80 columns and 25 rows. This window has 40 columns and 10 rows. Please make it "
    "larger: the program goes on where it was, with what you type meanwhile kept. Ctrl-C quits.";

// Every row of the notice is whole words of it, no wider than the window.
::testing::AssertionResult noticeInWholeWords(TmuxSession& session, const std::string& notice, int columns) {
  // Rows are joined with one blank, so a word split over two rows would get a blank inside it and
  // the comparison would fail. Other text on a row that fits the window makes it fail as well.
  std::string joined;
  const bool shown = session.waitFor([&](const std::vector<std::string>& rows) {
    // The condition may run on several readings of the screen, so each one starts from nothing.
    joined.clear();
    for (const std::string& row : rows) {
      if (row.empty() || static_cast<int>(row.size()) > columns) continue;  // the notice is ASCII
      joined += (joined.empty() ? "" : " ") + row;
    }
    return joined == notice;
  });
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected the notice in whole words:\n" << notice << "\nthe screen:\n" << session.screenText();
}

TEST(TerminalSession, ASmallWindowIsToldInWholeWordsAndNothingTypedMeanwhileIsLost) {
  TmuxSession probe(kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.type("l");
  probe.type("Smi");
  ASSERT_TRUE(probe.waitForText("line? Smi")) << probe.screenText();
  probe.resize(40, 10);
  // The notice has to be up before th is typed; otherwise the letters might arrive while the line
  // is still shown and prove nothing about keys typed meanwhile.
  ASSERT_TRUE(noticeInWholeWords(probe, kSmallWindowNotice, 40));
  probe.type("th");
  probe.resize(80, 25);
  ASSERT_TRUE(rowReads(probe, 1, "key? line? Smith"));
  // The prompt takes 11 columns and Smith 5, so the cursor stands at 16.
  EXPECT_EQ(probe.cursorColumn(), 16);
  probe.press("Enter");
  EXPECT_TRUE(probe.waitForText("line=[Smith]")) << probe.screenText();
}

// The probe prints three pieces through the printer the setting names; the
// problem is shown in whole words from row 10.
TEST(TerminalSession, APrinterThatFailsIsReportedAndTheDialogueGoesOn) {
  // The rows show where the text wraps at 80 columns. The first command's row is 79 long, so "it"
  // moves down; the second is 73, so "it" fits and makes 76, but "ended" would not. The second
  // case also expects the wording of an sh such as dash, and 127 is the shell's status for a
  // command not found.
  struct Case {
    std::string setting;
    std::string row10;
    std::string row11;
  } cases[] = {
      {"|echo out of paper >&2; exit 3",
       "The report could not be printed to the command \"echo out of paper >&2; exit 3\":",
       "it ended with status 3 (out of paper)"},
      {"|no-such-printer-command",
       "The report could not be printed to the command \"no-such-printer-command\": it",
       "ended with status 127 (sh: 1: no-such-printer-command: not found)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // Quoted so that the shell starting the probe passes the bar, the semicolon and the
    // redirection on as text instead of acting on them.
    TmuxSession probe("PROBE_PRINTER=" + e2e::quoted(c.setting) + " " + kProbe);
    ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
    probe.type("p");
    ASSERT_TRUE(rowReads(probe, 10, c.row10));
    EXPECT_TRUE(rowReads(probe, 11, c.row11));
    EXPECT_TRUE(rowReads(probe, 13, "Nothing was printed. Press any key to continue."));
    // This key answers the problem notice and is used up by it; the probe then stands at a new key
    // prompt.
    probe.type("k");
    ASSERT_TRUE(rowReads(probe, 0, "back from the problem"));
    EXPECT_TRUE(rowReads(probe, 1, "key?"));
    probe.type("q");
    EXPECT_EQ(probe.waitForExit(), 0);
  }
}

TEST(TerminalSession, APrinterCommandGetsTheReportAsWritten) {
  const std::string folder = e2e::temporaryFolder();
  TmuxSession probe("PROBE_PRINTER=" + e2e::quoted("|cat > " + folder + "/paper") + " " + kProbe);
  ASSERT_TRUE(probe.waitForText("probe ready")) << probe.screenText();
  probe.type("p");
  // The file is read only after the probe says it has printed, since before that the command may
  // not have written it.
  ASSERT_TRUE(probe.waitForText("printed")) << probe.screenText();
  // The escape byte, the CR LF pairs and the closing form feed must reach the command unchanged.
  // The hex escape stops at the @, which is not a hex digit.
  EXPECT_EQ(e2e::readFile(folder + "/paper"), "\x1b@first line\r\nsecond line\r\n\f");
  std::system(("rm -rf " + folder).c_str());
}

// Saved at the start of a session that then fails, for the checks after it.
std::string g_failedSessionSocket;
// Global, like the socket path above, because the statement given to EXPECT_FATAL_FAILURE cannot
// use local variables of the test around it.
int g_failedSessionServer = 0;

TEST(TmuxSessions, AFailingTestStillEndsItsServerAndRemovesItsSocket) {
  // The failing statement runs in a function of its own. The failed assertion returns from it,
  // which destroys the session, so the checks below see what its destructor left. The failure text
  // must contain "never comes", so a probe that did not start would not pass for the expected
  // failure.
  EXPECT_FATAL_FAILURE(
      {
        TmuxSession probe(kProbe);
        g_failedSessionSocket = probe.socketPath();
        g_failedSessionServer = probe.serverPid();
        ASSERT_TRUE(probe.waitForText("probe ready"));
        ASSERT_TRUE(probe.waitForText("a text that never comes", std::chrono::milliseconds(100)));
      },
      "never comes");
  // Shows that the session got far enough to record its server; the two checks below would mean
  // nothing otherwise.
  ASSERT_NE(g_failedSessionServer, 0);
  EXPECT_FALSE(e2e::processAlive(g_failedSessionServer));
  struct stat status;
  EXPECT_NE(::lstat(g_failedSessionSocket.c_str(), &status), 0) << g_failedSessionSocket << " is still there";
}

// Standard output that cannot be written: a pipe whose reader has gone, a
// full disk.
e2e::ScriptRun runWithBrokenScreen(const std::string& program, const char* screen) {
  // Carries the child's standard error back to the test. The child's standard output is either a
  // pipe whose read end is closed before the fork, so that writing to it fails, or the device
  // named by screen.
  int errors[2];
  EXPECT_EQ(::pipe(errors), 0);
  int output[2] = {-1, -1};
  if (screen == nullptr) {
    EXPECT_EQ(::pipe(output), 0);
    ::close(output[0]);
  } else {
    output[1] = ::open(screen, O_WRONLY);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // The input is at its end from the start, so the program cannot wait for a key.
    const int keys = ::open("/dev/null", O_RDONLY);
    ::dup2(keys, STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(126);
  }
  ::close(output[1]);
  ::close(errors[1]);
  e2e::ScriptRun run;
  char bytes[512];
  // Reads to the end before waiting for the child, so a child with much to say does not block on a
  // full pipe. The end comes only because the parent has closed its own copy of the write end.
  for (ssize_t n; (n = ::read(errors[0], bytes, sizeof bytes)) > 0;) run.errors.append(bytes, static_cast<size_t>(n));
  ::close(errors[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by a signal gives 128 plus its number: a program killed by SIGPIPE, 13, would report 141
  // and not the 1 the test expects.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(ScriptedInput, AScreenThatCannotBeWrittenEndsWithStatus1AndOneLineSayingWhy) {
  struct Case {
    std::string program;
    const char* name;
    const char* screen;  // nullptr: a pipe nobody reads
    const char* reason;
  } cases[] = {
      {kProbe, "probe", nullptr, "Broken pipe"},
      {kProbe, "probe", "/dev/full", "No space left on device"},
      {TARVO_PROGRAM, "tarvo", nullptr, "Broken pipe"},
      {kBelko, "belko", "/dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    const e2e::ScriptRun run = runWithBrokenScreen(c.program, c.screen);
    EXPECT_EQ(run.status, 1) << c.name << " to " << (c.screen ? c.screen : "a closed pipe");
    // Compared whole, so a second message, for instance about the ended input, would fail the
    // test.
    EXPECT_EQ(run.errors, std::string(c.name) + ": the screen (standard output) could not be written: " + c.reason + "\n");
  }
}

TEST(ScriptedInput, NulAndInvalidUtf8InAPipedLineAreDroppedAndReplaced) {
  // The length is given because a string built from the bare literal would stop at the NUL.
  // Traced: l opens the line; a is kept, the NUL dropped, b kept; ff is replaced; c3 is replaced
  // because a bracket cannot continue it; the bracket and c stay.
  const e2e::ScriptRun run = e2e::runWithInput(kProbe, std::string("la\0b\xff\xc3(c\nq", 11));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("line=[ab\uFFFD\uFFFD(c]"), std::string::npos) << run.output;
}

}  // namespace
