// --save and --load with the built programs: every answer taken is in the
// file however the session ends (Ctrl-C, SIGTERM, SIGHUP, the end of piped
// input); a saved file replays in a real terminal and the keyboard goes on
// where it ends; files that cannot be replayed are refused before any
// screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::blanks;
using e2e::quoted;
using e2e::rowReads;
using e2e::runWithInput;
using e2e::ScratchFolder;
using e2e::TmuxSession;
using e2e::typeLine;

const std::string kTarvo = TARVO_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;

// TARVO's command with its reports printed into the folder's file of the name.
std::string tarvoPrintingTo(const ScratchFolder& folder, const std::string& name) {
  return "TARVO_PRINTER=" + quoted("|cat > " + folder.path + "/" + name) + " " + kTarvo;
}

// The answers of a session file, as written after the names of their
// waits ("@operator: Acme" is "Acme").
std::vector<std::string> answersIn(const std::string& bytes) {
  // Lines that do not begin with '@' give nothing, which leaves out the header and the prompt
  // comments. Order is kept, so comparing two lists checks order, count and text at once.
  std::vector<std::string> answers;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '@') continue;
    // The first colon ends the name, so an answer may hold further colons. With no colon find
    // gives npos, npos + 1 is 0, and the whole line is taken.
    const std::string answer = line.substr(line.find(':') + 1);
    // The blank after the colon is dropped. An empty rest stays in the list as an empty answer,
    // since Enter alone is an answer too; substr(1) on an empty string would throw.
    answers.push_back(answer.empty() ? answer : answer.substr(1));
  }
  return answers;
}

// Lines typed with Enter, in the order TARVO asks. Index 5, "5000", comes after a menu that takes
// a single key, so the loops over this list put the key 1 in at k == 5; a line added ahead of it
// moves that index in all of them. The last, 2500, is the second reading's pressure.
const std::vector<std::string> kTypedLines = {"Acme Gas Co", "Smith #1", "", "", "", "5000", "200", "14.65", "3",
                                              "3000", "70", "0", "0.7", "2500"};
// The answers of kTypedLines as the file keeps them.
std::vector<std::string> typedAnswers() {
  // The two keys that leave the opening screens are answers as well, kept as <Space>. With the 14
  // lines and the menu key the list has 2 + 14 + 1 = 17 entries.
  std::vector<std::string> answers = {"<Space>", "<Space>"};
  for (size_t k = 0; k < kTypedLines.size(); ++k) {
    if (k == 5) answers.push_back("1");
    answers.push_back(kTypedLines[k]);
  }
  return answers;
}

// TARVO typed up to the second reading's pressure, taken.
void typeSomeOfAWell(TmuxSession& tarvo) {
  ASSERT_TRUE(tarvo.waitForText("Enter any key to continue")) << tarvo.screenText();
  tarvo.type(" ");
  ASSERT_TRUE(rowReads(tarvo, 0, blanks(32) + "TARVO ver. 2.0"));
  tarvo.type(" ");
  for (size_t k = 0; k < kTypedLines.size(); ++k) {
    if (k == 5) {
      ASSERT_TRUE(rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"));
      tarvo.type("1");
    }
    typeLine(tarvo, kTypedLines[k]);
  }
  // The prompt for the next value shows that 2500 was taken. The callers count on this: a session
  // ended after this point must have all 17 answers in its file.
  ASSERT_TRUE(tarvo.waitForText("Enter well head temp.(deg. F) at point No. 2 :")) << tarvo.screenText();
}

// One way to end a session. name is a tmux key for Ctrl-C and otherwise a signal name for pkill;
// status is 128 plus the signal's number: 128 + 2 = 130 for SIGINT, 128 + 15 = 143 for SIGTERM,
// 128 + 1 = 129 for SIGHUP.
struct Ending {
  const char* name;
  int status;
};

TEST(SaveLoad, EveryAnswerTakenIsInTheFileHoweverTheSessionEnds) {
  for (const Ending& ending : {Ending{"C-c", 130}, Ending{"TERM", 143}, Ending{"HUP", 129}}) {
    SCOPED_TRACE(ending.name);
    ScratchFolder folder;
    const std::string file = folder.path + "/w.tarvo";
    TmuxSession tarvo(kTarvo + " --save " + quoted(file));
    typeSomeOfAWell(tarvo);
    tarvo.type("7");  // typed, but no answer yet
    // Seeing the 7 on the screen makes sure the program has read it before it is ended.
    // typedAnswers() does not have it, so a half-typed line that reached the file would fail the
    // comparison below.
    ASSERT_TRUE(tarvo.waitForText("at point No. 2 :7")) << tarvo.screenText();
    // Ctrl-C goes in through the keyboard, the other two as signals from outside. pkill -P picks
    // the children of the pane's process, so the program gets the signal and the shell that
    // started it does not.
    if (std::string(ending.name) == "C-c") {
      tarvo.press("C-c");
    } else {
      std::system(("pkill -" + std::string(ending.name) + " -P " + std::to_string(tarvo.panePid())).c_str());
    }
    EXPECT_EQ(tarvo.waitForExit(), ending.status);
    const std::string bytes = e2e::readFile(file);
    EXPECT_EQ(answersIn(bytes), typedAnswers()) << bytes;
    EXPECT_EQ(bytes.back(), '\n');
  }
}

TEST(SaveLoad, EveryAnswerTakenIsInTheFileWhenPipedInputEnds) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.tarvo";
  std::string script = "  ";
  for (size_t k = 0; k < kTypedLines.size(); ++k) script += (k == 5 ? "1" : "") + kTypedLines[k] + "\n";
  const e2e::ScriptRun run = runWithInput(kTarvo + " --save " + quoted(file), script);
  EXPECT_EQ(run.status, 1);
  const std::string bytes = e2e::readFile(file);
  EXPECT_EQ(answersIn(bytes), typedAnswers()) << bytes;
  EXPECT_EQ(bytes.rfind("# tarvo session file, format 2, tarvo ", 0), 0u) << bytes;
}

