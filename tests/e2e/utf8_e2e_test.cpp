// Names typed in UTF-8, end to end in a real terminal: edited a whole
// character at a time, laid out by the columns they take, and printed
// exactly as typed.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::blanks;
using e2e::rowReads;
using e2e::TmuxSession;
using e2e::typeLine;

const std::string kTarvo = TARVO_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;

// Repeats whole strings, so a multi-byte character is never split: repeated("é", 61) is 61
// characters in 122 bytes. Zero or fewer times gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int k = 0; k < times; ++k) all += text;
  return all;
}

// The text, Backspace, then Enter: the last character typed goes whole.
void typeLineWithSlip(TmuxSession& session, const std::string& text, const std::string& slip) {
  // The slip must be exactly one character, as one Backspace follows it. Were only its last byte
  // erased, the rest would stay in the name and the later comparisons would fail.
  session.type(text + slip);
  session.press("BSpace");
  session.press("Enter");
}

TEST(Utf8Names, TarvoEditsCutsLaysOutChartsAndPrintsThemAsTyped) {
  const e2e::ScratchFolder scratch;
  const std::string& folder = scratch.path;
  const std::string report = folder + "/report.txt";
  TmuxSession tarvo("env LC_ALL=C.UTF-8 TARVO_PRINTER=" + e2e::quoted(report) + " " + kTarvo);
  ASSERT_TRUE(tarvo.waitForText("Enter any key to continue")) << tarvo.screenText();
  tarvo.type(" ");
  // The start screens are asserted rather than expected, since keys sent to the wrong screen would
  // make every later check meaningless.
  ASSERT_TRUE(rowReads(tarvo, 0, blanks(32) + "TARVO ver. 2.0"));
  tarvo.type(" ");
  ASSERT_TRUE(rowReads(tarvo, 4, "     Enter operators name  :"));
  typeLine(tarvo, "Pérez Hermanos");
  tarvo.type("Nº 3é");
  tarvo.press("BSpace");
  ASSERT_TRUE(rowReads(tarvo, 5, "     Enter well/lease name :Nº 3"));
  // The prompt takes 5 + 23 columns and "Nº 3" four more, so the cursor stands at 32, counted from
  // 0. Counting the two bytes of "º" would give 33.
  EXPECT_EQ(tarvo.cursorColumn(), 32);
  tarvo.press("Enter");
  typeLineWithSlip(tarvo, "日本語", "日");
  const std::string longCounty = repeated("é", 70);  // kept: its first 61 characters
  typeLine(tarvo, longCounty);
  // The state is left empty on purpose: it must still keep its row on the screen and its line on
  // the paper.
  typeLine(tarvo, "");
  ASSERT_TRUE(rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"));
  tarvo.type("1");
  // Depth, temperature, pressure base and the count of 3 come first. Then each point takes
  // pressure, well head temperature, production and gravity, and the last two are the decrement
  // and the abandonment pressure.
  for (const char* line : {"5000", "200", "14.65", "3", "3000", "70", "0", "0.7", "2500", "70", "1000000", "0.7", "2000",
                           "70", "2000000", "0.7", "500", "100"})
    typeLine(tarvo, line);

  ASSERT_TRUE(rowReads(tarvo, 16, "Enter any key to continue"));
  EXPECT_TRUE(rowReads(tarvo, 0, "Pérez Hermanos"));
  EXPECT_TRUE(rowReads(tarvo, 1, "Nº 3"));
  EXPECT_TRUE(rowReads(tarvo, 2, "日本語"));
  EXPECT_TRUE(rowReads(tarvo, 3, repeated("é", 61)));
  EXPECT_TRUE(rowReads(tarvo, 4, ""));
  tarvo.type("k");
  // 115 is the abandonment pressure of 100 plus the base of 14.65, rounded.
  ASSERT_TRUE(tarvo.waitForText("Cumulative mcf at  115 psia")) << tarvo.screenText();
  tarvo.type("k");
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(25) + "Do you want a graph (y/n) ?"));
  tarvo.type("y");
  ASSERT_TRUE(tarvo.waitForText("Cumulative mcf produced")) << tarvo.screenText();
  EXPECT_TRUE(rowReads(tarvo, 0, "Pérez Hermanos"));
  EXPECT_TRUE(rowReads(tarvo, 1, "Nº 3"));
  tarvo.type("k");
  ASSERT_TRUE(rowReads(tarvo, 10, blanks(23) + "Do you want a print out (y/n) ?"));
  tarvo.type("y");
  ASSERT_TRUE(rowReads(tarvo, 8, "Enter P/Z projection decrements (psi)        :"));
  // A decrement of 0 ends the program. Its exit is waited for before the report is read, so the
  // file is complete by then.
  typeLine(tarvo, "0");
  EXPECT_EQ(tarvo.waitForExit(), 0);

  const std::string printed = e2e::readFile(report);
  // Each name follows ten blanks, and the empty state leaves those blanks alone on its line. The
  // comparison is by bytes from the very start of the file.
  const std::string header = "\n\n\n\n\n          Pérez Hermanos\n          Nº 3\n          日本語\n          " +
                             repeated("é", 61) + "\n          \n";
  EXPECT_EQ(printed.substr(0, header.size()), header);
}

TEST(Utf8Names, BelkoEditsThemWholeAndPrintsThemAsTypedWhereTheirColumnsFit) {
  const e2e::ScratchFolder scratch;
  const std::string& folder = scratch.path;
  const std::string report = folder + "/report";
  TmuxSession belko("env LC_ALL=C.UTF-8 BELKO_PRINTER=" + e2e::quoted(report) + " " + kBelko);
  // Both start screens show the same text, so the row, 12 and then 18, tells one from the other.
  ASSERT_TRUE(rowReads(belko, 12, "    Enter Any key"));
  belko.type("a");
  ASSERT_TRUE(rowReads(belko, 18, "    Enter Any key"));
  belko.type("a");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator"));
  belko.type("Pérez Hermanoñ");
  belko.press("BSpace");
  belko.type("s");
  ASSERT_TRUE(rowReads(belko, 4, "Enter Operator  Pérez Hermanos"));
  // The prompt with its two blanks takes 16 columns and the name 14, which gives 30. The name has
  // 15 bytes, so counting bytes would give 31.
  EXPECT_EQ(belko.cursorColumn(), 30);
  belko.press("Enter");
  // 68 columns: in zone 2 of the paper (from column 15) they do not fit, so
  // they start a line of their own.
  const std::string wideWell = repeated("日", 34);
  typeLineWithSlip(belko, wideWell, "本");
  // The last two answers go to the main menu and the projection it starts.
  for (const char* answer : {"AUG", "89", "18.5", "0", "0.05", "1200", "0", "0.875", "1", "0.1", "3", "1000", "800",
                             "640", "1", "3"})
    typeLine(belko, answer);
  ASSERT_TRUE(rowReads(belko, 22, "Is a print out desired (Y/N)"));
  typeLine(belko, "y");
  ASSERT_TRUE(rowReads(belko, 4, blanks(26) + "Select entry to change or n"));
  typeLine(belko, "0");
  EXPECT_EQ(belko.waitForExit(), 0);

  const std::string printed = e2e::readFile(report);
  // The blanks up to column 15 are already printed when the well name moves to its own line, so
  // they stay behind as a line of blanks.
  const std::string names = "\r\n" + blanks(14) + "Pérez Hermanos\r\n" + blanks(14) + "\r\n" + wideWell + "\r\n\r\n";
  EXPECT_NE(printed.find(names), std::string::npos) << printed.substr(0, 400);
}

}  // namespace
