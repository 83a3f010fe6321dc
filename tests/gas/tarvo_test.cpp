/*
 * Plays the whole program from scripted keys and checks the screens it leaves, from the banner to
 * the last projection. A script is one string built in the order of the prompts: start screens,
 * header, source of pressure, well figures, points, then the answers of each analysis pass.
 * sessionUpTo plays the keys and hands back the console as it stands at the next unanswered
 * prompt, while runSession is used where the return value matters. Each prompt takes the next keys
 * in line, so a prompt added, dropped or moved shifts the meaning of all keys after it. Screen
 * rows count from 0.
 */
#include "gas/tarvo.h"

#include <gtest/gtest.h>

#include "tests/gas/fixtures.h"

namespace {

using gas_testing::abandonmentLine;
using gas_testing::expectRows;
using gas_testing::kHeader;
using gas_testing::kPastStartScreens;
using gas_testing::projectionRow;
using gas_testing::runSession;
using gas_testing::sessionUpTo;
using gas_testing::tableRow;
using testing_support::ScriptedConsole;
using testing_support::typed;

// Keys that note what the screen held when the pause asked whether a key
// was waiting, and for how long it would wait.
class PauseWatchingKeys : public testing_support::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  // Both notes are taken before the base class answers, so they show the state at the moment of
  // the question. A second call would overwrite them, which leaves the notes of the last pause.
  bool keyWaiting(int milliseconds) override {
    pauseMilliseconds = milliseconds;
    if (terminal) screenAtPause = terminal->screen().text();
    return ScriptedKeys::keyWaiting(milliseconds);
  }
  // Not owned. It is set after construction because the terminal is itself built on these keys;
  // while it is null the wait is noted but the screen is not.
  const platform::Terminal* terminal = nullptr;
  // Stays at -1 until a pause asks, so a program that never pauses fails the check for 1000.
  int pauseMilliseconds = -1;
  std::string screenAtPause;
};

// Splits at each newline and drops whatever follows the last one. A screen whose 25 rows all end
// in a newline therefore gives exactly 25 entries, blank rows included as empty strings.
std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(screen.substr(start, end - start));
  }
  return rows;
}

TEST(TarvoSession, BannerSpellsFiveLettersOfStarsForAboutASecond) {
  // With no keys to read, the run passes the pause and ends with InputEnded at the first prompt
  // that must have one. By then the banner is gone from the terminal, so the checks use the copy
  // taken during the pause.
  PauseWatchingKeys keys(typed(""));
  testing_support::CapturedDevice device;
  platform::Terminal terminal(keys, device);
  keys.terminal = &terminal;
  testing_support::RecordingPrinter printer;
  try {
    runTarvo(terminal, printer, {});
  } catch (const testing_support::InputEnded&) {
  }
  EXPECT_EQ(keys.pauseMilliseconds, 1000);
  const std::vector<std::string> rows = rowsOf(keys.screenAtPause);
  // Has to be an ASSERT: the loop below indexes 25 rows and would read past the end of a shorter
  // vector.
  ASSERT_EQ(rows.size(), 25u);
  for (int r = 0; r < 25; ++r) {
    // The letters fill rows 6 to 13, eight rows in all; the rows above and below must be blank.
    if (r < 6 || r > 13) {
      EXPECT_EQ(rows[r], "") << "row " << r;
      continue;
    }
    EXPECT_EQ(rows[r].substr(0, 16), std::string(16, ' ')) << "row " << r;
    EXPECT_EQ(rows[r].find_first_not_of("* "), std::string::npos) << "row " << r << ": " << rows[r];
    // Five letters nine columns wide, four blank columns between them.
    for (int gap = 0; gap < 4; ++gap) {
      // Letters start at column 16 and repeat every 13 columns, so the gaps start at 25, 38, 51
      // and 64. The row is padded with 80 blanks first, because substr throws when its start lies
      // beyond the end of a row that stops early.
      const std::string between = (rows[r] + std::string(80, ' ')).substr(16 + 13 * gap + 9, 4);
      EXPECT_EQ(between, "    ") << "row " << r << " after letter " << gap + 1;
    }
  }
}