TEST(SaveLoad, ASavedFileReplaysInATerminalAndTheKeyboardGoesOnWhereItEnds) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.tarvo";
  {
    TmuxSession tarvo(kTarvo + " --save " + quoted(file));
    typeSomeOfAWell(tarvo);
    tarvo.press("C-c");
    ASSERT_EQ(tarvo.waitForExit(), 130);
  }
  const std::string saved = e2e::readFile(file);
  // Continued: the file's answers without a key pressed, then the keyboard.
  TmuxSession tarvo(kTarvo + " --load " + quoted(file) + " --save " + quoted(file));
  // No key is sent before this wait, so the prompt can only have come from the replay of the saved
  // answers.
  ASSERT_TRUE(tarvo.waitForText("Enter well head temp.(deg. F) at point No. 2 :")) << tarvo.screenText();
  EXPECT_TRUE(tarvo.waitForText("Enter pressure (psig) at point No. 2         :2500")) << tarvo.screenText();
  // The first three lines finish point 2, the next four are point 3, and 500 and 100 are the P/Z
  // step and the abandonment pressure. The blank typed after them must be in the file as <Space>.
  for (const char* line : {"70", "1000000", "0.7", "2000", "70", "2000000", "0.7", "500", "100"}) typeLine(tarvo, line);
  ASSERT_TRUE(tarvo.waitForText("Enter any key to continue")) << tarvo.screenText();
  tarvo.type(" ");
  ASSERT_TRUE(tarvo.waitForText("Cumulative mcf at")) << tarvo.screenText();
  tarvo.press("C-c");
  EXPECT_EQ(tarvo.waitForExit(), 130);
  const std::string continued = e2e::readFile(file);
  // The first session's bytes, header included, must still stand at the start of the file.
  // Together with the full list below this rules out that replayed answers were written a second
  // time.
  EXPECT_EQ(continued.substr(0, saved.size()), saved) << "added to, not written over";
  std::vector<std::string> expected = typedAnswers();
  for (const char* line : {"70", "1000000", "0.7", "2000", "70", "2000000", "0.7", "500", "100", "<Space>"})
    expected.push_back(line);
  EXPECT_EQ(answersIn(continued), expected) << continued;

  // The whole well again, from the file alone, as a bare argument.
  TmuxSession again(kTarvo + " " + quoted(file));
  EXPECT_TRUE(again.waitForText("Cumulative mcf at")) << again.screenText();
  again.press("C-c");
  EXPECT_EQ(again.waitForExit(), 130);
  EXPECT_EQ(e2e::readFile(file), continued) << "replaying does not write";
}

