/*
 * Checks how the text of a well's CSV file becomes the answers to the program's prompts, or a list
 * of faults that name row and column. Most checks go through text: shown() turns the result of
 * readWellFile into one line, which must equal the expected line exactly, so a missing, extra or
 * misplaced answer fails as well as a wrong value. Two constant tables feed one looping test each.
 * The other tests keep their own tables, because they look at the summary, pick a well by name, or
 * play the answers back into the dialogue. No test changes anything another one reads, so they can
 * run in any order.
 */
#include "gas/well_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gas/tarvo.h"
#include "platform/pictures/plot.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/shown_answers.h"
#include "tests/support/tried_within.h"

namespace {

using testing_support::shown;

// The two key presses that come before any value from the file, so an expected list of answers
// starts with this and an expected list of faults does not. It ends with the separator, which lets
// the first answer follow directly. Being a plain pointer, it has to be wrapped in std::string
// before a literal can be added to it.
constexpr const char* kStart = "disclaimer< > | title screen< > | ";

// One row of a table, filled by position. The file and the expected text have the same type, so
// swapping them still compiles and shows up only as a failing comparison.
struct Case {
  // Printed when the comparison fails. The tests loop over many rows on one source line, so this
  // is what tells which row went wrong.
  const char* what;
  // The whole text of the file, line ends included. In the rows the degree sign is written as two
  // UTF-8 bytes and the literal is split before F or C, since those letters are hex digits and
  // would otherwise be read as part of the escape.
  std::string file;
  // Answers appear as prompt=text for a typed line and prompt<key> for a single key, so formation
  // is <1> and tubing head <2>. Faults are joined with the same separator, and a file with any
  // fault is expected to show faults alone.
  std::string expected;
};

// Rows are counted from 1 with the header included, and column 0 stands for the row as a whole, as
// when a column is missing. Answers follow the order of the prompts, not of the file: in the
// semicolon case gas gravity is the first column, yet its answer comes after pressure, temperature
// and production.
const std::vector<Case> kCases = {
    {"the README well, as --csv writes it",
     "operator,Acme\nwell,Smith #1\nlocation,\ncounty,\nstate,Texas\npressures measured at,formation\n"
     "depth (ft),5000\nformation temperature (\xC2\xB0" "F),150\npressure base (psia),14.65\nreadings\n"
     "pressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity\n"
     "3000,70,0,0.7\n2500,70,1000000,0.7\n",
     std::string(kStart) +
         "operator=Acme | well=Smith #1 | location= | county= | state=Texas | pressures measured at<1> | depth=5000 | "
         "formation temperature=150 | pressure base=14.65 | point count=2 | point 1 pressure=3000 | "
         "point 1 temperature=70 | point 1 production=0 | point 1 gas gravity=0.7 | point 2 pressure=2500 | "
         "point 2 temperature=70 | point 2 production=1000000 | point 2 gas gravity=0.7"},
    {"names in any case and blanks, columns in any order, others passed over, semicolons",
     "OPERATOR;X\nPressures Measured At;Tubing Head\nLiquids;Yes\n"
     "Gas Gravity;note;API_Gravity;Pressure;Gas-fluid ratio;Temperature;Cumulative production\n"
     "0.65;a;45;2000;5000;80;10\n",
     std::string(kStart) +
         "operator=X | pressures measured at<2> | liquids<y> | point count=1 | point 1 pressure=2000 | "
         "point 1 temperature=80 | point 1 production=10 | point 1 gas gravity=0.65 | point 1 fluid gravity=45 | "
         "point 1 gas/fluid ratio=5000"},
    {"only the table: the rest is asked", "pressure,temperature,cumulative production,gas gravity\n1,2,3,4\n",
     std::string(kStart) +
         "point count=1 | point 1 pressure=1 | point 1 temperature=2 | point 1 production=3 | point 1 gas gravity=4"},
    {"a blank between thousands, a decimal comma, a word",
     "depth (ft),5 000\nformation temperature,\"0,5\"\npressure base,abc\n",
     "row 1, column 2: a number with a thousands separator; write it without | "
     "row 2, column 2: a decimal comma; write the decimal point as '.' | "
     "row 3, column 2: 'abc' is not a number"},
    {"a reading's empty cell", "pressure,temperature,cumulative production,gas gravity\n1,,3,4\n",
     "row 2, column 2: no value"},
    {"a column missing", "pressure,temperature,gas gravity\n1,2,4\n",
     "row 1, column 0: the readings have no column 'cumulative production (mcf)' (its columns: 'pressure', "
     "'temperature', 'gas gravity')"},
    {"liquids with tubing head, no liquids columns",
     "pressures measured at,tubing head\nliquids,yes\npressure,temperature,cumulative production,gas gravity\n1,2,3,4\n",
     "row 3, column 0: the readings have no column 'API gravity' (its columns: 'pressure', 'temperature', "
     "'cumulative production', 'gas gravity') | "
     "row 3, column 0: the readings have no column 'gas-fluid ratio (cu.ft./bbl)' (its columns: 'pressure', "
     "'temperature', 'cumulative production', 'gas gravity')"},
    {"liquids at the formation", "pressures measured at,formation\nliquids,yes\n",
     "row 2, column 2: liquids are asked of tubing head pressures only"},
    {"a source that is neither", "pressures measured at,casing\n",
     "row 1, column 2: 'casing' for pressures measured at; write tubing head or formation"},
    {"an empty operator", "operator,\n", "row 1, column 2: no operator name (an empty one ends the program)"},
    {"a value given twice", "depth,1\nDepth (ft),2\n", "row 2, column 1: 'Depth (ft)' given again (first in row 1)"},
    {"37 readings", [] {
       // The header is row 1, so the readings fill rows 2 to 38 and the fault falls on the last of
       // them. The lambda is called on the spot, which lets a loop build the text while the table
       // stays const.
       std::string file = "pressure,temperature,cumulative production,gas gravity\n";
       // The production is 3 in each row. Equal figures do not count as a fall, so the number of
       // readings is the only fault to expect.
       for (int k = 0; k < 37; ++k) file += "1,2,3,4\n";
       return file;
     }(),
     "row 38, column 0: more than 36 readings (37)"},
    {"exactly 36 readings, the most a well holds", [] {
       // One row fewer than the case before. Together the two pin the limit from both sides: a
       // limit off by one in either direction fails one of them.
       std::string file = "pressure,temperature,cumulative production,gas gravity\n";
       for (int k = 0; k < 36; ++k) file += "1,2,3,4\n";
       return file;
     }(),
     [] {
       // No separator after the count, because each answer added below brings its own in front.
       std::string answers = std::string(kStart) + "point count=36";
       // Points are numbered from 1, so this loop runs from 1 through 36 where the one that builds
       // the file runs from 0 to 35.
       for (int k = 1; k <= 36; ++k) {
         // Put before each of the four answers of a reading. For k = 1 the loop adds " | point 1
         // pressure=1 | point 1 temperature=2" and so on.
         const std::string point = " | point " + std::to_string(k);
         answers += point + " pressure=1" + point + " temperature=2" + point + " production=3" + point + " gas gravity=4";
       }
       return answers;
     }()},
    {"a quoted operator holding the separator, a blank before its quote",
     "operator, \"Acme Gas, Inc.\"\nwell,W\n",
     std::string(kStart) + "operator=Acme Gas, Inc. | well=W"},
    {"a units row and a total row passed over",
     "pressure,temperature,cumulative production,gas gravity\npsig,deg F,mcf,\n1,2,3,4\nTOTAL,,3,\n",
     std::string(kStart) +
         "point count=1 | point 1 pressure=1 | point 1 temperature=2 | point 1 production=3 | point 1 gas gravity=4"},
    {"the CSV reader's refusal", "depth,1\n\xFF\n", "row 2, column 1: the file is not UTF-8 text"},
    {"the result tables of --csv passed over",
     "pressure,temperature,cumulative production,gas gravity\n1,2,3,4\npoints pass 1\npass,point\n1,1\n",
     std::string(kStart) +
         "point count=1 | point 1 pressure=1 | point 1 temperature=2 | point 1 production=3 | point 1 gas gravity=4"},
};

// Wells as exports and agencies write them: metric units, readings in any
// order under a date.
const std::vector<Case> kExports = {
    {"metric values and readings",
     "operator,A\npressures measured at,formation\nDepth (m),1524\nFormation temperature (\xC2\xB0" "C),65\n"
     "Pressure base (kPa),101.325\nDate,Pressure (kPa),Temperature (\xC2\xB0" "C),Cumulative production (e3m3),"
     "Gas gravity\n2019-01-15,20684.271879504,21,0,0.7\n2019-07-15,17236.89323292,21,1000,0.7\n",
     std::string(kStart) +
         "operator=A | pressures measured at<1> | depth=5000 | formation temperature=149 | "
         "pressure base=14.6959487755142 | point count=2 | point 1 pressure=3000 | point 1 temperature=69.8 | "
         "point 1 production=0 | point 1 gas gravity=0.7 | point 2 pressure=2500 | point 2 temperature=69.8 | "
         "point 2 production=35314.6667 | point 2 gas gravity=0.7"},
    {"pressures in psia less the file's pressure base, production in MMcf",
     "pressure base (psia),15\npressure (psia),temperature,cumulative production (MMcf),gas gravity\n"
     "3015,70,0,0.7\n2515,70,1.5,0.7\n",
     std::string(kStart) +
         "pressure base=15 | point count=2 | point 1 pressure=3000 | point 1 temperature=70 | point 1 production=0 | "
         "point 1 gas gravity=0.7 | point 2 pressure=2500 | point 2 temperature=70 | point 2 production=1500 | "
         "point 2 gas gravity=0.7"},
    {"readings newest first under a date, put in date order",
     "Report Date,pressure,temperature,cumulative production,gas gravity\n"
     "2020-01-20,2500,70,1000,0.7\n2020-01-05,2800,70,400,0.7\n2019-06-30 00:00:00,3000,70,0,0.7\n",
     std::string(kStart) +
         "point count=3 | point 1 pressure=3000 | point 1 temperature=70 | point 1 production=0 | "
         "point 1 gas gravity=0.7 | point 2 pressure=2800 | point 2 temperature=70 | point 2 production=400 | "
         "point 2 gas gravity=0.7 | point 3 pressure=2500 | point 3 temperature=70 | point 3 production=1000 | "
         "point 3 gas gravity=0.7"},
    {"a date header not known is passed over",
     "Entered,pressure,temperature,cumulative production,gas gravity\n"
     "2020-01-20,2500,70,1000,0.7\n2019-06-30,3000,70,0,0.7\n",
     "row 3, column 4: the cumulative production falls from 1000 in row 2 to 0; the readings go oldest first "
     "(newest first?)"},
    {"readings under Date in any order",
     "Date,pressure,temperature,cumulative production,gas gravity\n"
     "01/20/2020,2500,70,1000,0.7\n01/05/2020,2800,70,400,0.7\n06/30/2019,3000,70,0,0.7\n",
     std::string(kStart) +
         "point count=3 | point 1 pressure=3000 | point 1 temperature=70 | point 1 production=0 | "
         "point 1 gas gravity=0.7 | point 2 pressure=2800 | point 2 temperature=70 | point 2 production=400 | "
         "point 2 gas gravity=0.7 | point 3 pressure=2500 | point 3 temperature=70 | point 3 production=1000 | "
         "point 3 gas gravity=0.7"},
    {"newest first without dates",
     "pressure,temperature,cumulative production,gas gravity\n2500,70,1000,0.7\n3000,70,0,0.7\n",
     "row 3, column 3: the cumulative production falls from 1000 in row 2 to 0; the readings go oldest first "
     "(newest first?)"},
    {"a bad date among the readings",
     "Date,pressure,temperature,cumulative production,gas gravity\n2019-02-30,3000,70,0,0.7\n",
     "row 2, column 1: '2019-02-30' is no date: February 2019 has 28 days"},
    {"units on a row under the header",
     "pressure base,14.7\nDate,Pressure,Temperature,Cumulative production,Gas gravity\n,psia,degC,MMcf,\n"
     "2019-01,3014.7,20,0,0.7\n2019-06,2514.7,20,1.5,0.7\n",
     std::string(kStart) +
         "pressure base=14.7 | point count=2 | point 1 pressure=3000 | point 1 temperature=68 | point 1 production=0 | "
         "point 1 gas gravity=0.7 | point 2 pressure=2500 | point 2 temperature=68 | point 2 production=1500 | "
         "point 2 gas gravity=0.7"},
    {"a unit not known on the units row",
     "Pressure,Temperature,Cumulative production,Gas gravity\n(atm),(F),(mcf),\n3000,70,0,0.7\n",
     "row 2, column 1: 'atm' is not a unit of pressure this program knows; write psig, psia, kPa or bar"},
    {"psia without a pressure base", "pressure (psia),temperature,cumulative production,gas gravity\n3015,70,0,0.7\n",
     "row 1, column 1: pressures in psia need the well's 'pressure base (psia)' to be taken as psig, and the file "
     "does not give it"},
    {"units not known",
     "depth (furlong),1\npressure (atm),temperature (\xC2\xB0" "R),cumulative production (bbl),gas gravity (kg/m3)\n"
     "1,2,3,4\n",
     "row 1, column 1: 'furlong' is not a unit of length this program knows; write ft or m | "
     "row 2, column 1: 'atm' is not a unit of pressure this program knows; write psig, psia, kPa or bar | "
     "row 2, column 2: '\xC2\xB0" "R' is not a unit of temperature this program knows; write \xC2\xB0" "F or \xC2\xB0" "C | "
     "row 2, column 3: 'bbl' is not a unit of gas volume this program knows; write Mcf, MMcf, cu ft or m3 | "
     "row 2, column 4: 'kg/m3' is not a unit of gas gravity this program knows; write none (air = 1)"},
};

// The figures can be checked by hand: 1524 m / 0.3048 = 5000 ft, 65 C x 1.8 + 32 = 149 F, 1000
// e3m3 x 35.3146667 = 35314.6667 mcf, and 3015 psia less a base of 15 = 3000 psig. The kPa
// readings have no base taken off: 20684.271879504 / 6.894757293168 = 3000.
TEST(TarvoWellFile, ReadsExportsInTheirShapes) {
  // Sorting depends on the header being known as a date. Under Report Date the last row, of June
  // 2019, becomes point 1; under Entered the rows stay as they are, and the production falling
  // from 1000 to 0 is the fault.
  for (const Case& c : kExports) EXPECT_EQ(shown(tarvo::readWellFile(c.file)), c.expected) << c.what;
}

// The expected texts of the tables say nothing of conversions or sorting, so the sentence that
// reports them needs a test of its own.
TEST(TarvoWellFile, SaysWhatItConvertedAndPutInOrder) {
  // Pairs of a file and its summary. Units that are already the program's own give an empty
  // summary, and a column without a unit, such as the plain temperature in the second file, is not
  // mentioned.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"depth (ft),5000\npressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity\n"
       "3000,70,0,0.7\n",
       ""},
      {"Depth (m),1524\npressure base (kPa),101.325\n"
       "pressure (bar),temperature,cumulative production (MMcf),gas gravity\n200,70,0,0.7\n",
       "depth from 'Depth (m)' converted to ft, pressure base from 'pressure base (kPa)' converted to psia, "
       "pressure from 'pressure (bar)' converted to psig, cumulative production from 'cumulative production "
       "(MMcf)' converted to mcf"},
      {"Date,pressure,temperature,cumulative production,gas gravity\n2020-01,2500,70,1000,0.7\n2019-06,3000,70,0,0.7\n",
       "readings put in date order from 'Date'"},
  };
  for (const auto& [file, summary] : cases) {
    const platform::WellAnswers read = tarvo::readWellFile(file);
    // Needed beside the summary check: the first file expects an empty summary, which alone would
    // not show that the file was accepted.
    EXPECT_TRUE(read.faults.empty()) << file;
    EXPECT_EQ(read.summary, summary) << file;
  }
}