TEST(TarvoSession, DisclaimerScreenThenVersionScreenWithTheSameDisclaimer) {
  // The empty script stops at the first disclaimer; a single key answers it and brings up the
  // version screen.
  const auto first = sessionUpTo("");
  const auto second = sessionUpTo(" ");
  EXPECT_EQ(first->row(0), "");
  EXPECT_EQ(first->row(11), "     Enter any key to continue");
  // The text on row 11 is 30 characters long and the cursor is expected at 31, so the position is
  // checked apart from the text.
  EXPECT_EQ(first->terminal.column(), 31);
  EXPECT_EQ(second->row(0), std::string(32, ' ') + "TARVO ver. 2.0");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(second->row(r), "") << "row " << r;
  EXPECT_EQ(second->row(14), "          Enter any key");
  std::string disclaimer;
  // The nine lines stand on rows 1 to 9 of the first screen and on rows 4 to 12 of the second,
  // three rows lower. Each is indented by exactly ten columns: ten blanks, then something that is
  // not a blank.
  for (int line = 0; line < 9; ++line) {
    EXPECT_EQ(first->row(1 + line).substr(0, 10), std::string(10, ' ')) << "line " << line;
    EXPECT_NE(first->row(1 + line).at(10), ' ') << "line " << line;
    EXPECT_EQ(second->row(4 + line), first->row(1 + line)) << "line " << line;
    // The indent is cut off and the lines are joined with a blank, so a term of several words is
    // found even when it runs over the end of a line.
    disclaimer += first->row(1 + line).substr(10) + " ";
  }
  for (const char* term : {"warranty", "express", "implied", "merchantability", "fitness for a particular purpose",
                           "special", "indirect", "consequential", "damages", "use", "change"}) {
    EXPECT_NE(disclaimer.find(term), std::string::npos) << term << " not in: " << disclaimer;
  }
}

// The key is already there when the banner asks whether one is waiting. The pause must leave it
// unread; if it were swallowed, the session would still stand at the first disclaimer.
TEST(TarvoSession, KeyTypedDuringThePauseAnswersTheFirstDisclaimer) {
  const auto console = sessionUpTo("a");
  EXPECT_EQ(console->row(0), std::string(32, ' ') + "TARVO ver. 2.0");
}

// The newline alone answers the operator prompt with an empty name. The screen expected is 25
// blank rows, each with its newline.
TEST(TarvoSession, EmptyOperatorNameEndsWithZeroOnAClearedScreen) {
  ScriptedConsole console{typed(kPastStartScreens + "\n")};
  EXPECT_EQ(runSession(console), 0);
  EXPECT_EQ(console.screen(), std::string(25, '\n'));
}

TEST(TarvoSession, SourceKeyOtherThanOneOrTwoEndsWithTheMenuLeft) {
  // The keys are spelled as int so that characters and the platform's key codes share one type in
  // the list. They are added by code after the typed text, since a key such as F1 has no character
  // to type.
  for (const int key : {int{'3'}, int{platform::kKeyEscape}, int{platform::kKeyEnter}, int{'y'}, int{platform::kKeyF1}}) {
    ScriptedConsole console{typed(kPastStartScreens + kHeader)};
    console.keys.add({key});
    EXPECT_EQ(runSession(console), 0) << "key " << key;
    EXPECT_EQ(console.row(4), "                     Enter source of shut in pressure.");
    EXPECT_EQ(console.row(7), "                         1-Formation pressure");
    EXPECT_EQ(console.row(9), "                         2-Tubing pressure");
  }
}

TEST(TarvoSession, HeaderPromptsFromRowFour) {
  // Four of the five header answers are given, so the fifth prompt stands open on row 8 with
  // nothing after it.
  const auto console = sessionUpTo(kPastStartScreens + "ACME GAS\nSMITH 1\nSEC 12\nCADDO\n");
  EXPECT_EQ(console->row(4), "     Enter operators name  :ACME GAS");
  EXPECT_EQ(console->row(5), "     Enter well/lease name :SMITH 1");
  EXPECT_EQ(console->row(6), "     Enter location        :SEC 12");
  EXPECT_EQ(console->row(7), "     Enter county          :CADDO");
  EXPECT_EQ(console->row(8), "     Enter state           :");
}

