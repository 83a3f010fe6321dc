// A field at once with the built programs: every row of the reserves table
// is what the well's own dialogue shows, whatever the number of threads,
// and a bad well among good ones gets its row, its line on standard error
// and status 1.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::quoted;

// Binary mode keeps the bytes as given, which the tests with CR LF, a byte order mark or Latin-1
// text depend on. The stream is a temporary, so the file is flushed and closed by the end of the
// statement, before a program is started on it.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using Record = std::vector<std::string>;

// Cuts the text into lines first and looks at quotes only within a line, so a record has to sit on
// one line. An empty line still gives a record, of one empty field, and a table's title line gives
// one of a single field, which is how the readers below tell titles from rows.
std::vector<Record> records(const std::string& csv) {
  std::vector<Record> rows;
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    // getline takes off the LF only; a CR left on would stick to the last field and break the
    // comparisons by text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // RFC 4180: a field in quotes may hold commas and doubled quotes.
    Record fields(1);
    // Within this function the flag hides e2e::quoted. It starts false on each line, so an open
    // quote does not carry over to the next.
    bool quoted = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
      const char c = line[k];
      // This has to be tried before the plain quote: of "a""b" the first quote opens, the pair in
      // the middle adds one quote and is stepped over, and the last closes, which gives a"b.
      if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
        fields.back() += '"';
        ++k;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        // A comma opens the next field at once, so "a,,b" gives three fields and a comma at the
        // end of a line gives an empty last one; the cells keep their column numbers.
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    rows.push_back(fields);
  }
  return rows;
}

// Draws one value and gives it as text rounded to the decimals asked for. Callers that go on from
// the value parse this text back, so their running figure is the one written in the file, not the
// unrounded draw.
std::string number(std::mt19937& random, double low, double high, int decimals) {
  std::uniform_real_distribution<double> pick(low, high);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, pick(random));
  return text;
}

// The order matters: kDeck and a well's own economics hold bare values that are paired with these
// names by index, so a name added or moved here needs the same change in both.
constexpr const char* kEconomicNames[] = {"oil price ($/bbl)", "annual price change", "severance tax",
                                          "monthly expense ($)", "annual expense change", "division order interest",
                                          "working interest", "discount rate"};

// The economics are either empty or eight values in the order of kEconomicNames. Barrels stay text
// so that a month written "0" and one left empty remain different in the files.
struct BelkoWell {
  std::string name;
  std::vector<std::string> economics;  // empty: the deck's
  std::vector<std::pair<std::string, std::string>> months;  // date, barrels
};

// Takes everything from the caller's generator, so with a fixed seed one more draw anywhere in
// here changes all the wells made after it.
BelkoWell randomWell(std::mt19937& random, int k) {
  BelkoWell well;
  well.name = "Lease " + std::to_string(k);
  // About two wells in three get economics of their own; the rest are left empty and take the
  // deck's, so that a test over several wells is likely to meet both kinds.
  if (random() % 3 != 0) {
    // The elements of a braced list are evaluated from left to right, so the eight draws come in
    // the order of the names.
    well.economics = {number(random, 10, 60, 2),  number(random, 0, 0.1, 3), number(random, 0, 0.1, 3),
                      number(random, 300, 3000, 0), number(random, 0, 0.05, 3), number(random, 0.5, 1, 3),
                      number(random, 0.5, 1, 3),  number(random, 0, 0.2, 3)};
  }
  // The remainder runs from 0 to 117, so a well has 3 to 120 months.
  const int months = 3 + static_cast<int>(random() % 118);
  int month = static_cast<int>(random() % 12), year = 1995 + static_cast<int>(random() % 25);
  double barrels = 500 + static_cast<double>(random() % 3000);
  for (int m = 0; m < months; ++m) {
    // Each month is drawn from 85 to 102 percent of the one before: after 1000.0 barrels the next
    // lies between 850.0 and 1020.0, so the well declines overall but may rise a little.
    std::string b = number(random, barrels * 0.85, barrels * 1.02, 1);
    // Done before the cell may be emptied below: std::stod throws on an empty text, and a zero
    // taken as the running figure would hold all later months at zero.
    barrels = std::stod(b);
    // Now and then a month shut in, a zero or an empty cell as exports write it.
    if (m > 1 && random() % 9 == 0) b = random() % 2 ? "0" : "";
    char date[48];
    // The month is counted from 0 and written from 1. Day 28 exists in every month, so no date
    // needs the length of its month.
    std::snprintf(date, sizeof date, "%04d-%02d-28", year, month + 1);
    well.months.emplace_back(date, b);
    if (++month == 12) {
      month = 0;
      ++year;
    }
  }
  return well;
}

// One value for each entry of kEconomicNames, in that order; a value too many would read past the
// end of the names in deckFile and wellFile.
const std::vector<std::string> kDeck = {"42.5", "0.02", "0.05", "900", "0.03", "0.875", "1", "0.1"};

std::string deckFile() {
  std::string file = "operator,Field Co\n";
  for (std::size_t k = 0; k < kDeck.size(); ++k) file += std::string(kEconomicNames[k]) + "," + kDeck[k] + "\n";
  return file;
}