TEST(SaveLoad, AnAnswerThatDoesNotFitStopsTheReplayWithANotice) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.tarvo";
  {
    std::string bytes = "# tarvo session file, format 1, tarvo 1.0.0, saved 2026-12-23 10:00 UTC\n<Space>\n<Space>\n";
    bytes += "Acme\nW\n\n\n\n1\n5000\n200\n-3\n";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(bytes.c_str(), out);
    std::fclose(out);
  }
  TmuxSession tarvo(kTarvo + " " + quoted(file));
  ASSERT_TRUE(tarvo.waitForText("w.tarvo, line 12: refused, asked again; type from here."))
      << tarvo.screenText();
  // The same question is open again after the refusal, so 14.65 takes the place of -3. The prompt
  // for the number of data points, next in the order of kTypedLines, shows that it was taken.
  typeLine(tarvo, "14.65");
  EXPECT_TRUE(tarvo.waitForText("Enter number of data points (max of 36) :")) << tarvo.screenText();
  tarvo.press("C-c");
  EXPECT_EQ(tarvo.waitForExit(), 130);
}

TEST(SaveLoad, FilesThatCannotBeReplayedAreRefusedBeforeAnyScreen) {
  ScratchFolder folder;
  const std::string empty = folder.path + "/empty";
  const std::string belkoFile = folder.path + "/w.belko";
  const std::string noKey = folder.path + "/nokey";
  const std::string latin1 = folder.path + "/latin1";
  const std::string tarvoFile = folder.path + "/w.tarvo";
  runWithInput("printf '# tarvo session file, format 1, tarvo 1.0.0, saved x\\n' > " + quoted(tarvoFile), "");
  runWithInput("printf '' > " + quoted(empty), "");
  runWithInput("printf '# belko session file, format 1, belko 1.0.0, saved x\\n' > " + quoted(belkoFile), "");
  runWithInput("printf '# tarvo session file, format 2, tarvo 1.0.0, saved x\\n@disclaimer: <Code -5>\\n' > " +
                   quoted(noKey),
               "");
  runWithInput("printf '# tarvo session file, format 1\\nP\\351rez\\n' > " + quoted(latin1), "");
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {quoted(folder.path), "tarvo: the session file '" + folder.path + "' is a folder, not a file\n"},
      {"--load " + quoted(empty), "tarvo: the session file '" + empty + "' is empty\n"},
      {quoted(belkoFile), "tarvo: the session file '" + belkoFile + "' was saved by belko, not by tarvo\n"},
      {quoted(noKey), "tarvo: the session file '" + noKey + "' line 2: no key is named <Code -5>\n"},
      {quoted(latin1), "tarvo: the session file '" + latin1 + "' is not UTF-8 text (line 2)\n"},
      {"--load " + quoted(folder.path + "/missing"),
       "tarvo: the session file '" + folder.path + "/missing' cannot be read: No such file or directory\n"},
      {"--save " + quoted(belkoFile), "tarvo: the session file '" + belkoFile +
                                          "' cannot be added to: it was saved by belko, not by tarvo\n"},
  };
  for (const Case& c : cases) {
    // Input is ready in case the program starts after all: it would then draw a screen and fail
    // the empty-output check. Status 2 marks a refusal, apart from 1 for input that ended early.
    const e2e::ScriptRun run = runWithInput(kTarvo + " " + c.arguments, "  Acme\n");
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.errors, c.message) << c.arguments;
    EXPECT_EQ(run.output, "") << c.arguments;
  }
  EXPECT_EQ(e2e::readFile(belkoFile), "# belko session file, format 1, belko 1.0.0, saved x\n");
  // And BELKO refuses TARVO's.
  const e2e::ScriptRun run = runWithInput(kBelko + " " + quoted(tarvoFile), "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "belko: the session file '" + tarvoFile + "' was saved by tarvo, not by belko\n");
}

}  // namespace

namespace {

// The README's two example sessions, piped with --save and then replayed
// from the file alone: the same screen bytes and the same report.
TEST(SaveLoad, TheExampleSessionsReplayFromTheirFilesToTheSameScreenAndReport) {
  struct Example {
    std::string program;
    std::string printerVariable;
    std::string script;
  };
  const std::vector<Example> examples = {
      {kTarvo, "TARVO_PRINTER",
       "  Acme\nSmith #1\n\n\nTexas\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n"
       "2000\n70\n2000000\n0.7\n500\n100\n  ny0\n"},
      {kBelko, "BELKO_PRINTER",
       "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n"
       "3\n1000\n800\n640\n1\n12\ny\nn\n0\n"},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.program);
    ScratchFolder folder;
    const std::string file = folder.path + "/session";
    const std::string typedReport = folder.path + "/typed.txt";
    const std::string replayedReport = folder.path + "/replayed.txt";
    // A setting that begins with '|' is a command that gets the report on its standard input.
    // quoted() keeps the shell from acting on the | and the >, so they reach the program inside
    // the variable.
    const std::string typedPrinter = example.printerVariable + "=" + quoted("|cat > " + typedReport) + " ";
    const e2e::ScriptRun typed =
        runWithInput(typedPrinter + example.program + " --save " + quoted(file), example.script);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    const std::string replayedPrinter = example.printerVariable + "=" + quoted("|cat > " + replayedReport) + " ";
    // The replay stops before the answer that ended the session, typed.
    const e2e::ScriptRun replayed = runWithInput(replayedPrinter + example.program + " " + quoted(file), "0\n");
    EXPECT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_EQ(replayed.errors, "");
    EXPECT_EQ(replayed.output, typed.output);
    const std::string report = e2e::readFile(typedReport);
    EXPECT_NE(report, "");
    EXPECT_EQ(e2e::readFile(replayedReport), report);
  }
}

}  // namespace