// The source is a single key without Enter, so "1" runs straight into the depth. With "1" the
// depth prompt takes row 4, where "2" puts the question about liquids.
TEST(TarvoSession, FormationSourceSkipsTheLiquidsQuestion) {
  const auto console = sessionUpTo(kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n");
  EXPECT_EQ(console->row(4), "     Enter depth of production (feet)        :5000");
  EXPECT_EQ(console->row(5), "     Enter temperature (deg. F) of formation :200");
  EXPECT_EQ(console->row(6), "     Enter pressure base (psig)              :14.65");
  EXPECT_EQ(console->row(7), "     Enter number of data points (max of 36) :");
}

TEST(TarvoSession, TubingSourceAsksAboutLiquidsOnRowFour) {
  const auto asked = sessionUpTo(kPastStartScreens + kHeader + "2");
  EXPECT_EQ(asked->row(4), "                  Are liquids produced (y/n) ?");
  const auto answered = sessionUpTo(kPastStartScreens + kHeader + "2y");
  EXPECT_EQ(answered->row(4), "     Enter depth of production (feet)        :");
  // "Y" is yes as well: the points ask for the liquid's gravity.
  const auto upper = sessionUpTo(kPastStartScreens + kHeader + "2Y" + "5000\n150\n14.65\n2\n" + "1000\n70\n100000\n0.65\n");
  // The four values common to all wells take rows 1 to 4, so the extra question for liquids falls
  // on row 5. Without liquids that row stays blank, as TubingWithoutLiquidsAsksFourValuesPerPoint
  // checks.
  EXPECT_EQ(upper->row(5), "Enter API gravity of fluid at point No. 1    :");
}

TEST(TarvoSession, CountOfFortyOrZeroIsAskedAgainThenPointsStartOnRowOne) {
  const auto console = sessionUpTo(kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n40\n0\n3\n");
  EXPECT_EQ(console->row(0), "");
  EXPECT_EQ(console->row(1), "Enter pressure (psig) at point No. 1         :");

  // The count is first asked on row 7. Each refusal adds a row with the reason and a row with the
  // prompt again: 40 is refused on row 8, 0 is typed on row 9 and refused on row 10. Only an
  // accepted count clears the screen for the points.
  const auto refused = sessionUpTo(kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n40\n0\n");
  EXPECT_EQ(refused->row(8), "The number of points must be from 2 to 36.");
  EXPECT_EQ(refused->row(9), "     Enter number of data points (max of 36) :0");
  EXPECT_EQ(refused->row(10), "The number of points must be from 2 to 36.");
}

TEST(TarvoSession, TubingWithoutLiquidsAsksFourValuesPerPoint) {
  // Enter answers the liquids question: no.
  const auto console =
      sessionUpTo(kPastStartScreens + kHeader + "2\r" + "5000\n150\n14.65\n2\n" + "1000\n70\n100000\n0.65\n");
  // Point 1 fills rows 1 to 4 and a blank row follows, so point 2 opens on row 6.
  EXPECT_EQ(console->row(5), "");
  EXPECT_EQ(console->row(6), "Enter pressure (psig) at point No. 2         :");
}

// The figures below were worked apart from the program, from the formulas:
// pseudo-critical properties, Gopal's lines, the column iteration, the
// least-squares line and the projection.
const std::string kFormationWell = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n3\n" +
                                   "3000\n60\n0\n0.7\n" + "2500\n60\n1000000\n0.7\n" + "2000\n60\n2500000\n0.7\n";

TEST(TarvoSession, AnalysisPassPromptsOnRowsSixEightAndTen) {
  const auto console = sessionUpTo(kFormationWell + "500\n");
  EXPECT_EQ(console->row(6), "Enter a zero to exit");
  EXPECT_EQ(console->row(8), "Enter P/Z projection decrements (psi)        :500");
  EXPECT_EQ(console->row(10), "Enter abandonment pressure (psig)            :");
}

TEST(TarvoSession, FormationTableRepeatsTheTypedPressures) {
  const auto console = sessionUpTo(kFormationWell + "500\n100\n");
  const char* header[] = {"ACME GAS", "SMITH 1", "SEC 12 T3N R4W", "CADDO", "OK"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(console->row(r), header[r]);
  EXPECT_EQ(console->row(7), "                    Calculated parameters from data input");
  EXPECT_EQ(console->row(9), "              BHP            Z           P/Z           Prod.mcf");
  // BHP is shown as gauge pressure but P/Z is worked from absolute pressure: (3000 + 14.65) / 3504
  // gives 0.8603, shown as 0.860. Dividing the plain 3000 would give 0.856.
  expectRows(*console, 11,
             {tableRow("3000", "0.860", "3504", "0"), tableRow("2500", "0.850", "2960", "1000000"),
              tableRow("2000", "0.839", "2402", "2500000"), "", "", "Enter any key to continue"});
  // The table has replaced this message on the screen by now, so it is looked for in the bytes the
  // device was sent.
  EXPECT_NE(console->device.bytes.find(std::string(26, ' ') + "Please wait, I'm working."), std::string::npos);
  EXPECT_TRUE(console->device.sentEndingWith("Please wait, I'm working.")) << "shown while the pass computes";
}

// The rows step down by 500 from the last point's P/Z of 2402: 1902, 1402, 902, 402. The next
// would be -98, below abandonment, so the rows stop. The closing line is at 100 psig plus the base
// of 14.65, which is 114.65 and shows as 115.
TEST(TarvoSession, FormationProjectionFromTheLastPointsPz) {
  const auto console = sessionUpTo(kFormationWell + "500\n100\n" + "k");
  EXPECT_EQ(console->row(4), "                    Projected production at P/Z indicated");
  expectRows(*console, 6,
             {projectionRow("1902", "3586662"), projectionRow("1402", "4735672"), projectionRow("902", "5884681"),
              projectionRow("402", "7033691"), "", "", abandonmentLine("115", "7694151")});
}

TEST(TarvoSession, GraphAndPrintOutQuestionsOnRowTen) {
  // The first k leaves the table and the second leaves the projection, which brings up the graph
  // question.
  const auto graph = sessionUpTo(kFormationWell + "500\n100\n" + "kk");
  EXPECT_EQ(graph->row(10), std::string(25, ' ') + "Do you want a graph (y/n) ?");
  EXPECT_EQ(graph->terminal.row(), 10);
  const auto printOut = sessionUpTo(kFormationWell + "500\n100\n" + "kky");
  EXPECT_EQ(printOut->row(10), std::string(23, ' ') + "Do you want a print out (y/n) ?");
  for (int r = 0; r < 25; ++r) {
    if (r != 10) {
      EXPECT_EQ(printOut->row(r), "") << "row " << r;
    }
  }
}

TEST(TarvoSession, AnswersToBothQuestionsGoBackToTheDecrementPrompt) {
  // Yes, no, Enter and Escape are mixed over the two questions; whatever the answers, the next
  // prompt is for a new decrement.
  for (const char* answers : {"nn", "yY", "\r\x1b"}) {
    const auto console = sessionUpTo(kFormationWell + "500\n100\n" + "kk" + answers);
    EXPECT_EQ(console->row(6), "Enter a zero to exit") << "answers " << answers;
    EXPECT_EQ(console->row(8), "Enter P/Z projection decrements (psi)        :") << "answers " << answers;
  }
}

TEST(TarvoSession, ZeroDecrementEndsWithZeroOnAClearedScreen) {
  ScriptedConsole console{typed(kFormationWell + "500\n100\n" + "kknn" + "0\n")};
  EXPECT_EQ(runSession(console), 0);
  EXPECT_EQ(console.screen(), std::string(25, '\n'));
  // No key may be left over: the zero must be read as the decrement, and no abandonment pressure
  // may be asked after it.
  EXPECT_EQ(console.keys.remaining(), 0u);
}

// "1,000,000" would read as 1 mcf and "0,5" as a zero step that ends the
// program: each is refused with its reason and the same prompt follows.
TEST(TarvoSession, ANumberTypedWithSeparatorsIsRefusedAndTheSamePromptAskedAgain) {
  const std::string kReason = "Type the number without commas or other separators.";
  // The well of kFormationWell with two values typed wrongly first. Each wrong value is followed
  // by the right one alone, so the script only stays in step if the refused prompt is the one
  // asked again.
  const std::string kSeparatedWell = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n3\n" +
                                     "3000\n60\n0\n0,7\n0.7\n" + "2500\n60\n1,000,000\n1000000\n0.7\n" +
                                     "2000\n60\n2500000\n0.7\n";
  const std::pair<std::string, std::string> refused[] = {
      {"0,7", "Enter specific gravity of gas at point No. 1 :"},
      {"1,000,000", "Enter production (mcf) at point No. 2        :"}};
  for (const auto& [typedText, prompt] : refused) {
    // Cuts the script just after the newline that follows the refused text, so the session stops
    // at the repeated prompt. Counting up from the cursor's row, the reason is one row above and
    // the refused answer two rows above, wherever the point stands on the screen.
    const auto screen = sessionUpTo(kSeparatedWell.substr(0, kSeparatedWell.find(typedText) + typedText.size() + 1));
    const int bottom = screen->terminal.row();
    expectRows(*screen, bottom - 2, {prompt + typedText, kReason, prompt});
  }
  // The same table as the well typed without separators.
  const auto table = sessionUpTo(kSeparatedWell + "500\n100\n");
  expectRows(*table, 11,
             {tableRow("3000", "0.860", "3504", "0"), tableRow("2500", "0.850", "2960", "1000000"),
              tableRow("2000", "0.839", "2402", "2500000")});

  ScriptedConsole step{typed(kFormationWell + "0,5\n")};
  // Running out of keys shows that the program was still asking. Had 0,5 been read as 0, the
  // session would have returned 0.
  EXPECT_EQ(runSession(step), gas_testing::kScriptRanOut) << "a step of 0,5 does not end the program";
  expectRows(step, 6, {"Enter a zero to exit", "", "Enter P/Z projection decrements (psi)        :0,5", kReason,
                       "Enter P/Z projection decrements (psi)        :"});
}

TEST(TarvoSession, AMistypedFormationTemperatureIsCorrectedAtTheFirstPointAndNothingElseIsLost) {
  // 1500 F for 200: Tpr 1960 / 390.85408 = 5.0147 at the formation.
  const std::string mistyped = kPastStartScreens + kHeader + "1" + "5000\n1500\n14.65\n3\n" + "3000\n60\n0\n0.7\n";
  // The reduced temperature depends on the gas gravity, so the mistake cannot show until the
  // fourth value of point 1 is in. With 200 F it is 660 / 390.85408 = 1.69, well within the
  // limits.
  const auto asked = sessionUpTo(mistyped);
  EXPECT_EQ(asked->row(5), "Point No. 1: reduced temp. 5.0147 at the formation, Z needs 1.05 to 3.0");
  EXPECT_EQ(asked->row(6), "That is with the formation at 1500 deg. F; type its temperature again.");
  EXPECT_EQ(asked->row(7), "     Enter temperature (deg. F) of formation :");

  // The rest goes on as if 200 had been typed at first: the same table.
  const auto corrected = sessionUpTo(mistyped + "200\n" + "3000\n60\n0\n0.7\n" + "2500\n60\n1000000\n0.7\n" +
                                     "2000\n60\n2500000\n0.7\n" + "500\n100\n");
  // After the new temperature the script types all four values of point 1 again; the header,
  // depth, base and count are kept and are not typed twice.
  const char* header[] = {"ACME GAS", "SMITH 1", "SEC 12 T3N R4W", "CADDO", "OK"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(corrected->row(r), header[r]);
  expectRows(*corrected, 11,
             {tableRow("3000", "0.860", "3504", "0"), tableRow("2500", "0.850", "2960", "1000000"),
              tableRow("2000", "0.839", "2402", "2500000")});
}

// With liquids each point has six answers: pressure, temperature, production and gas gravity, then
// the API gravity of the fluid and the gas/fluid ratio.
const std::string kTubingWellWithLiquids = kPastStartScreens + kHeader + "2y" + "5000\n150\n14.65\n3\n" +
                                           "1000\n70\n100000\n0.65\n50\n20000\n" +
                                           "800\n70\n400000\n0.65\n50\n20000\n" +
                                           "600\n70\n800000\n0.65\n50\n20000\n";

// Each screen is reached by a fresh session that replays the script from its first key, so no
// state passes from one check to the next. The keys kknn leave table and projection and decline
// graph and print out.
TEST(TarvoSession, TubingWellWithLiquidsOverTwoPasses) {
  const std::string firstPass = kTubingWellWithLiquids + "200\n50\n";
  const auto table = sessionUpTo(firstPass);
  const std::vector<std::string> tableRows = {tableRow("1189", "0.832", "1446", "100000"),
                                              tableRow("945", "0.856", "1121", "400000"),
                                              tableRow("700", "0.892", "801", "800000")};
  expectRows(*sessionUpTo(firstPass), 11, tableRows);
  expectRows(*sessionUpTo(firstPass + "k"), 6,
             {projectionRow("601", "1003571"), projectionRow("401", "1222162"), projectionRow("201", "1440753"), "",
              "", abandonmentLine("65", "1589984")});

  // The second pass goes on from the settled pressures, which moves the
  // line by a few mcf; the points are not asked again.
  const std::string secondPass = firstPass + "kknn" + "200\n50\n";
  // The table is expected unchanged, because the shift between passes is smaller than its
  // rounding. Only the projected productions show it, by 1 or 2 mcf.
  expectRows(*sessionUpTo(secondPass), 11, tableRows);
  expectRows(*sessionUpTo(secondPass + "k"), 6,
             {projectionRow("601", "1003572"), projectionRow("401", "1222164"), projectionRow("201", "1440755"), "",
              "", abandonmentLine("65", "1589986")});
}

TEST(TarvoSession, SecondPassWithANewDecrementAndAbandonmentShowsANewProjection) {
  const auto console = sessionUpTo(kFormationWell + "500\n100\n" + "kknn" + "700\n200\n" + "k");
  // The fitted line is the one of the first pass, at about 2298 mcf per psi of P/Z; only the steps
  // differ. From 2402 by 700 come 1702, 1002 and 302, and abandonment is 200 + 14.65, shown as
  // 215.
  expectRows(*console, 6,
             {projectionRow("1702", "4046266"), projectionRow("1002", "5654879"), projectionRow("302", "7263493"), "",
              "", abandonmentLine("215", "7464349")});
}

TEST(TarvoSession, ThirtySixPointsScrollTheTableUpToItsLastRow) {
  std::string keys = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n36\n";
  // Pressures fall by 20 from 3000 and productions rise by 100000, so every row can be told apart.
  // The last point, k = 35, has 2300 psig and 3500000 mcf.
  for (int k = 0; k < 36; ++k) keys += std::to_string(3000 - 20 * k) + "\n60\n" + std::to_string(100000 * k) + "\n0.7\n";
  const auto console = sessionUpTo(keys + "500\n100\n");
  // 47 rows of table: the last point sits three rows above the bottom.
  EXPECT_EQ(console->row(24), "Enter any key to continue");
  EXPECT_EQ(console->row(23), "");
  EXPECT_EQ(console->row(22), "");
  // The points take rows 11 to 46, two blank rows follow, and the closing prompt would be row 49.
  // On a screen of 25 rows everything moves up by 25, which puts the last point on row 21 and the
  // one before it on row 20.
  EXPECT_EQ(console->row(21).substr(0, 18), "              2300") << console->screen();
  EXPECT_EQ(console->row(21).substr(console->row(21).size() - 7), "3500000") << console->screen();
  EXPECT_EQ(console->row(20).substr(0, 18), "              2320") << console->screen();
}

TEST(TarvoSession, AColumnThatDoesNotSettleIsNotedUnderTheTable) {
  // Tubing 3100 psig, gravity 0.7, 9000 ft, column at (60 + 110) / 2 = 85 F:
  // Z jumps across Ppr 2.8 and the column swings without settling.
  const auto console = sessionUpTo(kPastStartScreens + kHeader + "2n" + "9000\n110\n14.65\n2\n" +
                                   "3100\n60\n0\n0.7\n" + "1000\n60\n1000000\n0.7\n" + "500\n100\n");
  EXPECT_EQ(console->row(13), "Point No. 1 did not settle in 100 rounds; its BHP is the last estimate.") << console->screen();
  // The two points take rows 11 and 12 and the note row 13, so the prompt moves from row 15 to row
  // 16. The session goes on with the last estimate instead of stopping.
  EXPECT_EQ(console->row(16), "Enter any key to continue");
}

TEST(TarvoSession, TubingWellWithoutLiquids) {
  // The same three points as in kTubingWellWithLiquids without the two liquid values. The column
  // holds gas alone and weighs less, so the first bottom hole pressure is 1132 here against 1189
  // there.
  const std::string pass = kPastStartScreens + kHeader + "2n" + "5000\n150\n14.65\n3\n" + "1000\n70\n100000\n0.65\n" +
                           "800\n70\n400000\n0.65\n" + "600\n70\n800000\n0.65\n" + "300\n50\n";
  expectRows(*sessionUpTo(pass), 11,
             {tableRow("1132", "0.882", "1299", "100000"), tableRow("903", "0.898", "1022", "400000"),
              tableRow("674", "0.924", "746", "800000")});
  expectRows(*sessionUpTo(pass + "k"), 6,
             {projectionRow("446", "1167729"), projectionRow("146", "1549796"), "", "",
              abandonmentLine("65", "1653247")});
}

// Sessions with figures at the edge of double precision, each ending on a
// zero decrement: whatever they show, it is never nan or inf.
TEST(TarvoSession, ExtremeFiguresNeverShowNanOrInfinity) {
  const std::string formation = kPastStartScreens + kHeader + "1" + "5000\n200\n14.65\n2\n";
  const std::string tubing = kPastStartScreens + kHeader + "2n" + "5000\n150\n14.65\n2\n";
  const std::string goodPoints = "2000\n60\n0\n0.7\n" "1500\n60\n1000000\n0.7\n";
  // Some scripts hold spare answers, since a figure may be refused and asked again: a depth of 1e9
  // is followed by 5000, and the point with gravity 1e300 by the same point with 0.65. If a limit
  // on input changes, these spare answers must change with it.
  const std::string sessions[] = {
      // productions whose squares overflow
      formation + "3000\n60\n1e300\n0.7\n" "2000\n60\n2e300\n0.7\n" "500\n100\nkknn0\n",
      // pressures near the top of the range
      formation + "1e300\n60\n0\n0.7\n" "1e299\n60\n1000000\n0.7\n" "500\n100\nkknn0\n",
      // a decrement and an abandonment pressure beyond every P/Z
      formation + goodPoints + "1e308\n100\nkknn" "500\n1e300\nkknn0\n",
      // a column too deep to weigh, then a gravity whose column overflows
      kPastStartScreens + kHeader + "2n" + "1e9\n5000\n150\n14.65\n2\n" + "1000\n70\n0\n1e300\n" +
          "1000\n70\n0\n0.65\n" "900\n70\n1000000\n0.65\n" + "100\n50\nkknn0\n",
      // vanishing gravity and temperatures near 0 F
      kPastStartScreens + kHeader + "2n" + "5000\n1e-300\n14.65\n2\n" + "1000\n-1e-300\n0\n1e-300\n" +
          "900\n0\n1000000\n1e-300\n" + "100\n50\nkknn0\n",
      // equal productions, then a flat P/Z
      formation + "2000\n60\n7\n0.7\n" "1500\n60\n7\n0.7\n" "500\n100\nkknn0\n",
      formation + "2000\n60\n0\n0.7\n" "2000\n60\n1000000\n0.7\n" "500\n100\nkknn0\n",
      tubing + "0\n70\n0\n0.65\n" "0\n70\n1000000\n0.65\n" "500\n0\nkknn0\n",
  };
  for (const std::string& keys : sessions) {
    ScriptedConsole console{typed(keys)};
    // A return of 0 shows that the closing zero was taken as a decrement, so the keys stayed in
    // step with the prompts all the way.
    EXPECT_EQ(runSession(console), 0) << "the script did not reach its end:\n" << console.screen();
    for (const char* bad : {"nan", "inf", "NAN", "INF"}) {
      // Searches all bytes sent, not only the last screen, because tables and projections have
      // been cleared by the end. It also searches the program's fixed texts, so a prompt with a
      // word such as "information" would fail here.
      EXPECT_EQ(console.device.bytes.find(bad), std::string::npos) << bad << " on the screen:\n" << console.screen();
    }
  }
}

}  // namespace