// The well as a well file of its own, its economics its own or the deck's.
std::string wellFile(const BelkoWell& well) {
  std::string file = "operator,Field Co\nwell," + well.name + "\n";
  // A run without --field refuses --economics, so the deck's values have to be written into the
  // file for the well's own dialogue to compute with the same figures as the field.
  const std::vector<std::string>& economics = well.economics.empty() ? kDeck : well.economics;
  for (std::size_t k = 0; k < economics.size(); ++k) file += std::string(kEconomicNames[k]) + "," + economics[k] + "\n";
  file += "Date,Oil (bbl)\n";
  for (const auto& [date, barrels] : well.months) file += date + "," + barrels + "\n";
  return file;
}

// The wells of one export, a row a month, each well's rows together.
std::string exportFile(const std::vector<BelkoWell>& wells) {
  // The gas column is one the well files do not have. Its constant 12 must leave the figures as
  // they are, since the tests compare the field's rows with runs on files without it.
  std::string file = "Well Name,Date,Oil (bbl),Gas (mcf)\n";
  for (const BelkoWell& well : wells) {
    for (const auto& [date, barrels] : well.months) file += well.name + "," + date + "," + barrels + ",12\n";
  }
  return file;
}

// What the dialogue shows of an economic-limit pass, from its --csv tables:
// the equation's a and b, the months, the last month, the totals.
struct LimitPass {
  // Kept as the text printed, so the comparison with the field's table is exact to the last digit
  // and needs no tolerance.
  std::string a, b, months, lastMonth, barrels, net, discounted;
};

// Walks the tables with a small state: a title opens a pass, dated rows are counted, the total row
// fills in the sums, and the row of the equation closes the pass. The total has to stand before
// the equation, because rows after the close are skipped until the next title.
std::vector<LimitPass> limitPasses(const std::string& csv) {
  std::vector<LimitPass> passes;
  bool inLimit = false;
  long months = 0;
  std::string last;
  bool stopped = false;
  for (const Record& row : records(csv)) {
    // A title is a row of one field. The pass is added here, before inLimit lets other rows
    // through, so passes.back() below always has an element.
    if (row.size() == 1 && row[0].find(" economic limit ") != std::string::npos) {
      inLimit = true;
      months = 0;
      stopped = false;
      passes.push_back({});
      continue;
    }
    // Drops rows outside a pass, the column headings, and rows too short for the cells 7 and 8
    // read below.
    if (!inLimit || row.size() < 9 || row[0] == "projection") continue;
    if (row[2] == "total") {
      passes.back().barrels = row[4];
      passes.back().net = row[5];
      passes.back().discounted = row[6];
    } else if (row[2].rfind("Y = ", 0) == 0) {
      passes.back().a = row[7];
      passes.back().b = row[8];
      passes.back().months = std::to_string(months);
      passes.back().lastMonth = stopped ? "" : last;
      inLimit = false;
    } else if (!row[1].empty()) {
      ++months;
      last = row[1];
    } else {
      stopped = true;
    }
  }
  return passes;
}