namespace {

// The built TARVO: a well piped with --save, its second reading's pressure
// edited in the file, replays to what piping the corrected well shows and
// prints.
TEST(SaveLoad, ATarvoPressureEditedInTheFileGivesTheCorrectedWellsScreenAndReport) {
  const auto well = [](const std::string& secondPressure) {
    return "  Acme\nSmith #1\n\n\nTexas\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n" + secondPressure +
           "\n70\n1000000\n0.7\n2000\n70\n2000000\n0.7\n500\n100\n  ny0\n";
  };
  ScratchFolder folder;
  const std::string file = folder.path + "/w.tarvo";
  const auto printingTo = [&folder](const std::string& name) { return tarvoPrintingTo(folder, name); };
  const e2e::ScriptRun mistyped = runWithInput(printingTo("mistyped.txt") + " --save " + quoted(file), well("2800"));
  ASSERT_EQ(mistyped.status, 0) << mistyped.errors;
  const e2e::ScriptRun edit =
      runWithInput("sed -i 's/^@point 2 pressure: .*/@point 2 pressure: 2500/' " + quoted(file), "");
  ASSERT_EQ(edit.status, 0) << edit.errors;
  const e2e::ScriptRun replayed = runWithInput(printingTo("replayed.txt") + " " + quoted(file), "0\n");
  const e2e::ScriptRun corrected = runWithInput(printingTo("corrected.txt"), well("2500"));
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.errors, "");
  EXPECT_EQ(replayed.output, corrected.output);
  const std::string report = e2e::readFile(folder.path + "/corrected.txt");
  EXPECT_NE(report.find("2500"), std::string::npos) << report;
  EXPECT_EQ(e2e::readFile(folder.path + "/replayed.txt"), report);
  EXPECT_NE(e2e::readFile(folder.path + "/mistyped.txt"), report);
}

}  // namespace

namespace {

// The built BELKO: a session saved, continued from its file with a price
// change and saved again, replays whole to the screen and reports of the
// whole session piped at once.
TEST(SaveLoad, ABelkoSessionContinuedInItsFileReplaysWhole) {
  // This part stops in the middle of the session, with no answer that ends it; second takes up at
  // the next question and closes with 0. Joined, they make the script of one whole session.
  const std::string first = "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n"
                            "3\n1000\n800\n640\n1\n12\ny\n";
  const std::string second = "1\n37\nn\n2\n12\ny\nn\n0\n";
  ScratchFolder folder;
  const std::string file = folder.path + "/w.belko";
  // ">>" and not ">": the saved and the continued run both print to continued.txt, and a command
  // started again with ">" would empty the file first.
  const auto printingTo = [&](const std::string& name) {
    return "BELKO_PRINTER=" + quoted("|cat >> " + folder.path + "/" + name) + " " + kBelko;
  };
  const e2e::ScriptRun saved = runWithInput(printingTo("continued.txt") + " --save " + quoted(file), first);
  ASSERT_EQ(saved.status, 1) << "the input ended: " << saved.errors;
  const e2e::ScriptRun continued =
      runWithInput(printingTo("continued.txt") + " --load " + quoted(file) + " --save " + quoted(file), second);
  ASSERT_EQ(continued.status, 0) << continued.errors;
  // This has to come after the continued run, which put the second half into the file. There is no
  // --save, so the replay leaves the file as it is.
  const e2e::ScriptRun whole = runWithInput(printingTo("whole.txt") + " " + quoted(file), "0\n");
  const e2e::ScriptRun typed = runWithInput(printingTo("typed.txt"), first + second);
  EXPECT_EQ(whole.status, 0) << whole.errors;
  EXPECT_EQ(whole.output, typed.output);
  EXPECT_EQ(continued.output, typed.output) << "the continued run shows the replayed part too";
  const std::string reports = e2e::readFile(folder.path + "/typed.txt");
  EXPECT_NE(reports.find("37.00"), std::string::npos) << reports;
  EXPECT_EQ(e2e::readFile(folder.path + "/whole.txt"), reports);
}

}  // namespace