// Reads with the file's text alone, so no well is picked by name. EXPECT lets the loop go on after
// a failing row, and one run reports all the rows that differ.
TEST(TarvoWellFile, GivesTheAnswersOrTheFaultsOfEachFile) {
  for (const Case& c : kCases) EXPECT_EQ(shown(tarvo::readWellFile(c.file)), c.expected) << c.what;
}

}  // namespace

namespace {

// An export of several wells' readings: one is read by its name, its
// readings alone counted against the most a well may have.
TEST(TarvoWellFile, ReadsOneWellOfAnExportOfSeveral) {
  // The header without its well column. The three files below put Entity, well and api in front of
  // it, so each tries another heading for the column that names the well.
  const std::string readings = "pressure,temperature,cumulative production,gas gravity";
  // The row of B-2 stands between the two of A-1, so picking A-1 has to skip a row and still
  // number its readings 1 and 2.
  const std::string twoWells = "Entity," + readings + "\nA-1,3000,80,0,0.7\nB-2,2500,85,0,0.65\nA-1,2800,80,1000,0.7\n";
  std::string manyWells = "well," + readings + "\n";
  // Twelve wells on rows 2 to 13, two more than the message names. The fault is placed on row 3,
  // where a second well first appears.
  for (int k = 1; k <= 12; ++k) manyWells += "W" + std::to_string(k) + ",1,2,3,4\n";
  std::string longWell = "api," + readings + "\n";
  // The wells alternate, 36 rows each. The 72 rows together are twice the limit while either well
  // alone just meets it, so counting before picking the well would refuse this file.
  for (int k = 0; k < 36; ++k) longWell += "A,1,2,3,4\nB,1,2,3,4\n";
  // Case with a well's name added, kept local because no other test picks a well.
  struct WellCase {
    const char* what;
    std::string file;
    // Empty when no well is picked, which is a fault once the file holds several. Case does not
    // matter: a-1 finds A-1, and the answer keeps the file's spelling.
    const char* wellName;
    std::string expected;
  };
  const std::vector<WellCase> cases = {
      {"no name", twoWells, "",
       "row 3, column 1: the file holds 2 wells, 'A-1' (row 2) and 'B-2' (row 3); pick one with --well-name NAME"},
      {"by name", twoWells, "a-1",
       std::string(kStart) + "well=A-1 | point count=2 | point 1 pressure=3000 | point 1 temperature=80 | "
                             "point 1 production=0 | point 1 gas gravity=0.7 | point 2 pressure=2800 | "
                             "point 2 temperature=80 | point 2 production=1000 | point 2 gas gravity=0.7"},
      {"ten wells named, then how many more", manyWells, "",
       "row 3, column 1: the file holds 12 wells, 'W1' (row 2), 'W2' (row 3), 'W3' (row 4), 'W4' (row 5), "
       "'W5' (row 6), 'W6' (row 7), 'W7' (row 8), 'W8' (row 9), 'W9' (row 10), 'W10' (row 11) and 2 more; "
       "pick one with --well-name NAME"},
      {"36 readings of one well among 72 rows", longWell, "B",
       std::string(kStart) + "well=B | point count=36"},
  };
  for (const WellCase& c : cases) {
    std::string shownText = shown(tarvo::readWellFile(c.file, c.wellName));
    // Only the row whose description starts with 36 is cut, just before its first reading, so that
    // its expected text can stop at the count. Rewording that description so it no longer starts
    // with 36 would turn the cut off and fail the row. If no reading is found, find gives npos and
    // the whole text is kept.
    if (std::string(c.what).rfind("36", 0) == 0) shownText = shownText.substr(0, shownText.find(" | point 1 "));
    EXPECT_EQ(shownText, c.expected) << c.what;
  }
}

// The run that tries a well's values returns wherever its answers end: at
// every wait the well leaves unanswered, after every reading, and at one
// asked again after its answer is refused; at the tubing head with liquids
// as at the formation.
TEST(TarvoWellFile, TheRunThatTriesTheValuesReturnsWhereverTheAnswersEnd) {
  // Both have to be files that read without fault, so the production rises from reading to
  // reading: 0, 1000000, 2000000 in the first and 10, 500000 in the second.
  const std::vector<std::string> files = {
      "operator,Acme\nwell,Smith #1\nlocation,\ncounty,\nstate,Texas\npressures measured at,formation\n"
      "depth (ft),5000\nformation temperature (F),150\npressure base (psia),14.65\nreadings\n"
      "pressure (psig),temperature (F),cumulative production (mcf),gas gravity\n"
      "3000,70,0,0.7\n2500,70,1000000,0.7\n2000,70,2000000,0.7\n",
      "operator,X\npressures measured at,tubing head\nliquids,yes\ndepth (ft),5000\n"
      "formation temperature (F),200\npressure base (psia),14.65\n"
      "gas gravity,API gravity,pressure,gas-fluid ratio,temperature,cumulative production\n"
      "0.65,45,2000,50000,120,10\n0.65,45,1800,50000,120,500000\n"};
  testing_support::RecordingPrinter printer;
  const platform::Display display;
  // Holds the printer and the display by reference, so both are declared outside the loop and
  // outlive each run. The terminal is a parameter, which leaves the caller to supply it for a run.
  const auto dialogue = [&](platform::Terminal& terminal) { runTarvo(terminal, printer, display); };
  for (const std::string& file : files) {
    const platform::WellAnswers whole = tarvo::readWellFile(file, "");
    // Answers cut short mean little if the file was refused to begin with, so a fault here ends
    // the test and prints the faults.
    ASSERT_TRUE(whole.faults.empty()) << shown(whole);
    // The file is read once, above; what is passed on is its finished answers and the dialogue to
    // play them into.
    testing_support::expectReturnsWhereverTheAnswersEnd(whole, dialogue, "-1e9");
  }
}

}  // namespace