// Runs the field once over all the wells, then each well alone through the dialogue, and compares
// the two cell by cell as text. The dialogue is thus the reference, and no expected figures are
// written in the test.
TEST(Field, EveryRowIsWhatTheWellsOwnDialogueShows) {
  std::mt19937 random(31);
  std::vector<BelkoWell> wells;
  for (int k = 0; k < 8; ++k) wells.push_back(randomWell(random, k + 1));
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/deck.csv", deckFile());
  // The wells with their own economics as well files, the others in one export.
  std::vector<BelkoWell> inExport;
  std::string arguments;
  // Holds the wells in the order their rows are expected: the well files as named on the command
  // line, then those of the export. The pointers go into wells and inExport, so neither may grow
  // once its pointers are taken.
  std::vector<const BelkoWell*> order;
  for (std::size_t k = 0; k < wells.size(); ++k) {
    if (!wells[k].economics.empty()) {
      const std::string name = "well" + std::to_string(k) + ".csv";
      writeFile(folder.path + "/" + name, wellFile(wells[k]));
      arguments += " " + name;
      order.push_back(&wells[k]);
    }
  }
  for (const BelkoWell& well : wells) {
    if (well.economics.empty()) inExport.push_back(well);
  }
  // Guards the seed: if another draw gave each well its own economics, the export and the deck
  // would go untested.
  ASSERT_FALSE(inExport.empty());
  writeFile(folder.path + "/export.csv", exportFile(inExport));
  arguments += " export.csv";
  // A loop of its own, after inExport is filled; pointers taken while it still grew would dangle
  // at the next reallocation.
  for (const BelkoWell& well : inExport) order.push_back(&well);

  const e2e::ScriptRun field = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " --field --economics deck.csv" + arguments, "");
  ASSERT_EQ(field.status, 0) << field.errors;
  EXPECT_EQ(field.errors, "");
  const std::vector<Record> table = records(field.output);
  // One row a well, with the header before them and the Total after.
  ASSERT_EQ(table.size(), order.size() + 2) << field.output;
  const Record& header = table.front();
  // Looks a column up by its heading, so the test does not hang on the order of the columns. The
  // name has to be in the header: std::find otherwise gives the index just past the last cell.
  auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const BelkoWell& well = *order[k];
    SCOPED_TRACE(well.name);
    // The same two names, one.csv and out.csv, serve each well in turn, so the tables must be read
    // before the next round.
    writeFile(folder.path + "/one.csv", wellFile(well));
    // The answers 3 and 1 run the first pass and 3 and 2 the second, in the order hyperbolic,
    // exponential that the loop below expects. The screen is thrown away, because the figures are
    // read from out.csv.
    const e2e::ScriptRun dialogue = e2e::runWithInput(
        "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " one.csv --csv out.csv > /dev/null",
        "3\n1\nn\nn\n3\n2\nn\nn\n0\n");
    ASSERT_EQ(dialogue.status, 0) << dialogue.errors;
    const std::vector<LimitPass> passes = limitPasses(e2e::readFile(folder.path + "/out.csv"));
    // An assertion, not an expectation, since passes[0] and passes[1] are read next.
    ASSERT_EQ(passes.size(), 2u);
    const Record& row = table[k + 1];
    EXPECT_EQ(row[column("well")], well.name);
    EXPECT_EQ(row[column("status")], "ok");
    // Months shut in count too, whether their cell is "0" or empty.
    EXPECT_EQ(row[column("months")], std::to_string(well.months.size()));
    for (std::size_t c = 0; c < 2; ++c) {
      const std::string curve = c == 0 ? "hyperbolic" : "exponential";
      SCOPED_TRACE(curve);
      const LimitPass& pass = passes[c];
      EXPECT_EQ(row[column(curve + " a")], pass.a);
      EXPECT_EQ(row[column(curve + " b")], pass.b);
      EXPECT_EQ(row[column(curve + " months to limit")], pass.months);
      EXPECT_EQ(row[column(curve + " limit month")], pass.lastMonth);
      EXPECT_EQ(row[column(curve + " remaining (bbl)")], pass.barrels);
      EXPECT_EQ(row[column(curve + " net ($)")], pass.net);
      EXPECT_EQ(row[column(curve + " discounted ($)")], pass.discounted);
    }
  }
  EXPECT_EQ(table.back()[0], "Total");

  // One thread gives the same bytes, and so does --csv OUT, with its profile beside it.
  const e2e::ScriptRun single = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " --field -j 1 --economics deck.csv" + arguments +
          " --csv field.csv",
      "");
  EXPECT_EQ(single.status, 0) << single.errors;
  // The first run chose its own number of threads and wrote to standard output; this one had a
  // single thread and wrote a file. Equal bytes show that neither the order of the rows nor the
  // figures depend on the threads.
  EXPECT_EQ(e2e::readFile(folder.path + "/field.csv"), field.output);
  // The profile's name comes from the table's: field.csv gives field-profile.csv in the same
  // folder.
  const std::vector<Record> profile = records(e2e::readFile(folder.path + "/field-profile.csv"));
  ASSERT_GT(profile.size(), 1u);
  EXPECT_EQ(profile.front()[0], "month");
}

TEST(Field, ABadWellGetsItsRowAndItsLineAndTheOthersGoOn) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/deck.csv", deckFile());
  // The header is row 1, so A has rows 2 to 4, B rows 5 to 7 and C rows 8 to 10. B's fault stands
  // in the middle of the file and of its well, with a good well on either side.
  writeFile(folder.path + "/export.csv",
            "Lease,Date,Oil (bbl)\nA,2019-01-31,900\nA,2019-02-28,850\nA,2019-03-31,800\n"
            "B,2019-01-31,700\nB,2019-02-28,-5\nB,2019-03-31,600\n"
            "C,2019-01-31,500\nC,2019-02-28,480\nC,2019-03-31,470\n");
  // Names no economics at all, so this well can only be computed with the deck's.
  writeFile(folder.path + "/nodeck.csv", "well,D\nDate,Oil (bbl)\n2019-01-31,10\n2019-02-28,9\n");
  const e2e::ScriptRun r = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " --field --economics deck.csv export.csv nodeck.csv missing.csv", "");
  // Status 1 means that the table was made but some wells failed; a command line refused outright
  // gives 2, as a later test checks.
  EXPECT_EQ(r.status, 1);
  const std::vector<Record> table = records(r.output);
  // The header, A, B, C, D, the missing file and the Total make seven rows.
  ASSERT_EQ(table.size(), 7u) << r.output;
  EXPECT_EQ(table[1][0] + " " + table[1][3], "A ok");
  // The source cell names the row where the well begins, 5, while the message in the status cell
  // names the row at fault, 6.
  EXPECT_EQ(table[2][0] + " " + table[2][2], "B export.csv:5");
  EXPECT_EQ(table[2][3], "row 6, column 3: '-5' barrels: a month's oil cannot be negative");
  EXPECT_EQ(table[3][0] + " " + table[3][3], "C ok");
  EXPECT_EQ(table[4][0] + " " + table[4][3], "D ok") << "the deck gives what the well file lacks";
  EXPECT_EQ(table[5][3], "the file cannot be read: there is no such file");
  // The missing file counts as a well: A, B, C, D and it make five, of which A, C and D are
  // computed.
  EXPECT_EQ(table[6][0] + " " + table[6][2] + " " + table[6][3], "Total 5 wells 3 ok");
  EXPECT_NE(r.errors.find("belko: export.csv: well 'B': row 6, column 3: "), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("belko: missing.csv: the file cannot be read: there is no such file\n"), std::string::npos) << r.errors;
}