namespace {

// The README's correction of a reading, in a terminal: the replay of the
// corrected file stops at the P/Z step the session ended on, with the
// program waiting there; --load A --save A then goes on with another step
// and keeps it; --save A alone is refused, saying how to go on.
TEST(SaveLoad, TheReadmeCorrectionReplaysToTheStepAndGoesOn) {
  ScratchFolder folder;
  const std::string file = folder.path + "/w.tarvo";
  const std::string well = "  Acme\nSmith #1\n\n\nTexas\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2800\n70\n1000000\n0.7\n"
                           "2000\n70\n2000000\n0.7\n500\n100\n  nn0\n";
  ASSERT_EQ(runWithInput(kTarvo + " --save " + quoted(file), well).status, 0);
  ASSERT_EQ(runWithInput("sed -i 's/^@point 2 pressure: .*/@point 2 pressure: 2500/' " + quoted(file), "").status, 0);
  // sed reports success with or without a match, so the changed line itself is looked for before
  // anything is built on it.
  ASSERT_NE(e2e::readFile(file).find("@point 2 pressure: 2500\n"), std::string::npos) << e2e::readFile(file);
  {
    // The saved 0 is not replayed, so the program is still running at the question that 0
    // answered, and the test has to type it. Nothing is saved here; the file is read for the later
    // comparison after this block.
    TmuxSession tarvo(kTarvo + " " + quoted(file));
    ASSERT_TRUE(tarvo.waitForText("Enter P/Z projection decrements (psi)        :")) << tarvo.screenText();
    EXPECT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit")) << tarvo.screenText();
    typeLine(tarvo, "0");
    EXPECT_EQ(tarvo.waitForExit(), 0);
  }
  const std::string saved = e2e::readFile(file);
  {
    TmuxSession tarvo(kTarvo + " --load " + quoted(file) + " --save " + quoted(file));
    ASSERT_TRUE(tarvo.waitForText("Enter P/Z projection decrements (psi)        :")) << tarvo.screenText();
    // 400 is the new step and 200 the abandonment pressure. The four keys after them, two blanks
    // and two n, lead back to the step prompt, where 0 ends the program.
    typeLine(tarvo, "400");
    typeLine(tarvo, "200");
    ASSERT_TRUE(tarvo.waitForText("Enter any key to continue")) << tarvo.screenText();
    tarvo.type("  nn");
    ASSERT_TRUE(tarvo.waitForText("Enter P/Z projection decrements (psi)        :")) << tarvo.screenText();
    typeLine(tarvo, "0");
    EXPECT_EQ(tarvo.waitForExit(), 0);
  }
  const std::string continued = e2e::readFile(file);
  EXPECT_EQ(continued.substr(0, saved.size()), saved) << "added to, not written over";
  // The search begins at the old length, so just what this run added counts.
  EXPECT_NE(continued.find("@P/Z step: 400\n", saved.size()), std::string::npos) << continued;
  EXPECT_NE(continued.find("@abandonment pressure: 200\n", saved.size()), std::string::npos) << continued;

  // The file holds an ended session, so --save without --load is refused with status 2, and the
  // file must keep its bytes.
  const e2e::ScriptRun again = runWithInput(kTarvo + " --save " + quoted(file), "");
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(again.errors, "tarvo: the session file '" + file + "' holds a session that has ended: to go on with it, " +
                              "give --load " + file + " --save " + file + "; to save another, name a new file\n");
  EXPECT_EQ(e2e::readFile(file), continued);
}

}  // namespace

