// BELKO in a real terminal at 80 x 25, and with scripted standard input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::blanks;
using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

// Starts a shell command: the tests put BELKO_PRINTER=... before it and options or the path of a
// saved session after it.
const std::string kBelko = BELKO_PROGRAM;

// Through the title and notice screens with the two keys (tmux key names)
// to the operator prompt.
void passStartScreens(TmuxSession& belko, const std::string& titleKey, const std::string& noticeKey) {
  // Both start screens end in the same words, on row 12 for the title and row 18 for the notice,
  // so the row tells which one is up before a key is sent. Rows count from 0. A failed ASSERT_TRUE
  // leaves only this helper; the calling test goes on with its next line.
  ASSERT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.press(titleKey);
  ASSERT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.press(noticeKey);
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
}

// Waits for the screen of each step before typing the next answer, so a prompt that moves fails at
// its own line. The nine economic values alone go in without a wait between them, and the count
// prompt after them shows that all were taken.
TEST(BelkoTerminal, FromTheTitleScreenToTheMainMenuAndOutByZero) {
  TmuxSession belko(kBelko);
  ASSERT_TRUE(rowReads(belko, 2, blanks(33) + "BELKO"));
  EXPECT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.press("Left");  // an arrow key is one key: nothing of it reaches the next prompt
  ASSERT_TRUE(rowReads(belko, 5, blanks(33) + "**NOTICE**"));
  EXPECT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.press("F5");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
  typeLine(belko, "Acme Oil");
  ASSERT_TRUE(rowReads(belko, 6, "Enter well name"));
  typeLine(belko, "Smith #1");
  ASSERT_TRUE(rowReads(belko, 8, "Enter month of 1st entry (MMM):"));
  typeLine(belko, "JAN");
  ASSERT_TRUE(rowReads(belko, 10, "Enter two number year designation of 1st entry (yy):"));
  for (const char* value : {"90", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1", "0.1"}) typeLine(belko, value);
  ASSERT_TRUE(rowReads(belko, 4, "Enter number of entry points"));
  typeLine(belko, "3");
  ASSERT_TRUE(rowReads(belko, 0, "Enter data point  1 ?"));
  typeLine(belko, "1000");
  typeLine(belko, "800");
  typeLine(belko, "640");
  ASSERT_TRUE(rowReads(belko, 4, blanks(29) + "Selection Menu"));
  EXPECT_TRUE(rowReads(belko, 9, blanks(26) + "0-Exit program"));
  EXPECT_TRUE(rowReads(belko, 12, blanks(26) + "3-Economic limit projection"));
  EXPECT_TRUE(rowReads(belko, 16, "Select"));
  // No number, so the menu stays and asks again below its own Select line; the 0 that follows is
  // read as a fresh choice.
  typeLine(belko, "x");
  EXPECT_TRUE(rowReads(belko, 17, "Redo from start"));
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 0);
  // Read after the exit, when nothing more can be drawn: the program must leave every row of the
  // terminal empty.
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

// Announces 6 points but types a zero as the third: the notice must come at that figure, not after
// all six. The entry then begins again at the month, without asking for operator and well. The
// month in small letters is taken as well.
TEST(BelkoTerminal, AZeroFigureBringsTheNoticeAndTheEntryStartsAgainOnACleanScreen) {
  TmuxSession belko(kBelko);
  passStartScreens(belko, "a", "a");
  for (const char* value : {"Acme Oil", "Smith #1", "mar", "89", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1", "0.1", "6"})
    typeLine(belko, value);
  ASSERT_TRUE(rowReads(belko, 0, "Enter data point  1 ?"));
  typeLine(belko, "1000");
  typeLine(belko, "900");
  typeLine(belko, "0");
  ASSERT_TRUE(rowReads(belko, 4, "          A zero entry is not permitted, entering a zero creates"));
  EXPECT_TRUE(rowReads(belko, 5, "          improbable answers.  Discard the zero entry and adjust"));
  EXPECT_TRUE(rowReads(belko, 6, "          the number of entry points to a realistic value then"));
  EXPECT_TRUE(rowReads(belko, 7, "          start over."));
  EXPECT_TRUE(rowReads(belko, 9, "          Enter any key to continue"));
  belko.press("Down");
  ASSERT_TRUE(rowReads(belko, 0, "Enter month of 1st entry (MMM):"));
  // Rows 1 to 24 are the rest of the 25-row terminal; a line left from the notice or from the
  // first entry would show here.
  for (int r = 1; r < 25; ++r) EXPECT_TRUE(rowReads(belko, r, ""));
}

// A 0 in place of the operator's name is the way out before any figure is entered: status 0 and an
// empty screen, as from the main menu.
TEST(BelkoTerminal, OperatorZeroEndsAtOnce) {
  TmuxSession belko(kBelko);
  passStartScreens(belko, "a", "a");
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 0);
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

TEST(BelkoTerminal, BadCountsAndANegativeFigureAreAskedAgainAndEnterAloneEndsTheRun) {
  TmuxSession belko(kBelko);
  // Arrow keys reach a program as several bytes. Each must count as one key on both screens, or
  // the rest would land in the operator's name.
  passStartScreens(belko, "Up", "Down");
  for (const char* answer : {"Acme Oil", "Smith #1", "mar", "89", "18.5", "0.06", "0.05", "1200", "0.03", "0.875", "1",
                             "0.1"})
    typeLine(belko, answer);
  ASSERT_TRUE(rowReads(belko, 4, "Enter number of entry points"));
  const std::string countReason = "The number of entry points must be a whole number from 2 to 9999999";
  // 1 is below the range and 3.5 is inside it but not whole; both get the same reason. Each
  // refusal takes two rows: the prompt on 4 with its reason on 5, the prompt on 6 with its reason
  // on 7, and the next prompt on 8.
  typeLine(belko, "1");
  EXPECT_TRUE(rowReads(belko, 5, countReason));
  typeLine(belko, "3.5");
  EXPECT_TRUE(rowReads(belko, 7, countReason));
  EXPECT_TRUE(rowReads(belko, 8, "Enter number of entry points"));
  typeLine(belko, "2");
  ASSERT_TRUE(rowReads(belko, 0, "Enter data point  1 ?"));
  // Unlike the count, a refused figure is asked again with a bare question mark: the prompt on row
  // 0, the reason on row 1, "?" on row 2. The good figure goes on row 2, which puts the second
  // point on row 3.
  typeLine(belko, "-100");
  EXPECT_TRUE(rowReads(belko, 1, "A production figure cannot be negative"));
  EXPECT_TRUE(rowReads(belko, 0, "Enter data point  1 ? -100"));
  EXPECT_TRUE(rowReads(belko, 2, "?"));
  typeLine(belko, "100");
  ASSERT_TRUE(rowReads(belko, 3, "Enter data point  2 ?"));
  typeLine(belko, "50");
  ASSERT_TRUE(rowReads(belko, 16, "Select"));
  belko.press("Enter");
  EXPECT_EQ(belko.waitForExit(), 0);
  for (const std::string& row : belko.screen()) EXPECT_EQ(row, "") << belko.screenText();
}

// The well of the projection tests: August 89, three points, so the first
// projected month is November 89; the values from the price on.
const std::vector<std::string> kWell = {"ACME", "W1", "AUG", "89", "18.5", "0.06", "0.05", "1200", "0.03", "0.875",
                                        "1", "0.1", "3", "1000", "800", "640"};

// Past the start screens, the answers, and on to the main menu.
void typeWell(TmuxSession& belko, const std::vector<std::string>& answers) {
  passStartScreens(belko, "a", "a");
  // The answers are sent ahead without waiting for their prompts. The wait for Select is what
  // makes sure that all were read, so the answers must lead exactly to the main menu, with as many
  // figures as the count announces.
  for (const std::string& answer : answers) typeLine(belko, answer);
  ASSERT_TRUE(rowReads(belko, 16, "Select"));
}

// The answers of kWell with other economics from the price on (8 values).
std::vector<std::string> wellWith(const std::vector<std::string>& economics) {
  std::vector<std::string> answers = kWell;
  // Index 4 is the price, after operator, well, month and year. Eight values fill 4 to 11; a ninth
  // would overwrite the count of points at 12 and put the figures after it out of step.
  for (size_t i = 0; i < economics.size(); ++i) answers[4 + i] = economics[i];
  return answers;
}

const std::string kParameterTitle = blanks(26) + "Select entry to change or n";

// The barrels follow the printed equation: month 4 gives 1014.155 * 4^-.3971505 = 584.78, shown as
// 584, month 5 gives 535.19 and month 6 gives 497.81. November and December make the Annual row,
// January alone the Accrued row.
TEST(BelkoTerminal, AHyperbolicProjectionItsSummaryTheParameterMenuAndAChangedPriceInTheNextReport) {
  const std::string folder = e2e::temporaryFolder();
  const std::string report = folder + "/report";
  TmuxSession belko("BELKO_PRINTER=" + e2e::quoted(report) + " " + kBelko);
  typeWell(belko, kWell);
  typeLine(belko, "1");
  ASSERT_TRUE(rowReads(belko, 8, "Number of projections"));
  EXPECT_TRUE(rowReads(belko, 0, blanks(27) + "Hyperbolic projection"));
  typeLine(belko, "3");
  ASSERT_TRUE(rowReads(belko, 22, "Is a print out desired (Y/N)"));
  EXPECT_TRUE(rowReads(belko, 1, blanks(14) + "Month-Yr      Bbls.         Dollars       Discounted"));
  EXPECT_TRUE(rowReads(belko, 3, blanks(14) + "Nov 89         584           7835          7770"));
  EXPECT_TRUE(rowReads(belko, 6, blanks(14) + "Annual         1119          14942         14760"));
  EXPECT_TRUE(rowReads(belko, 10, blanks(14) + "Accrued        497           6562          6400"));
  EXPECT_TRUE(rowReads(belko, 13, blanks(14) + "Hyperbolic decline equation:"));
  EXPECT_TRUE(rowReads(belko, 14, blanks(14) + "Y= 1014.155 *X^-.3971505"));
  // The total adds the months before their fractions are cut: 584.78 + 535.19 + 497.81 = 1617.78,
  // shown as 1617, although the rows above show 1119 and 497, which make 1616.
  EXPECT_TRUE(rowReads(belko, 16, "      Total projected cumulative production =" + blanks(12) + "1617"));
  EXPECT_TRUE(rowReads(belko, 18, "      Accrued Dollars to revenue interest   =" + blanks(12) + "21504"));
  EXPECT_TRUE(rowReads(belko, 20, "      Cum. to revenue interest discounted @ 10 %=" + blanks(8) + "21161"));
  typeLine(belko, "n");

  ASSERT_TRUE(rowReads(belko, 4, kParameterTitle));
  EXPECT_TRUE(rowReads(belko, 7, blanks(23) + "1-Price per barrel         18.50"));
  EXPECT_TRUE(rowReads(belko, 14, blanks(23) + "8-Annual Interest rate      0.1000"));
  EXPECT_TRUE(rowReads(belko, 18, "     Select"));
  // Blanks around the choice must not matter.
  typeLine(belko, " 1 ");
  ASSERT_TRUE(rowReads(belko, 20, "     Enter price per barrel"));
  typeLine(belko, "37");
  ASSERT_TRUE(rowReads(belko, 7, blanks(23) + "1-Price per barrel         37.00"));
  typeLine(belko, "n");
  ASSERT_TRUE(rowReads(belko, 16, "Select"));
  typeLine(belko, "1");
  typeLine(belko, "3");
  // At 18.50 the month's share after tax is about 9038, less an expense of 1203, which gives 7835.
  // Twice the price adds another 9038 while the expense counts once: 16873. The barrels stay at
  // 584, since the fit does not depend on the price.
  ASSERT_TRUE(rowReads(belko, 3, blanks(14) + "Nov 89         584           16873         16733"));
  typeLine(belko, "y");
  ASSERT_TRUE(rowReads(belko, 4, kParameterTitle));
  typeLine(belko, "n");
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 0);
  // The file is read after the exit, when the report is complete. Only the second projection was
  // answered with y, so the price in it is the changed one.
  const std::string printed = e2e::readFile(report);
  EXPECT_EQ(printed.substr(0, 5), "\x1bN\x06\r\n");
  EXPECT_NE(printed.find("Price per bbl.           37.00\r\n"), std::string::npos) << printed;
  // On paper the row keeps a blank before its CR LF, which the check of the screen row does not
  // show.
  EXPECT_NE(printed.find("Nov 89         584           16873         16733 \r\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
  std::system(("rm -rf " + folder).c_str());
}

// Both fits are cut off at their first month, which still shows its barrels but 0 dollars: 1250 *
// 0.8^4 = 512 for the exponential, 584 for the hyperbolic. The two layouts differ by a row, 7
// against 6 for that month.
TEST(BelkoTerminal, TheEconomicLimitMenuAndBothPassesWithEconomicLimitInColumn31) {
  TmuxSession belko(kBelko);
  // $90,000 a month: the first projected month is already below the limit.
  typeWell(belko, wellWith({"18.5", "0", "0.05", "90000", "0", "0.875", "1", "0.1"}));
  typeLine(belko, "3");
  ASSERT_TRUE(rowReads(belko, 3, blanks(24) + "Economic Limit  Selection Menu"));
  EXPECT_TRUE(rowReads(belko, 8, blanks(29) + "0-Return to main menu"));
  EXPECT_TRUE(rowReads(belko, 9, blanks(29) + "1-Hyperbolic projection"));
  EXPECT_TRUE(rowReads(belko, 10, blanks(29) + "2-Exponential projection"));
  EXPECT_TRUE(rowReads(belko, 15, "Select"));
  typeLine(belko, "2");
  ASSERT_TRUE(rowReads(belko, 20, "Is a print out desired (Y/N)"));
  EXPECT_TRUE(rowReads(belko, 1, blanks(30) + "Economic Limit"));
  EXPECT_TRUE(rowReads(belko, 2, blanks(26) + "Exponential projection"));
  EXPECT_TRUE(rowReads(belko, 5, blanks(14) + "Month-Yr      Bbls.         Dollars       Discounted"));
  EXPECT_TRUE(rowReads(belko, 7, blanks(14) + "Nov 89         512           0             0"));
  typeLine(belko, "n");
  ASSERT_TRUE(rowReads(belko, 4, kParameterTitle));
  typeLine(belko, "n");
  typeLine(belko, "3");
  ASSERT_TRUE(rowReads(belko, 15, "Select"));
  typeLine(belko, "7");  // any number but 0 and 2 is hyperbolic
  ASSERT_TRUE(rowReads(belko, 17, "Is a print out desired (Y/N)"));
  EXPECT_TRUE(rowReads(belko, 1, blanks(30) + "Economic Limit"));
  EXPECT_TRUE(rowReads(belko, 2, blanks(27) + "Hyperbolic projection"));
  EXPECT_TRUE(rowReads(belko, 6, blanks(14) + "Nov 89         584           0             0"));
  EXPECT_TRUE(rowReads(belko, 8, blanks(14) + "Accrued        584           0             0"));
  typeLine(belko, "n");
  ASSERT_TRUE(rowReads(belko, 4, kParameterTitle));
  typeLine(belko, "0");  // a lone 0 ends the run with the menu on the screen
  EXPECT_EQ(belko.waitForExit(), 0);
  // Unlike the 0 of the main menu, this exit does not clear the screen.
  EXPECT_TRUE(rowReads(belko, 4, kParameterTitle));
}

// A level 100 barrels at $20, without tax or price changes and less $100 expense, earns 1900 every
// month. 1200 months from November 1989 end in October 2089, shown as Oct 89; the ten months of
// that last year accrue 1000 barrels and 19000 dollars. 1900 / (1 + 0.1 / 12)^1200 is about 0.09,
// hence the discounted 0.
TEST(BelkoTerminal, AWellThatNeverReachesTheLimitStopsAfter100YearsAndTheQuestionFollows) {
  TmuxSession belko(kBelko);
  std::vector<std::string> flat = wellWith({"20", "0", "0", "100", "0", "1", "1", "0.1"});
  // Indexes 13 to 15 are the three production figures, after the count at 12.
  flat[13] = flat[14] = flat[15] = "100";
  typeWell(belko, flat);
  typeLine(belko, "3");
  typeLine(belko, "2");
  ASSERT_TRUE(rowReads(belko, 24, "Is a print out desired (Y/N)"));
  EXPECT_TRUE(rowReads(belko, 9, blanks(14) + "Oct 89         100           1900          0"));
  EXPECT_TRUE(rowReads(belko, 11, blanks(14) + "Accrued        1000          19000         0"));
  EXPECT_TRUE(rowReads(belko, 13, "The economic limit was not reached within 100 years (1200 months)."));
}

// 100,000 months go to the screen without pause: the question after them
// comes at the terminal's own speed.
TEST(BelkoTerminal, AHundredThousandMonthsStreamToTheScreen) {
  TmuxSession belko(kBelko);
  typeWell(belko, wellWith({"18.5", "0", "0.05", "1200", "0", "0.875", "1", "0.1"}));
  typeLine(belko, "2");
  ASSERT_TRUE(rowReads(belko, 12, "Number of projections"));
  typeLine(belko, "100000");
  // Looks for the question anywhere on the screen, with a limit of 30 seconds of its own, as all
  // the months have to be drawn first.
  EXPECT_TRUE(belko.waitForText("Is a print out desired (Y/N)", std::chrono::seconds(30))) << belko.screenText();
}

// "ab" is one key for each start screen and has no line end, since those screens take single keys;
// every later answer needs its own newline. The text stops at the main menu, so a test adds its
// choice.
const char* kToTheMainMenu = "ab" "Acme Oil\nSmith #1\n" "JAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n" "3\n1000\n800\n640\n";

TEST(BelkoScript, ASessionThatEndsAtMenuChoiceZeroExitsWith0) {
  const e2e::ScriptRun run = e2e::runWithInput(kBelko, std::string(kToTheMainMenu) + "0\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Selection Menu"), std::string::npos);
  EXPECT_EQ(run.errors, "");
}

// A month shut in from a saved session: its prompt shows the words, the
// keyboard goes on at the next month, and the projection starts after the
// last month (May shut in): June 90 at month 6 of 1250 * 0.8^X, 327 barrels.
TEST(BelkoTerminal, AMonthShutInReplaysAtItsPromptAndTheMonthsAfterKeepTheirPlaces) {
  const e2e::ScratchFolder folder;
  const std::string file = folder.path + "/w.belko";
  // Five points are announced and three given, so the input runs out at the fourth. The run fails
  // with status 1, yet the session file must hold the answers up to there.
  const e2e::ScriptRun saved = e2e::runWithInput(
      kBelko + " --save " + e2e::quoted(file),
      "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n5\n1000\n800\nshut in\n");
  ASSERT_EQ(saved.status, 1) << "the input ended: " << saved.errors;
  TmuxSession belko(kBelko + " " + e2e::quoted(file));
  // No key is pressed here: the replay goes through the start screens by itself and stops at the
  // first point without an answer.
  ASSERT_TRUE(rowReads(belko, 3, "Enter data point  4 ?"));
  EXPECT_TRUE(rowReads(belko, 0, "Enter data point  1 ? 1000"));
  EXPECT_TRUE(rowReads(belko, 1, "Enter data point  2 ? 800"));
  EXPECT_TRUE(rowReads(belko, 2, "Enter data point  3 ? shut in"));
  // 512 is 1250 * 0.8^4, on the curve only if April keeps month 4. Were the shut-in March dropped
  // from the numbering, it would count as month 3 and the fit would change.
  typeLine(belko, "512");
  typeLine(belko, "shut in");
  ASSERT_TRUE(rowReads(belko, 4, blanks(29) + "Selection Menu"));
  typeLine(belko, "2");
  ASSERT_TRUE(rowReads(belko, 12, "Number of projections"));
  typeLine(belko, "1");
  // The blank after 327 ends the number, so a longer one starting with the same digits does not
  // pass.
  EXPECT_TRUE(belko.waitForText(blanks(14) + "Jun 90         327 ")) << belko.screenText();
  belko.press("C-c");
  // 130 is 128 plus 2, the number of SIGINT, the usual status for a run ended by Ctrl-C.
  EXPECT_EQ(belko.waitForExit(), 130);
}

// The input stops after the year, with the price still to be asked. Status 1 and the one line on
// the error stream set this apart from an end that was chosen, which gives 0 and no message.
TEST(BelkoScript, InputThatRunsOutMidDialogueExitsWith1AndAMessage) {
  const e2e::ScriptRun run = e2e::runWithInput(kBelko, "ab" "Acme Oil\nSmith #1\nJAN\n90\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "belko: the input ended before the dialogue did\n");
}

}  // namespace

// The well of the README to the main menu: three months of production.
void typeReadmeWell(TmuxSession& belko) {
  // Does not wait for the main menu as typeWell does: with --chart a chart stands between the last
  // figure and the menu, so the caller waits for the screen it expects.
  passStartScreens(belko, "a", "b");
  for (const char* value : {"Acme Oil", "Smith #1", "JAN", "90", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1",
                            "0.1", "3", "1000", "800", "640"})
    typeLine(belko, value);
}

// Runs two sessions side by side on the same answers, one with --chart. The plain one is the
// model: after each chart is dismissed, the whole screens must be equal row for row.
TEST(BelkoTerminal, WithChartTheDeclineChartFollowsTheFitsAndTheTotalsAndAKeyBringsTheTextBack) {
  const e2e::ScratchFolder folder;
  const std::string saved = folder.path + "/charted.belko";
  TmuxSession plain(kBelko);
  TmuxSession charted(kBelko + " --chart --save " + e2e::quoted(saved));
  typeReadmeWell(plain);
  typeReadmeWell(charted);
  ASSERT_TRUE(rowReads(plain, 16, "Select"));

  // After the fits, before the main menu.
  ASSERT_TRUE(rowReads(charted, 1, "Decline curves")) << charted.screenText();
  EXPECT_TRUE(rowReads(charted, 0, "Acme Oil, Smith #1"));
  EXPECT_TRUE(rowReads(charted, 3, "Bbls. a month"));
  EXPECT_NE(charted.screenText().find("Jan 90"), std::string::npos) << charted.screenText();
  EXPECT_NE(charted.screenText().find("1,000"), std::string::npos) << charted.screenText();
  charted.press("x");
  ASSERT_TRUE(rowReads(charted, 16, "Select"));
  // Both sessions are waiting at Select by now, so neither screen is still being drawn when they
  // are compared.
  EXPECT_EQ(charted.screen(), plain.screen());

  // After the projection's totals, before the print question.
  for (TmuxSession* belko : {&plain, &charted}) {
    typeLine(*belko, "1");
    ASSERT_TRUE(belko->waitForText("Number of projections"));
    typeLine(*belko, "12");
  }
  ASSERT_TRUE(plain.waitForText("Is a print out desired (Y/N)"));
  ASSERT_TRUE(rowReads(charted, 1, "Hyperbolic projection")) << charted.screenText();
  // The search minds capitals, so the title on row 1 does not satisfy it: the small-letter words
  // must stand in the chart as well.
  EXPECT_NE(charted.screenText().find("hyperbolic projection"), std::string::npos) << charted.screenText();
  // Enter must be used up by the chart. If it reached the print question as an answer, the charted
  // screen would move on from the plain one, where nothing was typed.
  charted.press("Enter");
  ASSERT_TRUE(charted.waitForText("Is a print out desired (Y/N)"));
  EXPECT_EQ(charted.screen(), plain.screen());
  for (TmuxSession* belko : {&plain, &charted}) {
    typeLine(*belko, "n");
    ASSERT_TRUE(belko->waitForText("Select entry to change"));
    typeLine(*belko, "0");
    EXPECT_EQ(belko->waitForExit(), 0);
  }
  // The chart's key is no answer of the dialogue: the session saved with the
  // chart replays without it to the answer it ended on, which is typed.
  const e2e::ScriptRun replay = e2e::runWithInput(kBelko + " " + e2e::quoted(saved), "0\n");
  EXPECT_EQ(replay.status, 0) << replay.errors;
}