// An export as Excel saves it (its mark, CR LF) gives the rows the plain
// one gives; a row the reader refuses in the middle of an export is told
// in a row of its own and in the status, after the wells before it.
TEST(Field, AnExportWithAMarkIsThePlainOnesAndARowRefusedIsTold) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/deck.csv", deckFile());
  const std::string plain = "Lease,Date,Oil (bbl)\nA,2019-01-31,900\nA,2019-02-28,850\nA,2019-03-31,800\n"
                            "B,2019-01-31,700\nB,2019-02-28,650\nB,2019-03-31,600\n";
  // The three bytes are the UTF-8 byte order mark.
  std::string excel = "\xEF\xBB\xBF";
  for (const char c : plain) excel += c == '\n' ? std::string("\r\n") : std::string(1, c);
  writeFile(folder.path + "/plain.csv", plain);
  writeFile(folder.path + "/excel.csv", excel);
  auto field = [&](const std::string& file) {
    return e2e::runWithInput("cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " --field --economics deck.csv " + file, "");
  };
  const e2e::ScriptRun fromPlain = field("plain.csv");
  const e2e::ScriptRun fromExcel = field("excel.csv");
  EXPECT_EQ(fromPlain.status, 0) << fromPlain.errors;
  EXPECT_EQ(fromExcel.status, 0) << fromExcel.errors;
  std::string expected = fromPlain.output;
  // The source cells name the file read, so the names are changed before the outputs are compared.
  // Both names have nine characters, and the new one does not contain the old, so the search comes
  // to an end.
  for (std::size_t at; (at = expected.find("plain.csv")) != std::string::npos;) expected.replace(at, 9, "excel.csv");
  EXPECT_EQ(fromExcel.output, expected);

  // B's name is a quoted field with a line break inside, at row 5 of the file, after A's three
  // good rows.
  writeFile(folder.path + "/broken.csv", "Lease,Date,Oil (bbl)\nA,2019-01-31,900\nA,2019-02-28,850\nA,2019-03-31,800\n"
                                         "\"B\n\",2019-01-31,700\nB,2019-02-28,650\nB,2019-03-31,600\n");
  const e2e::ScriptRun broken = field("broken.csv");
  EXPECT_EQ(broken.status, 1);
  const std::vector<Record> table = records(broken.output);
  // The header, A, the refusal and the Total: the rows of B after the refused one give no row of
  // their own.
  ASSERT_EQ(table.size(), 4u) << broken.output;
  EXPECT_EQ(table[1][0] + " " + table[1][3], "A ok");
  EXPECT_EQ(table[2][2], "broken.csv");
  EXPECT_EQ(table[2][3].rfind("row 5, column 1: ", 0), 0u) << table[2][3];
  EXPECT_NE(broken.errors.find("belko: broken.csv: row 5, column 1: "), std::string::npos) << broken.errors;
}

TEST(Field, ACommandLineOrADeckRefusedMakesNoTable) {
  const e2e::ScratchFolder folder;
  // The deck has a value that is not a number, so a case that goes as far as reading it fails with
  // that message. The last case names this deck too and yet expects the message about the CSV
  // file, so that check has to come first.
  writeFile(folder.path + "/deck.csv", "oil price ($/bbl),abc\n");
  writeFile(folder.path + "/months.csv", "month,oil\n1990-01,5\n1990-02,4\n");
  writeFile(folder.path + "/w.csv", "month,oil\n1990-01,5\n1990-02,4\n");
  struct Case {
    std::string arguments, error;
  };
  // The cases with --csv aim the table at a file the run reads. './w.csv' against 'w.csv' shows
  // that comparing the names as text would not be enough.
  const std::vector<Case> cases = {
      {"--field", "belko: option '--field' without a well file"},
      {"--field w.csv --save s.belko", "belko: option '--save' with '--field': a field is run without a dialogue"},
      {"--field w.csv -j 0", "belko: option '-j' needs a number of threads from 1 to 1024"},
      {"w.csv -j 2", "belko: option '-j' without '--field'"},
      {"--economics deck.csv w.csv", "belko: option '--economics' without '--field'"},
      {"--field --economics deck.csv w.csv", "belko: deck.csv: row 1, column 2: 'abc' is not a number"},
      {"--field --economics months.csv w.csv", "belko: months.csv: row 2: a deck holds named values only, not months"},
      {"--field w.csv --csv ./w.csv", "belko: the CSV file './w.csv' is 'w.csv', which the field reads; name another"},
      {"--field w.csv --economics deck.csv --csv deck.csv",
       "belko: the CSV file 'deck.csv' is 'deck.csv', which the field reads; name another"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Cases without a --csv of their own are given out.csv, so that there is a table file whose
    // absence can be checked.
    const e2e::ScriptRun r = e2e::runWithInput(
        "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " " + c.arguments +
            (c.arguments.find("--csv") == std::string::npos ? " --csv out.csv" : ""),
        "");
    EXPECT_EQ(r.status, 2);
    // Only the first line is compared, so more text may follow it; if there is no line break,
    // substr takes the whole.
    EXPECT_EQ(r.errors.substr(0, r.errors.find('\n')), c.error);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(e2e::readFile(folder.path + "/out.csv"), "") << "no table";
    EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), "month,oil\n1990-01,5\n1990-02,4\n") << "left as it was";
  }
}

}  // namespace