namespace {

const std::string kChartTarvo = "env LC_ALL=C.UTF-8 TARVO_PRINTER=/dev/null " + kTarvo;
// A well and a pass with the graph asked for, no print-out, and the end.
const std::string kWellWithGraph = "  Acme\nSmith #1\n\n\nTexas\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2800\n70\n"
                                   "1000000\n0.7\n2000\n70\n2000000\n0.7\n500\n100\n  yn0\n";

// A session saved through a pipe (no chart drawn) replayed at a terminal
// that draws the chart: the chart waits for its key and the replay goes on
// with the print-out's answer. Saved so, at the terminal, with the chart's
// key, and replayed through a pipe: the key is passed over, and the piped
// keys land where they would have when typed.
TEST(SaveLoad, AReplayStaysInStepWhetherTheChartIsDrawnOrNot) {
  ScratchFolder folder;
  const std::string piped = folder.path + "/piped.tarvo";
  const std::string atTerminal = folder.path + "/terminal.tarvo";
  const e2e::ScriptRun typed = runWithInput("TARVO_PRINTER=/dev/null " + kTarvo + " --save " + quoted(piped), kWellWithGraph);
  ASSERT_EQ(typed.status, 0) << typed.errors;
  ASSERT_EQ(e2e::readFile(piped).find("@chart key"), std::string::npos) << e2e::readFile(piped);
  {
    TmuxSession tarvo(kChartTarvo + " --load " + quoted(piped) + " --save " + quoted(atTerminal));
    ASSERT_TRUE(tarvo.waitForText("Cumulative mcf produced")) << tarvo.screenText();
    tarvo.type("k");
    // The replay goes on after the key: the print-out's answer from the
    // file, up to the zero step the session ended on.
    ASSERT_TRUE(rowReads(tarvo, 6, "Enter a zero to exit")) << tarvo.screenText();
    EXPECT_EQ(tarvo.screenText().find("type from here"), std::string::npos) << tarvo.screenText();
    typeLine(tarvo, "0");
    EXPECT_EQ(tarvo.waitForExit(), 0);
  }
  const std::string saved = e2e::readFile(atTerminal);
  ASSERT_NE(saved.find("@chart key: k\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("@print?: n\n"), std::string::npos) << saved;

  const e2e::ScriptRun replayed = runWithInput("TARVO_PRINTER=/dev/null " + kTarvo + " " + quoted(atTerminal), "0\n");
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.errors, "");
  EXPECT_EQ(replayed.output.find("type from here"), std::string::npos) << replayed.output;
  EXPECT_EQ(replayed.output, typed.output);
}

// The README's correction of a reading on a session where that reading was
// refused once: the refused answer is left alone, and the corrected well
// replays whole, refusal and all.
TEST(SaveLoad, TheReadmeCorrectionWorksWhereTheReadingWasRefusedOnce) {
  const auto well = [](const std::string& secondPressure) {
    return "  Acme\nSmith #1\n\n\nTexas\n15000\n150\n14.65\n3\n3000\n70\n0\n0.7\n-2500\n" + secondPressure +
           "\n70\n1000000\n0.7\n2000\n70\n2000000\n0.7\n500\n100\n  ny0\n";
  };
  // The correction as the README gives it, on this file.
  const std::string readme = e2e::readFile(std::string(SOURCE_DIR) + "/README.md");
  const size_t start = readme.find("sed -i 's/^@point 2 pressure: ");
  ASSERT_NE(start, std::string::npos);
  std::string correction = readme.substr(start, readme.find(" w.tarvo", start) - start);
  ASSERT_EQ(correction, "sed -i 's/^@point 2 pressure: .*/@point 2 pressure: 2500/'");
  ScratchFolder folder;
  const std::string file = folder.path + "/w.tarvo";
  const auto printingTo = [&folder](const std::string& name) { return tarvoPrintingTo(folder, name); };
  const e2e::ScriptRun mistyped = runWithInput(printingTo("mistyped.txt") + " --save " + quoted(file), well("2800"));
  ASSERT_EQ(mistyped.status, 0) << mistyped.errors;
  ASSERT_NE(e2e::readFile(file).find("\n#! refused @point 2 pressure: -2500\n"), std::string::npos)
      << e2e::readFile(file);
  const e2e::ScriptRun edit = runWithInput(correction + " " + quoted(file), "");
  ASSERT_EQ(edit.status, 0) << edit.errors;
  const e2e::ScriptRun replayed = runWithInput(printingTo("replayed.txt") + " " + quoted(file), "0\n");
  const e2e::ScriptRun corrected = runWithInput(printingTo("corrected.txt"), well("2500"));
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.errors, "");
  EXPECT_EQ(replayed.output, corrected.output) << e2e::readFile(file);
  const std::string report = e2e::readFile(folder.path + "/corrected.txt");
  EXPECT_EQ(e2e::readFile(folder.path + "/replayed.txt"), report);
  EXPECT_NE(e2e::readFile(folder.path + "/mistyped.txt"), report);
}

}  // namespace