namespace {

// A TARVO well that every rule takes, formation or tubing head (with or
// without liquids): falling pressures, rising production.
std::string randomTarvoFile(std::mt19937& random, int k, bool withAbandonment) {
  const bool tubing = random() % 2 == 0;
  // Liquids go with the tubing head only, and the second draw is made only for such a well.
  const bool liquids = tubing && random() % 2 == 0;
  // From 2 points to 36.
  const int points = 2 + static_cast<int>(random() % 35);
  std::string file = "operator,Gas Co\nwell,Well " + std::to_string(k) + "\nlocation,\ncounty,\nstate,TX\npressures measured at," +
                     (tubing ? "tubing head" : "formation") + "\n" +
                     (tubing ? std::string("liquids,") + (liquids ? "yes" : "no") + "\n" : "") + "depth (ft)," +
                     number(random, 3000, 9000, 0) + "\nformation temperature (F)," + number(random, 150, 240, 1) +
                     "\npressure base," + number(random, 14, 15.1, 2) + "\n";
  if (withAbandonment) file += "abandonment pressure (psig)," + number(random, 100, 600, 0) + "\n";
  // Liquids add two columns to the heading; the rows below add their two cells under the same
  // condition, so the two must change together.
  file += std::string("pressure (psig),temperature,cumulative production (mcf),gas gravity") +
          (liquids ? ",API gravity,gas-fluid ratio" : "") + "\n";
  // The pressure falls by 20 to 120 at each point, so after 36 points it is still 5000 - 36 * 120
  // = 680 or more, above the highest abandonment pressure drawn, 600, and the deck's 250.
  double pressure = 5000, cumulative = 0;
  for (int p = 0; p < points; ++p) {
    const std::string psig = number(random, pressure - 120, pressure - 20, 1),
                      mcf = number(random, cumulative, cumulative + 50000, 0);
    pressure = std::stod(psig);
    // The next draw starts one higher, so the cumulative production rises at each point and no two
    // are equal: after 100 the next is 101 or more.
    cumulative = std::stod(mcf) + 1;
    file += psig + "," + number(random, 60, 100, 0) + "," + mcf + "," + number(random, 0.6, 0.72, 3);
    if (liquids) file += "," + number(random, 40, 60, 1) + "," + number(random, 20000, 90000, 0);
    file += "\n";
  }
  return file;
}

TEST(Field, EveryTarvoRowIsWhatTheWellsOwnAnalysisShows) {
  std::mt19937 random(30);
  const e2e::ScratchFolder folder;
  std::string arguments;
  for (int k = 0; k < 8; ++k) {
    const std::string name = "gas" + std::to_string(k) + ".csv";
    // Wells with an even number have an abandonment pressure of their own, the odd ones take the
    // deck's 250, so both ways are compared.
    writeFile(folder.path + "/" + name, randomTarvoFile(random, k, k % 2 == 0));
    arguments += " " + name;
  }
  writeFile(folder.path + "/deck.csv", "abandonment pressure (psig),250\n");
  const e2e::ScriptRun field = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + TARVO_PROGRAM + " --field --economics deck.csv" + arguments, "");
  ASSERT_EQ(field.status, 0) << field.errors;
  const std::vector<Record> table = records(field.output);
  ASSERT_EQ(table.size(), 10u) << field.output;
  const Record& header = table.front();
  auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("gas" + std::to_string(k));
    // The well's own analysis: its line and abandonment tables, the deck's
    // abandonment pressure typed where the well file has none.
    const std::string typed = std::string("500\n") + (k % 2 == 0 ? "" : "250\n") + "  nn0\n";
    const e2e::ScriptRun dialogue = e2e::runWithInput("cd " + quoted(folder.path) + " && " + TARVO_PROGRAM + " gas" +
                                                          std::to_string(k) + ".csv --csv out.csv > /dev/null",
                                                      typed);
    ASSERT_EQ(dialogue.status, 0) << dialogue.errors;
    std::string slope, intercept, gasInPlace, rSquared, abandonment;
    std::string table1;
    for (const Record& row : records(e2e::readFile(folder.path + "/out.csv"))) {
      // A row of one field is a title, and it holds for the rows after it until the next such row;
      // the same row shape means different things in different tables.
      if (row.size() == 1) table1 = row[0];
      if (table1 == "line pass 1" && row.size() == 6 && row[0] == "1") {
        slope = row[1], intercept = row[2], gasInPlace = row[3], rSquared = row[4];
      }
      if (table1 == "abandonment pass 1" && row.size() == 4 && row[0] == "1") abandonment = row[2];
    }
    const Record& row = table[static_cast<std::size_t>(k) + 1];
    EXPECT_EQ(row[column("status")], "ok");
    EXPECT_EQ(row[column("slope")], slope);
    EXPECT_EQ(row[column("intercept")], intercept);
    EXPECT_EQ(row[column("gas in place (mcf)")], gasInPlace);
    EXPECT_EQ(row[column("r2")], rSquared);
    EXPECT_EQ(row[column("cumulative at abandonment (mcf)")], abandonment);
    // Without this, a table that was not found in out.csv would pass if the field's cell were
    // empty as well.
    EXPECT_FALSE(abandonment.empty());
  }
}

}  // namespace

namespace {

// An export's columns of one value a well are read as that well's named
// values, and a fault in one is told at its own cell.
TEST(Field, AColumnOfOneValueAWellIsThatWellsNamedValue) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/deck.csv", "pressures measured at,formation\nformation temperature,150\npressure base,14.65\n"
                                       "abandonment pressure (psig),500\n");
  // The rows of the wells are mixed and the cells parted by semicolons. Under the header, row 1, A
  // has rows 2, 4 and 7, B rows 3 and 5, C rows 6 and 8. The depth is the same in all rows of a
  // well.
  writeFile(folder.path + "/gas.csv",
            "Lease;pressure (psig);depth (ft);temperature;cumulative production (mcf);gas gravity\n"
            "A;3000;5000;70;0;0.7\nB;2900;abc;70;0;0.7\nA;2500;5000;70;1000000;0.7\nB;2600;abc;70;500;0.7\n"
            "C;2900;5000;70;0;0.7\nA;2000;5000;70;2000000;0.7\nC;2800;5000;70;10;x\n");
  const e2e::ScriptRun r = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + TARVO_PROGRAM + " --field --economics deck.csv gas.csv", "");
  EXPECT_EQ(r.status, 1) << r.errors;
  const std::vector<Record> table = records(r.output);
  ASSERT_EQ(table.size(), 5u) << r.output;
  EXPECT_EQ(table[1][0] + " " + table[1][3] + " " + table[1][9], "A ok 6484326.511630079")
      << "the README's well, its depth from its column";
  EXPECT_EQ(table[2][0] + " " + table[2][2] + " " + table[2][3], "B gas.csv:3 row 3, column 3: 'abc' is not a number");
  // The well begins at row 6, which is its source, but the faulty gravity is in its second row,
  // row 8, and the message names that one.
  EXPECT_EQ(table[3][0] + " " + table[3][2] + " " + table[3][3], "C gas.csv:6 row 8, column 6: 'x' is not a number");
}

// LibreOffice's plain CSV (Latin-1, the degree sign one byte) reads as the
// same file saved as UTF-8, the deck and the export alike, as a well file
// named alone does; a line on standard error says so.
TEST(Field, LatinOneFilesReadAsTheirUtf8) {
  // The literal is broken before the C because a hex escape takes all the hex digits that follow,
  // and C is one.
  const std::string deck = "pressures measured at,formation\nformation temperature (\xC2\xB0" "C),65\n"
                           "pressure base (psia),14.65\nabandonment pressure (psig),500\n";
  const std::string gas = "Lease,Depth (m),Pressure (bar),Temperature (\xC2\xB0" "C),Cumulative production (MMcf),"
                          "Gas gravity\nA,1524,200,40,0,0.7\nA,1524,170,40,1.5,0.7\nA,1524,140,40,3,0.7\n";
  // Works on a copy, so the UTF-8 text stays for the comparison. Each degree sign shrinks from two
  // bytes to one; the search goes on from that byte, which alone cannot match the pair again.
  auto latin = [](std::string text) {
    for (std::size_t at = 0; (at = text.find("\xC2\xB0", at)) != std::string::npos;) text.replace(at, 2, "\xB0");
    return text;
  };
  const e2e::ScratchFolder folder;
  // Both runs use the same two file names, one after the other, so the source cells agree and the
  // outputs can be compared whole.
  auto field = [&](const std::string& deckBytes, const std::string& gasBytes) {
    writeFile(folder.path + "/deck.csv", deckBytes);
    writeFile(folder.path + "/gas.csv", gasBytes);
    return e2e::runWithInput("cd " + quoted(folder.path) + " && " + TARVO_PROGRAM +
                                 " --field --economics deck.csv gas.csv",
                             "");
  };
  const e2e::ScriptRun utf8 = field(deck, gas);
  ASSERT_EQ(utf8.status, 0) << utf8.errors;
  ASSERT_EQ(records(utf8.output).at(1).at(3), "ok") << utf8.output;
  EXPECT_EQ(utf8.errors, "");
  const e2e::ScriptRun latinOne = field(latin(deck), latin(gas));
  EXPECT_EQ(latinOne.status, 0) << latinOne.errors;
  EXPECT_EQ(latinOne.output, utf8.output);
  // The whole of standard error is compared: one line for each file, the deck's first, and nothing
  // else.
  EXPECT_EQ(latinOne.errors, "tarvo: deck.csv: read as Windows-1252 (Latin-1) text, not UTF-8\n"
                             "tarvo: gas.csv: read as Windows-1252 (Latin-1) text, not UTF-8\n");
}

}  // namespace

namespace {

// The README's recipe across machines, on this machine's processors: an
// export split by well into part files, GNU parallel running a field on
// each, the tables put together under one header. Every figure is the one
// run's over the whole export; only the source names the part.
TEST(Field, SplitAcrossProcessesByGnuParallelGivesTheSameFigures) {
  std::mt19937 random(29);
  std::vector<BelkoWell> wells;
  for (int k = 0; k < 30; ++k) {
    wells.push_back(randomWell(random, k + 1));
    // The export has no columns for economics, so the wells must all be on the deck.
    wells.back().economics.clear();
  }
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/deck.csv", deckFile());
  writeFile(folder.path + "/export.csv", exportFile(wells));
  const std::string cd = "cd " + quoted(folder.path) + " && ";
  const e2e::ScriptRun whole = e2e::runWithInput(cd + BELKO_PROGRAM + " --field --economics deck.csv export.csv", "");
  ASSERT_EQ(whole.status, 0) << whole.errors;
  // The first awk opens a new part at every seventh well and repeats the header in it: 30 wells
  // give parts 0000 to 0004, the last with two wells. The padded numbers let ls list them in
  // order, and --keep-order holds the outputs to it. The second awk keeps the first header and
  // drops the later ones and each part's Total.
  const e2e::ScriptRun split = e2e::runWithInput(
      cd +
          "awk -F, 'NR == 1 { header = $0; next } $1 != well { well = $1; if (wells++ % 7 == 0) { close(part); "
          "part = sprintf(\"part-%04d.csv\", wells / 7); print header > part } } { print > part }' export.csv && "
          "ls part-*.csv | parallel --will-cite -S 2/: --keep-order " +
          BELKO_PROGRAM +
          " --field --economics deck.csv {} | awk '/^well,/ { if (seen++) next } /^Total,/ { next } { print }'",
      "");
  ASSERT_EQ(split.status, 0) << split.errors;
  std::vector<Record> expected = records(whole.output), got = records(split.output);
  // A Total of one part is not the field's, so the split run has none to compare with.
  expected.pop_back();  // the Total row
  ASSERT_EQ(got.size(), expected.size()) << split.output;
  for (std::size_t k = 0; k < got.size(); ++k) {
    // The header is compared as it is. In the other rows the source names the part and a row
    // within it, so once its beginning is checked it is replaced and the remaining cells must be
    // equal.
    if (k > 0) {
      EXPECT_EQ(got[k][2].substr(0, 5), "part-");
      got[k][2] = expected[k][2];
    }
    EXPECT_EQ(got[k], expected[k]) << k;
  }
}

}  // namespace

namespace {

// With --svg, each well's charts: BELKO's the very files its own run writes
// for its two economic limit passes; TARVO's P/Z chart.
TEST(Field, EachWellsChartsAreTheOnesItsOwnRunDraws) {
  std::mt19937 random(33);
  const e2e::ScratchFolder folder;
  const std::string cd = "cd " + quoted(folder.path) + " && ";
  writeFile(folder.path + "/deck.csv", deckFile());
  std::vector<BelkoWell> wells = {randomWell(random, 1), randomWell(random, 2)};
  for (BelkoWell& well : wells) well.economics.clear();
  writeFile(folder.path + "/export.csv", exportFile(wells));
  // The folders are made first, because --svg does not make them: the run into 'nowhere' at the
  // end is refused.
  ASSERT_EQ(e2e::runWithInput(cd + "mkdir field one", "").status, 0);
  const e2e::ScriptRun field =
      e2e::runWithInput(cd + BELKO_PROGRAM + " --field --economics deck.csv export.csv --svg field", "");
  ASSERT_EQ(field.status, 0) << field.errors;
  for (std::size_t k = 0; k < wells.size(); ++k) {
    SCOPED_TRACE(wells[k].name);
    writeFile(folder.path + "/one.csv", wellFile(wells[k]));
    const e2e::ScriptRun dialogue = e2e::runWithInput(cd + BELKO_PROGRAM + " one.csv --svg one > /dev/null",
                                                      "3\n1\nn\nn\n3\n2\nn\nn\n0\n");
    ASSERT_EQ(dialogue.status, 0) << dialogue.errors;
    // The field numbers its charts with five digits, counted from 1 in the order of the wells, so
    // the first is 00001-Lease 1. A well's own run names them by the projection instead, 1 for the
    // hyperbolic pass and 2 for the exponential.
    const std::string stem = folder.path + "/field/0000" + std::to_string(k + 1) + "-Lease " + std::to_string(k + 1);
    const std::string own = folder.path + "/one/Lease " + std::to_string(k + 1) + "-projection-";
    EXPECT_EQ(e2e::readFile(stem + "-hyperbolic.svg"), e2e::readFile(own + "1.svg"));
    EXPECT_EQ(e2e::readFile(stem + "-exponential.svg"), e2e::readFile(own + "2.svg"));
    // Two files that are both empty would pass the comparisons above, so one is checked to hold a
    // drawing.
    EXPECT_NE(e2e::readFile(own + "1.svg").find("<svg"), std::string::npos);
  }
  const std::string profile = e2e::readFile(folder.path + "/field/field-profile.svg");
  EXPECT_NE(profile.find("<svg"), std::string::npos) << "the field's chart";
  EXPECT_NE(profile.find("hyperbolic"), std::string::npos);
  // The well gets its own abandonment pressure because this run is given no deck.
  writeFile(folder.path + "/gas.csv", randomTarvoFile(random, 1, true));
  const e2e::ScriptRun gas = e2e::runWithInput(cd + TARVO_PROGRAM + " --field gas.csv --svg field", "");
  ASSERT_EQ(gas.status, 0) << gas.errors;
  EXPECT_NE(e2e::readFile(folder.path + "/field/00001-Well 1-pz.svg").find("<svg"), std::string::npos);
  EXPECT_NE(e2e::readFile(folder.path + "/field/field-wells.svg").find("Gas in place by well"), std::string::npos);
  const e2e::ScriptRun missing = e2e::runWithInput(cd + TARVO_PROGRAM + " --field gas.csv --svg nowhere", "");
  EXPECT_EQ(missing.status, 2);
  // The folder is checked before any of the table is written.
  EXPECT_EQ(missing.output, "");
}

}  // namespace

namespace {

// An export of more than 64 MiB is read as its rows stream, each well's
// rows together: its figures are those of the same wells in files read
// whole, and a well whose rows come again after another's is refused with
// the rest of the file, the wells before it computed.
TEST(Field, AnExportTooLargeToReadWholeIsReadAsItStreams) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/deck.csv", deckFile());
  const std::string header = "Well,Date,Oil (bbl)\n";
  std::string whole = header, first = header, second = header;
  // 21000 wells of 120 rows are 2,520,000 rows; at about 29 bytes each they come to some 73
  // million, over the 67,108,864 of 64 MiB. Each of the two halves stays well under it and is read
  // whole.
  const int wells = 21000;
  for (int w = 0; w < wells; ++w) {
    std::string rows;
    double barrels = 900 + (w * 37) % 2000;
    for (int m = 0; m < 120; ++m) {
      // The factor lies between 0.975 and 0.991, so the oil falls every month, at a pace that
      // differs from well to well.
      barrels *= 0.975 + ((w + m) % 9) * 0.002;
      char row[96];
      std::snprintf(row, sizeof row, "Lease-%05d,%04d-%02d-28,%.1f\n", w, 2000 + m / 12, m % 12 + 1, barrels);
      rows += row;
    }
    // The second well's fifth month mistyped, in the streamed file only.
    if (w == 1) {
      std::size_t fifth = 0;
      // Steps over four line ends, so fifth is where the fifth row begins. With the header at row
      // 1 and the first well at rows 2 to 121, this is row 126 of the file.
      for (int k = 0; k < 4; ++k) fifth = rows.find('\n', fifth) + 1;
      const std::size_t oil = rows.rfind(',', rows.find('\n', fifth)) + 1;
      whole += rows.substr(0, oil) + "x" + rows.substr(rows.find('\n', fifth));
    } else {
      whole += rows;
    }
    (w < wells / 2 ? first : second) += rows;
  }
  // A well from near the start comes again at the very end, where the rows of all the others are
  // already behind it.
  whole += "Lease-00007,2010-01-28,5.0\n";
  // Makes sure the file is over the limit; a change to the rows that made it smaller would leave
  // the streaming untested.
  ASSERT_GT(whole.size(), 64u << 20);
  writeFile(folder.path + "/whole.csv", whole);
  writeFile(folder.path + "/first.csv", first);
  writeFile(folder.path + "/second.csv", second);
  const std::string cd = "cd " + quoted(folder.path) + " && ";
  const e2e::ScriptRun streamed = e2e::runWithInput(cd + BELKO_PROGRAM + " --field --economics deck.csv whole.csv", "");
  const e2e::ScriptRun read = e2e::runWithInput(cd + BELKO_PROGRAM + " --field --economics deck.csv first.csv second.csv", "");
  EXPECT_EQ(streamed.status, 1);
  ASSERT_EQ(read.status, 0) << read.errors;
  // At position 0, so this is the first line told.
  ASSERT_EQ(streamed.errors.find("belko: whole.csv: well 'Lease-00001': row 126, column 3: 'x' is not a number\n"), 0u)
      << streamed.errors;
  const std::vector<Record> got = records(streamed.output), expected = records(read.output);
  // The streamed file has one row more, the refusal, which stands between the last well and the
  // Total.
  ASSERT_EQ(got.size(), expected.size() + 1);
  EXPECT_EQ(got[2][3], "row 126, column 3: 'x' is not a number") << "its place in the streamed file";
  // Leaves out the header and the Total, and row 2, the well with the mistyped month, which is
  // good in the other two files.
  for (std::size_t k = 1; k + 1 < expected.size(); ++k) {
    if (k == 2) continue;
    Record a = got[k], b = expected[k];
    // Each well takes 120 rows after the header, so the third begins at 2 + 120 * 2 = 242. Once
    // checked, the source is blanked on both sides, as the files differ.
    ASSERT_EQ(a[2], "whole.csv:" + std::to_string(2 + 120 * (k - 1)));
    a[2] = b[2] = "";
    // An assertion, so that a fault common to all the wells stops at the first instead of printing
    // some 21000 rows.
    ASSERT_EQ(a, b) << k;
  }
  const Record& refused = got[got.size() - 2];
  // The row that comes again is 2 + 120 * 21000 = 2520002, the last of the file.
  EXPECT_EQ(refused[3], "the rows of well 'Lease-00007' come again at row " + std::to_string(2 + 120 * wells) +
                            ", after other wells' rows: in a file of more than 64 MiB each well's rows must come "
                            "together (sort it by well)");
  EXPECT_NE(streamed.errors.find("belko: whole.csv: the rows of well 'Lease-00007' come again"),
            std::string::npos)
      << streamed.errors;
}

}  // namespace
