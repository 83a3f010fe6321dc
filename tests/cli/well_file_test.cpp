// Well files with the built programs: a well loaded from its file runs as
// the same well typed, its --csv output loads back, a spreadsheet's round
// trip keeps it, and every fault of a file is told before any screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::quoted;

// Binary mode keeps line ends and the deliberately malformed bytes of the fault cases as given.
// The temporary stream is closed at the end of the statement, so the file is complete before a
// program is started on it.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// One run: its plain screens, its report and its CSV file.
struct ProgramRun {
  // Stays -1 until a run has filled it, so an unfilled result does not pass for a success with
  // status 0.
  int status = -1;
  std::string screens, errors, report, csv;
};

// Runs one program inside the folder and collects what it left there. The arguments go into the
// shell command as they are, so a caller must quote what needs quoting; relative names in them are
// taken from the folder, because of the cd.
ProgramRun run(const char* program, const std::string& folder, const std::string& arguments, const std::string& input) {
  const std::string variable = std::string(program).find("tarvo") != std::string::npos ? "TARVO" : "BELKO";
  // Runs share a folder, so the report and CSV of the run before are removed first; otherwise a
  // run that wrote neither would be credited with the earlier ones and compare as equal.
  std::remove((folder + "/report.txt").c_str());
  std::remove((folder + "/out.csv").c_str());
  // The printer setting is a pipe to cat, which puts the printed report into report.txt in the
  // folder. The inner single quotes keep the bar from being taken by the outer shell.
  const e2e::ScriptRun r = e2e::runWithInput("cd " + quoted(folder) + " && " + variable + "_PRINTER='|cat > report.txt' " +
                                                 program + " " + arguments + " --csv out.csv",
                                             input);
  // Filled by position: the order here must follow the declaration of ProgramRun. Four of the
  // members are strings, so a swap would still compile.
  return {r.status, r.output, r.errors, e2e::readFile(folder + "/report.txt"), e2e::readFile(folder + "/out.csv")};
}

// A well: what is typed for it, and its well file.
struct Well {
  std::string typed;  // the keys and lines up to the step the file leaves at
  std::string file;
  std::string after;  // the rest of the session, typed after either
  // The file's columns the program does not read, which its --csv file
  // keeps at the end of the well's table: their number, and their header
  // and cells row by row, joined by commas.
  std::size_t keptColumns = 0;
  std::string kept;
};

// The CSV without the last `count` fields of the well's table (the header
// under its "readings" or "production" row, and the rows as wide as it),
// and those fields joined by commas. The fields hold no quotes.
std::pair<std::string, std::string> withoutKept(const std::string& csv, std::size_t count) {
  if (count == 0) return {csv, ""};
  std::string rest, kept;
  std::size_t width = 0;  // the table's fields; 0 before and after it
  bool header = false, done = false;
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = std::min(csv.find("\r\n", at), csv.size());
    std::string line = csv.substr(at, end - at);
    at = std::min(end + 2, csv.size());
    const std::size_t fields = std::count(line.begin(), line.end(), ',') + 1;
    if (!done && (header || (width > 0 && fields == width))) {
      if (header) width = fields;
      header = false;
      std::size_t cut = line.size();
      for (std::size_t k = 0; k < count; ++k) cut = line.rfind(',', cut - 1);
      kept += (kept.empty() ? "" : ",") + line.substr(cut + 1);
      line.erase(cut);
    } else if (width > 0) {
      done = true;
    }
    if (!done && width == 0 && (line == "readings" || line == "production")) header = true;
    rest += line + "\r\n";
  }
  return {rest, kept};
}

// The README's TARVO example, and the same well as its file.
const Well kReadmeTarvo = {
    "  Acme\nSmith #1\n\n\nTexas\n1" "5000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n2000\n70\n2000000\n0.7\n",
    "operator,Acme\nwell,Smith #1\nlocation,\ncounty,\nstate,Texas\npressures measured at,formation\n"
    "depth (ft),5000\nformation temperature (\xC2\xB0" "F),150\npressure base (psia),14.65\nreadings\n"
    "pressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity\n"
    "3000,70,0,0.7\n2500,70,1000000,0.7\n2000,70,2000000,0.7\n",
    "500\n100\n  ny0\n",
    0,
    ""};

// The README's BELKO example, the month as the README types it.
const Well kReadmeBelko = {
    "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n",
    "operator,Acme Oil\nwell,Smith #1\nfirst month,JAN\nfirst year,90\noil price ($/bbl),18.5\n"
    "annual price change,0.05\nseverance tax,0.07\nmonthly expense ($),1500\nannual expense change,0.03\n"
    "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\nproduction\nmonth,label,oil (bbl)\n"
    "1990-01,Jan 90,1000\n1990-02,Feb 90,800\n1990-03,Mar 90,640\n",
    "1\n12\ny\nn\n0\n",
    0,
    ""};

// A well with months shut in, typed ("shut in" at their prompts) and as an
// export writes it: a zero, an empty cell, a figure that is zero as a single.
const Well kShutInBelko = {
    "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n6\n"
    "1000\n800\nshut in\n512\nshut in\nshut in\n",
    "operator,Acme Oil\nwell,Smith #1\nfirst month,JAN\nfirst year,90\noil price ($/bbl),18.5\n"
    "annual price change,0.05\nseverance tax,0.07\nmonthly expense ($),1500\nannual expense change,0.03\n"
    "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\n"
    "Date,Oil (bbl),Gas (mcf)\n1990-01-31,1000,7\n1990-02-28,800,6\n1990-03-31,0,0\n1990-04-30,512,5\n"
    "1990-05-31,,\n1990-06-30,1e-50,0\n",
    "1\n3\ny\nn\n2\n3\ny\nn\n0\n",
    1,
    "Gas (mcf),7,6,0,5,,0"};

// Returns the drawn value as rounded decimal text. The same text goes into the keys and into the
// file, so the two cannot differ by rounding. Rounding may land on the upper bound: 0.9996 with
// three decimals becomes 1.000.
std::string number(std::mt19937& random, double low, double high, int decimals) {
  std::uniform_real_distribution<double> pick(low, high);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, pick(random));
  return text;
}

// A TARVO well that every rule takes: falling pressures, temperatures that
// keep Z within Gopal's equations.
Well randomTarvo(std::mt19937& random) {
  const bool tubing = random() % 2 == 0;
  const bool liquids = tubing && random() % 2 == 0;
  const int points = 2 + static_cast<int>(random() % 35);
  const std::string depth = number(random, 3000, 9000, 0), temperature = number(random, 150, 240, 1),
                    base = number(random, 14, 15.1, 2);
  Well well;
  well.typed = "  Op " + std::to_string(random() % 1000) + "\nW\nL\nC\nS\n" + (tubing ? "2" : "1") +
               (tubing ? (liquids ? "y" : "n") : "") + depth + "\n" + temperature + "\n" + base + "\n" +
               std::to_string(points) + "\n";
  well.file = "operator,Op " + well.typed.substr(5, well.typed.find('\n') - 5) +
              "\nwell,W\nlocation,L\ncounty,C\nstate,S\npressures measured at," + (tubing ? "tubing head" : "formation") +
              "\n" + (tubing ? std::string("liquids,") + (liquids ? "yes" : "no") + "\n" : "") + "depth (ft)," + depth +
              "\nformation temperature (F)," + temperature + "\npressure base," + base + "\n" +
              "Gas Gravity,Pressure (psig),Temperature,Cumulative production (mcf),note" +
              (liquids ? ",API gravity,gas-fluid ratio" : "") + "\n";
  double pressure = 5000;
  double cumulative = 0;
  for (int k = 0; k < points; ++k) {
    const std::string p = number(random, pressure - 120, pressure - 20, 1), t = number(random, 60, 100, 0),
                      c = number(random, cumulative, cumulative + 50000, 0), g = number(random, 0.6, 0.72, 3);
    pressure = std::stod(p);
    cumulative = std::stod(c) + 1;
    well.typed += p + "\n" + t + "\n" + c + "\n" + g + "\n";
    well.file += g + "," + p + "," + t + "," + c + ",x";
    if (liquids) {
      const std::string api = number(random, 40, 60, 1), gfr = number(random, 20000, 90000, 0);
      well.typed += api + "\n" + gfr + "\n";
      well.file += "," + api + "," + gfr;
    }
    well.file += "\n";
  }
  well.after = number(random, 100, 400, 0) + "\n" + number(random, 50, 300, 0) + "\n  ny" + "0\n";
  well.keptColumns = 1;
  well.kept = "note";
  for (int k = 0; k < points; ++k) well.kept += ",x";
  return well;
}

// A BELKO well, as a production export or as --csv writes one.
Well randomBelko(std::mt19937& random) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int first = static_cast<int>(random() % 12);
  const int year = 50 + static_cast<int>(random() % 50);
  const int months = 2 + static_cast<int>(random() % 60);
  const std::vector<std::string> economics = {number(random, 10, 60, 2),   number(random, 0, 0.1, 3),
                                              number(random, 0, 0.1, 3),   number(random, 300, 3000, 0),
                                              number(random, 0, 0.05, 3),  number(random, 0.5, 1, 3),
                                              number(random, 0.5, 1, 3),   number(random, 0, 0.2, 3)};
  static const char* const kNames[] = {"oil price ($/bbl)", "annual price change", "severance tax",
                                       "monthly expense ($)", "annual expense change", "division order interest",
                                       "working interest", "discount rate"};
  Well well;
  well.typed = std::string("abOp\nW\n") + kMonths[first] + "\n" + std::to_string(year) + "\n";
  well.file = std::string("operator,Op\nwell,W\nfirst month,") + kMonths[first] + "\nfirst year," + std::to_string(year) + "\n";
  for (std::size_t k = 0; k < economics.size(); ++k) {
    well.typed += economics[k] + "\n";
    well.file += std::string(kNames[k]) + "," + economics[k] + "\n";
  }
  well.typed += std::to_string(months) + "\n";
  well.file += "Date,Oil (bbl),Gas (mcf)\n";
  double barrels = 2000;
  int month = first, fullYear = 1900 + year;
  for (int k = 0; k < months; ++k) {
    const std::string b = number(random, barrels * 0.85, barrels * 0.99, 1);
    barrels = std::stod(b);
    well.typed += b + "\n";
    char date[48];
    std::snprintf(date, sizeof date, "%04d-%02d-28", fullYear, month + 1);
    well.file += std::string(date) + "," + b + ",7\n";
    if (++month == 12) {
      month = 0;
      ++fullYear;
    }
  }
  well.after = "1\n" + std::to_string(1 + random() % 30) + "\ny\n" + "3\n1\ny\nn\n" + "0\n";
  well.keptColumns = 1;
  well.kept = "Gas (mcf)";
  for (int k = 0; k < months; ++k) well.kept += ",7";
  return well;
}

// The path is what the shell runs; the name begins the program's error lines and selects its
// printer variable.
struct Program {
  const char* path;
  const char* name;
};
const Program kTarvo{TARVO_PROGRAM, "tarvo"};
const Program kBelko{BELKO_PROGRAM, "belko"};

// Typed, and loaded from the file: the same screens, report and CSV.
void expectSameAsTyped(const Program& program, const Well& well, bool screensToo) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv", well.file);
  const ProgramRun typed = run(program.path, folder.path, "", well.typed + well.after);
  const ProgramRun loaded = run(program.path, folder.path, "well.csv", well.after);
  ASSERT_EQ(typed.status, 0) << typed.errors;
  ASSERT_EQ(loaded.status, 0) << loaded.errors << "\n" << well.file;
  EXPECT_FALSE(typed.report.empty());
  EXPECT_EQ(loaded.report, typed.report);
  const auto [loadedWithout, kept] = withoutKept(loaded.csv, well.keptColumns);
  EXPECT_EQ(loadedWithout, typed.csv);
  EXPECT_EQ(kept, well.kept);
  if (screensToo) {
    EXPECT_EQ(loaded.screens, typed.screens);
  }
  // And the --csv file loads back to the same again, read and written in place.
  writeFile(folder.path + "/again.csv", typed.csv);
  const e2e::ScriptRun again = e2e::runWithInput("cd " + quoted(folder.path) + " && " +
                                                     (std::string(program.name) == "tarvo" ? "TARVO" : "BELKO") +
                                                     "_PRINTER='|cat > report.txt' " + program.path +
                                                     " again.csv --csv again.csv > /dev/null",
                                                 well.after);
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(e2e::readFile(folder.path + "/report.txt"), typed.report);
  EXPECT_EQ(e2e::readFile(folder.path + "/again.csv"), typed.csv);
}

TEST(WellFile, TheReadmeExamplesAsWellFilesGiveTheScreensAndReportsTyped) {
  expectSameAsTyped(kTarvo, kReadmeTarvo, true);
  expectSameAsTyped(kBelko, kReadmeBelko, true);
}

// The exports in examples/, each against the same figures typed in BELKO's
// units and time order: the same report and CSV file, and one line on
// standard error that says what was taken from where.
TEST(WellFile, TheExampleExportsGiveTheReportsOfTheSameFiguresTyped) {
  // Typed after the well's name: the economics, and after the months the
  // menu's steps.
  const std::string economics = "20\n0\n0\n500\n0\n1\n1\n0.1\n";
  const std::string after = "1\n12\ny\nn\n0\n";
  struct Example {
    const char* file;
    std::string typedMonths;  // from the first month to the months' figures
    std::string told;         // on standard error
    // The columns kept, their names and cells row by row; when empty, every
    // column after the first two, each row's in date order.
    std::size_t keptColumns = 0;
    std::string kept;
  };
  const std::vector<Example> examples = {
      {"agency-metric-export.csv",
       // The cubic metres over 0.158987294928 m3 a barrel.
       "Jul\n2018\n" + economics +
           "18\n2400.19178999689\n2290.74908259137\n2207.09459934463\n2122.18215394379\n2030.35091669548\n"
           "1959.2760549896\n1880.6534203592\n1815.86836942375\n1742.90656448674\n1685.04030539876\n"
           "1624.65812200261\n1569.93676829985\n1510.81254705779\n1464.26794735659\n1412.06251796201\n"
           "1364.88893718377\n1320.2312807137\n1277.46056747476\n",
       "months from 'Production Month', oil from 'Oil (m3)' converted to bbl", 0, ""},
      {"database-newest-first.csv",
       "Mar\n2020\n" + economics +
           "14\n1850\n1772\n1701\n1630\n1566\n1503\n1446\n1389\n1337\n1286\n1239\n1193\n1150\n1109\n",
       "months from 'PROD_DATE', oil from 'OIL_BBL', rows put in time order (the file is newest first)", 0, ""},
      // Semicolons, decimal points, CR LF, BELKO's own names: nothing told.
      {"jones-2-export.csv",
       "Jan\n2019\n" + economics +
           "24\n2400.0\n2292.0\n2188.9\n2090.4\n1996.3\n1906.5\n1820.7\n1738.7\n1660.5\n1585.8\n1514.4\n"
           "1446.3\n1381.2\n1319.0\n1259.7\n1203.0\n1148.9\n1097.2\n1047.8\n1000.6\n955.6\n912.6\n871.5\n"
           "832.3\n",
       "", 0, ""},
      // Excel's "CSV UTF-8": a byte order mark, CR LF, US dates, quoted
      // thousands, a month of no oil, a row of totals.
      {"excel-utf8-export.csv",
       "Jan\n2021\n" + economics + "8\n2150\n1985\n1872\nshut in\n1760\n1668\n1590\n1519\n",
       "months from 'Prod Date', read month first (m/d/y), oil from 'Oil Production'", 2,
       "Gas Production,Water Production,3870,410,3573,398,3370,386,0,0,3168,377,3002,365,2862,352,2734,341"},
      // LibreOffice's plain CSV in a decimal-comma locale: Windows-1252,
      // semicolons, day-first dates, points between thousands; cubic metres
      // over 0.158987294928 m3 a barrel.
      {"libreoffice-semicolon-export.csv",
       "Jan\n2020\n" + economics +
           "6\n7865.40836842535\n7484.8748168142\n6926.96860147688\n6621.91277911092\n6279.74707319941\n"
           "5982.86800483502\n",
       "read as Windows-1252 (Latin-1) text, not UTF-8\nbelko: libreoffice-semicolon-export.csv: oil from 'Oil (m3)' "
       "converted to bbl",
       2, "Water (m3),Remark,40,,41,,43,Pumpe 45\xC2\xB0" "C,44,,46,,47,"},
      // A Year and a Month column, a units row in thousands of barrels, a
      // month left out (shut in).
      {"year-month-export.csv",
       "Sep\n2017\n" + economics + "7\n3250\n3080\n2940\nshut in\n2710\n2620\n2530\n",
       "months from 'Year' and 'Month', oil from 'Oil' in Mbbl (the row under the header) converted to bbl, "
       "2017-12 is missing: shut in",
       2, "Gas (MMcf),Water (Mbbl),6.1,0.42,5.8,0.44,5.5,0.45,,,5.1,0.47,4.9,0.48,4.7,0.50"},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.file);
    const e2e::ScratchFolder folder;
    const std::string file = e2e::readFile(std::string(EXAMPLES_FOLDER) + "/" + example.file);
    ASSERT_FALSE(file.empty());
    writeFile(folder.path + "/" + example.file, file);
    const ProgramRun typed = run(kBelko.path, folder.path, "", "abOp\nW\n" + example.typedMonths + after);
    // The file gives the start screens' keys, the first month and year and the months.
    const ProgramRun loaded = run(kBelko.path, folder.path, example.file, "Op\nW\n" + economics + after);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    ASSERT_EQ(loaded.status, 0) << loaded.errors;
    EXPECT_FALSE(typed.report.empty());
    EXPECT_EQ(loaded.report, typed.report);
    // The export's other columns are kept beside BELKO's, each row beside
    // its month: the file's rows sorted by their dates.
    std::string kept = example.kept;
    std::size_t keptColumns = example.keptColumns;
    if (kept.empty()) {
      const char separator = file.find(';') != std::string::npos ? ';' : ',';
      std::vector<std::vector<std::string>> rows;
      for (std::size_t at = 0; at < file.size();) {
        const std::size_t end = file.find('\n', at);
        const std::size_t last = file[end - 1] == '\r' ? end - 1 : end;
        std::vector<std::string> cells;
        for (std::size_t from = at; from <= last;) {
          const std::size_t comma = std::min(file.find(separator, from), last);
          cells.push_back(file.substr(from, comma - from));
          from = comma + 1;
        }
        rows.push_back(cells);
        at = end + 1;
      }
      std::sort(rows.begin() + 1, rows.end());
      for (const std::vector<std::string>& cells : rows) {
        for (std::size_t k = 2; k < cells.size(); ++k) kept += (kept.empty() ? "" : ",") + cells[k];
      }
      keptColumns = rows.front().size() - 2;
    }
    const auto [loadedWithout, loadedKept] = withoutKept(loaded.csv, keptColumns);
    EXPECT_EQ(loadedWithout, typed.csv);
    EXPECT_EQ(loadedKept, kept);
    EXPECT_EQ(typed.errors, "");
    EXPECT_EQ(loaded.errors, example.told.empty() ? "" : std::string("belko: ") + example.file + ": " + example.told + "\n");
  }
}

// A production export's dates give the first month and the year with its
// four digits: the same screens as that year typed.
TEST(WellFile, AnExportsFirstDateIsTheFirstMonthAndYearAsTyped) {
  Well well = kReadmeBelko;
  well.typed.replace(well.typed.find("JAN\n90\n"), 7, "Jan\n2019\n");
  well.file.erase(well.file.find("first month,JAN\nfirst year,90\n"), 29);
  well.file.replace(well.file.find("production\n"), std::string::npos,
                    "Date,Oil (bbl),Gas (mcf)\n2019-01-31,1000,5\n2019-02-28,800,4\n2019-03-31,640,3\n");
  well.keptColumns = 1;
  well.kept = "Gas (mcf),5,4,3";
  expectSameAsTyped(kBelko, well, true);
}

// The year an export's dates give is taken with its four digits, so that
// every output names the calendar year: the prompt's echo, the report's
// months, the --csv months and --field's limit month. The same well with
// the year as two digits (as typed at the prompt) has the same calendar
// months in the --csv file and the field's table, its labels in two digits.
TEST(WellFile, AnExportsYearIsTheCalendarYearInEveryOutput) {
  const std::string economics =
      "oil price ($/bbl),18.5\nannual price change,0\nseverance tax,0\nmonthly expense ($),9000\n"
      "annual expense change,0\ndivision order interest,1\nworking interest,1\ndiscount rate,0.1\n";
  const std::string dated = "operator,Op\nwell,W\n" + economics +
                            "Date,Oil (bbl)\n2019-11-30,1000\n2019-12-31,800\n2020-01-31,640\n";
  const std::string twoDigits = "operator,Op\nwell,W\nfirst month,Nov\nfirst year,19\n" + economics +
                                "oil (bbl)\n1000\n800\n640\n";
  const std::string after = "1\n12\ny\nn\n0\n";
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/dated.csv", dated);
  writeFile(folder.path + "/two.csv", twoDigits);
  const ProgramRun four = run(BELKO_PROGRAM, folder.path, "dated.csv", after);
  ASSERT_EQ(four.status, 0) << four.errors;
  const ProgramRun two = run(BELKO_PROGRAM, folder.path, "two.csv", after);
  ASSERT_EQ(two.status, 0) << two.errors;
  struct Shown {
    const ProgramRun& run;
    std::vector<std::string> lines;  // each in the screens, the report or the CSV file
  };
  const std::vector<Shown> shown = {
      {four,
       {"(yy):  2019\n", "              Feb 2020 ", "\r\n2019-11,Nov 2019,1000\r\n2019-12,Dec 2019,800\r\n2020-01,Jan 2020,640\r\n",
        "\r\n1,2020-02,Feb 2020,4,"}},
      {two,
       {"(yy):  19\n", "              Feb 20 ", "\r\n2019-11,Nov 19,1000\r\n2019-12,Dec 19,800\r\n2020-01,Jan 20,640\r\n",
        "\r\n1,2020-02,Feb 20,4,"}},
  };
  for (const Shown& s : shown) {
    for (const std::string& line : s.lines) {
      EXPECT_TRUE(s.run.screens.find(line) != std::string::npos || s.run.report.find(line) != std::string::npos ||
                  s.run.csv.find(line) != std::string::npos)
          << line << "\n" << s.run.csv;
    }
  }
  // The field's limit months, the same calendar months for both: 4 and 2
  // months from Feb 2020.
  const e2e::ScriptRun field = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " --field dated.csv two.csv", "");
  ASSERT_EQ(field.status, 0) << field.errors;
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < field.output.size();) {
    const std::size_t end = field.output.find('\n', at);
    rows.push_back(field.output.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), 4u) << field.output;
  auto limitMonths = [](std::string row) {
    std::string months;
    for (std::size_t at = 0; (at = row.find(",2020-", at)) != std::string::npos; at += 8) months += row.substr(at + 1, 7) + " ";
    return months;
  };
  EXPECT_EQ(limitMonths(rows[1]), "2020-05 2020-03 ") << rows[1];
  EXPECT_EQ(limitMonths(rows[2]), limitMonths(rows[1])) << rows[2];
}

// Months shut in, typed or from the file: the same screens (each such
// month's prompt followed by the words), report and CSV file, whose months
// shut in load back as such; the projections start after the last month.
TEST(WellFile, MonthsShutInLoadedRunAsTypedAndTheirCsvLoadsBack) {
  expectSameAsTyped(kBelko, kShutInBelko, true);
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv", kShutInBelko.file);
  const ProgramRun loaded = run(BELKO_PROGRAM, folder.path, "well.csv", kShutInBelko.after);
  ASSERT_EQ(loaded.status, 0) << loaded.errors;
  EXPECT_EQ(loaded.errors, "");
  for (const char* line : {"Enter data point  3 ? shut in\n", "Enter data point  4 ? 512\n",
                           "Enter data point  5 ? shut in\n", "Enter data point  6 ? shut in\n"}) {
    EXPECT_NE(loaded.screens.find(line), std::string::npos) << line << "\n" << loaded.screens;
  }
  EXPECT_NE(loaded.csv.find("\r\n1990-05,May 90,0,\r\n1990-06,Jun 90,0,0\r\nprojection 1"), std::string::npos)
      << loaded.csv;
  EXPECT_NE(loaded.csv.find("\r\n1,1990-07,Jul 90,7,"), std::string::npos) << loaded.csv;
  EXPECT_NE(loaded.report.find("              Jul 90         "), std::string::npos) << loaded.report;
}

// A gas well as a metric export, its readings newest first: TARVO's report
// and CSV file of the same figures typed in its units and in date order.
TEST(WellFile, TheMetricGasExportGivesTheReportOfTheSameFiguresTyped) {
  const std::string file = e2e::readFile(std::string(EXAMPLES_FOLDER) + "/tarvo-metric-export.csv");
  ASSERT_FALSE(file.empty());
  // m over 0.3048, deg C x 9/5 + 32, kPa over 6.894757293168, e3m3 x 35.3146667.
  const Well well = {"  Acme Gas\nMetric #1\n\n\nAlberta\n1"
                     "8000\n194\n14.6959487755142\n4\n2900.75475460434\n86\n0\n0.65\n2610.6792791439\n87.8\n"
                     "353146.667\n0.65\n2320.60380368347\n84.2\n706293.334\n0.66\n2030.52832822304\n86\n"
                     "1059440.001\n0.66\n",
                     file, "500\n100\n  ny0\n",
                     // The date, kept beside TARVO's columns, in date order.
                     1, "Test Date,2016-03-15,2017-03-20,2018-03-12,2019-03-18"};
  expectSameAsTyped(kTarvo, well, true);
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv", file);
  const ProgramRun loaded = run(TARVO_PROGRAM, folder.path, "well.csv", well.after);
  EXPECT_EQ(loaded.errors,
            "tarvo: well.csv: depth from 'Depth (m)' converted to ft, formation temperature from 'Formation "
            "temperature (\xC2\xB0" "C)' converted to \xC2\xB0" "F, pressure base from 'Pressure base (kPa)' converted to "
            "psia, pressure from 'Pressure (kPa)' converted to psig, temperature from 'Temperature (\xC2\xB0" "C)' "
            "converted to \xC2\xB0" "F, cumulative production from 'Cumulative production (e3m3)' converted to mcf, "
            "readings put in date order from 'Test Date'\n");
}

// A month an export leaves out between two it gives is shut in, whatever
// the rows' order: the same run as the months typed oldest first.
TEST(WellFile, AMonthLeftOutOfANewestFirstExportIsShutIn) {
  Well well = kShutInBelko;
  well.file.replace(well.file.find("Date,"), std::string::npos,
                    "Production Date,Oil (bbl),Gas (mcf)\n06/30/1990,1e-50,0\n05/31/1990,,\n04/30/1990,512,5\n"
                    "02/28/1990,800,6\n01/31/1990,1000,7\n");
  // The gas kept beside the months in time order, the month left out empty.
  well.kept = "Gas (mcf),7,6,,5,,0";
  expectSameAsTyped(kBelko, well, true);
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv", well.file);
  const ProgramRun loaded = run(BELKO_PROGRAM, folder.path, "well.csv", well.after);
  EXPECT_EQ(loaded.errors,
            "belko: well.csv: months from 'Production Date', read month first (m/d/y), rows put in time order (the "
            "file is newest first), 1990-03 is missing: shut in\n");
}

// A session saved from a well file with months shut in keeps them by the
// words, and replays the same run without the file.
TEST(WellFile, ASessionSavedFromMonthsShutInReplaysThem) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv", kShutInBelko.file);
  const ProgramRun loaded = run(BELKO_PROGRAM, folder.path, "well.csv --save s.belko", kShutInBelko.after);
  ASSERT_EQ(loaded.status, 0) << loaded.errors;
  const std::string session = e2e::readFile(folder.path + "/s.belko");
  EXPECT_NE(session.find("@month 3 oil: shut in\n"), std::string::npos) << session;
  EXPECT_NE(session.find("@month 6 oil: shut in\n"), std::string::npos) << session;
  // It is left at its ending answer, the main menu's 0, typed again.
  const ProgramRun replayed = run(BELKO_PROGRAM, folder.path, "s.belko", "0\n");
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.report, loaded.report);
  // The session holds the answers, not the file's other columns.
  EXPECT_EQ(replayed.csv, withoutKept(loaded.csv, kShutInBelko.keptColumns).first);
  EXPECT_EQ(replayed.screens, loaded.screens);
}

// A tubing-head file without its liquids answer, with the liquids' columns:
// the keyboard's "no" leaves them unasked, and the readings go on.
TEST(WellFile, LiquidsColumnsTheKeyboardLeavesUnaskedArePassedOver) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv",
            "operator,A\npressures measured at,tubing head\ndepth,5000\nformation temperature,150\n"
            "pressure base,14.65\npressure,temperature,cumulative production,gas gravity,API gravity,gas-fluid ratio\n"
            "3000,70,0,0.7,45,5000\n2500,70,1000000,0.7,45,5000\n");
  const std::string after = "500\n100\n  ny0\n";
  const ProgramRun loaded = run(TARVO_PROGRAM, folder.path, "well.csv", "W\nL\nC\nS\nn" + after);
  const ProgramRun typed = run(TARVO_PROGRAM, folder.path, "",
                               "  A\nW\nL\nC\nS\n2n5000\n150\n14.65\n2\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n" +
                                   after);
  ASSERT_EQ(typed.status, 0) << typed.errors;
  ASSERT_EQ(loaded.status, 0) << loaded.errors;
  EXPECT_FALSE(typed.report.empty());
  EXPECT_EQ(loaded.report, typed.report);
}

TEST(WellFile, RandomWellsLoadedRunAsTyped) {
  // A fixed seed makes a failure repeatable. The wells share one generator, so an added or removed
  // draw in either well function changes the wells after it too.
  std::mt19937 random(24);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE("well " + std::to_string(k));
    expectSameAsTyped(kTarvo, randomTarvo(random), false);
    expectSameAsTyped(kBelko, randomBelko(random), false);
  }
}

// A file as Excel's "CSV UTF-8" saves it (a byte order mark), as Windows
// ends its lines (CR LF), both, or as Notepad's "Unicode" (UTF-16 with its
// mark): each reads as the file itself, in both programs.
TEST(WellFile, AByteOrderMarkAndCrLfLineEndsReadAsThePlainFile) {
  std::mt19937 random(7);
  const std::vector<std::pair<const Program*, Well>> wells = {{&kTarvo, kReadmeTarvo},
                                                              {&kBelko, kReadmeBelko},
                                                              {&kTarvo, randomTarvo(random)},
                                                              {&kBelko, randomBelko(random)}};
  auto crLf = [](const std::string& text) {
    std::string ended;
    for (const char c : text) ended += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return ended;
  };
  const std::string mark = "\xEF\xBB\xBF";
  // Notepad's "Unicode" (little-endian) and its big-endian twin, each with
  // its mark: the UTF-8 text as UTF-16 units.
  auto utf16 = [](const std::string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    auto unit = [&](unsigned value) {
      const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
      out += little ? std::string{low, high} : std::string{high, low};
    };
    for (std::size_t at = 0; at < text.size();) {
      const unsigned char lead = static_cast<unsigned char>(text[at]);
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      unsigned point = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) point = point << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
      at += static_cast<std::size_t>(length);
      if (point < 0x10000) {
        unit(point);
      } else {
        unit(0xD800 + ((point - 0x10000) >> 10));
        unit(0xDC00 + ((point - 0x10000) & 0x3FF));
      }
    }
    return out;
  };
  for (const auto& [program, well] : wells) {
    const e2e::ScratchFolder folder;
    writeFile(folder.path + "/well.csv", well.file);
    const ProgramRun plain = run(program->path, folder.path, "well.csv", well.after);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    for (const auto& [what, file] : std::vector<std::pair<std::string, std::string>>{
             {"a byte order mark", mark + well.file},
             {"CR LF", crLf(well.file)},
             {"both", mark + crLf(well.file)},
             {"UTF-16 little-endian, CR LF", utf16(crLf(well.file), true)},
             {"UTF-16 big-endian", utf16(well.file, false)}}) {
      SCOPED_TRACE(std::string(program->name) + ", " + what);
      writeFile(folder.path + "/well.csv", file);
      const ProgramRun shaped = run(program->path, folder.path, "well.csv", well.after);
      EXPECT_EQ(shaped.status, 0) << shaped.errors;
      EXPECT_EQ(shaped.report, plain.report);
      EXPECT_EQ(shaped.csv, plain.csv);
      EXPECT_EQ(shaped.screens, plain.screens);
    }
  }
}

// The same wells as exports and spreadsheets write them in other locales
// and shapes: each reads as the plain file.
TEST(WellFile, ExportShapesReadAsThePlainFile) {
  auto replaced = [](std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) {
      for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    }
    return text;
  };
  struct Case {
    const Program& program;
    const char* what;
    std::string plain, shaped, after;
  };
  const std::vector<Case> cases = {
      {kBelko, "a tab file", kReadmeBelko.file, replaced(kReadmeBelko.file, {{",", "\t"}}), kReadmeBelko.after},
      {kBelko, "a semicolon file with decimal commas", kReadmeBelko.file,
       replaced(kReadmeBelko.file, {{",", ";"}, {"18.5", "18,5"}, {"0.05", "0,05"}, {"0.875", "0,875"}, {"1500", "1.500"},
                                    {"0.1\n", "0,1\n"}, {"0.07", "0,07"}, {"0.03", "0,03"}}),
       kReadmeBelko.after},
      {kTarvo, "a comma file with quoted thousands", kReadmeTarvo.file,
       replaced(kReadmeTarvo.file, {{",1000000,", ",\"1,000,000\","}, {",2000000,", ",\"2,000,000\","}}), kReadmeTarvo.after},
      {kTarvo, "a semicolon file with points between thousands", kReadmeTarvo.file,
       replaced(kReadmeTarvo.file, {{",", ";"}, {"14.65", "14,65"}, {"0.7", "0,7"}, {"1000000", "1.000.000"},
                                    {"2000000", "2.000.000"}}),
       kReadmeTarvo.after},
      {kBelko, "one column under a name row", kReadmeBelko.file,
       replaced(kReadmeBelko.file, {{"month,label,oil (bbl)\n", "oil (bbl)\n"}, {"1990-01,Jan 90,", ""},
                                    {"1990-02,Feb 90,", ""}, {"1990-03,Mar 90,", ""}}),
       kReadmeBelko.after},
      {kTarvo, "an export's units row and totals", kReadmeTarvo.file,
       replaced(kReadmeTarvo.file, {{"gas gravity\n", "gas gravity\npsig,F,mcf,\n"}}) + "Total,,3000000,\n",
       kReadmeTarvo.after},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program.name) + ", " + c.what);
    const e2e::ScratchFolder folder;
    writeFile(folder.path + "/well.csv", c.plain);
    const ProgramRun plain = run(c.program.path, folder.path, "well.csv", c.after);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    writeFile(folder.path + "/well.csv", c.shaped);
    const ProgramRun shaped = run(c.program.path, folder.path, "well.csv", c.after);
    EXPECT_EQ(shaped.status, 0) << shaped.errors << "\n" << c.shaped;
    EXPECT_EQ(shaped.report, plain.report);
    EXPECT_EQ(shaped.csv, plain.csv);
  }
}

// FILE --csv FILE keeps the columns the program does not read, each cell
// as it was, and a second rewrite changes nothing.
TEST(WellFile, ACsvRewriteKeepsTheColumnsTheProgramDoesNotRead) {
  // The README well's economic values, from the oil price to the table.
  const std::size_t priceAt = kReadmeBelko.file.find("oil price");
  const std::string economics = kReadmeBelko.file.substr(priceAt, kReadmeBelko.file.find("production") - priceAt);
  struct Case {
    const Program& program;
    std::string file, after, keptHeader, keptRow;
  };
  const std::vector<Case> cases = {
      {kBelko,
       "API,42-123\noperator,A\nLease,\"Jones, North\"\nwell,W\nfirst month,Jan\nfirst year,90\n" +
           economics +
           "Date,Oil (bbl),Gas (mcf),Remark,Water (bbl)\n1990-01-31,1000,7,\"shut, then on\",\n"
           "1990-02-28,800,6,,1.5\n1990-03-31,640,5, x ,2\n",
       kReadmeBelko.after, "month,label,oil (bbl),Gas (mcf),Remark,Water (bbl)", "1990-02,Feb 90,800,6,,1.5"},
      // A units row's units go with the names of the columns kept.
      {kBelko,
       "operator,A\nwell,W\n" +
           economics +
           "Year,Month,Oil,Gas,Water (bbl),Days\n,,Mbbl, MMcf ,m3,\n1990,1,1,0.007,,31\n1990,2,0.8,0.006,1.5,28\n"
           "1990,3,0.64,0.005,2,31\n",
       kReadmeBelko.after, "month,label,oil (bbl),Gas (MMcf),Water (bbl),Days", "1990-02,Feb 1990,800,0.006,1.5,28"},
      {kTarvo,
       kReadmeTarvo.file.substr(0, kReadmeTarvo.file.find("pressure (psig)")) +
           "Well test,pressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity\n"
           "DST 1,3000,70,0,0.7\n,2500,70,1000000,0.7\n\"a \"\"b\"\"\",2000,70,2000000,0.7\n",
       kReadmeTarvo.after, "pressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity,Well test",
       "2000,70,2000000,0.7,\"a \"\"b\"\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.name);
    const e2e::ScratchFolder folder;
    writeFile(folder.path + "/w.csv", c.file);
    const std::string variable = std::string(c.program.name) == "tarvo" ? "TARVO" : "BELKO";
    const std::string command = "cd " + quoted(folder.path) + " && " + variable + "_PRINTER='|cat > /dev/null' " +
                                c.program.path + " w.csv --csv w.csv > /dev/null";
    const e2e::ScriptRun first = e2e::runWithInput(command, c.after);
    ASSERT_EQ(first.status, 0) << first.errors;
    const std::string once = e2e::readFile(folder.path + "/w.csv");
    EXPECT_NE(once.find(c.keptHeader + "\r\n"), std::string::npos) << once;
    EXPECT_NE(once.find("\r\n" + c.keptRow + "\r\n"), std::string::npos) << once;
    if (c.file.find("API,42-123") != std::string::npos) {
      // The named values BELKO does not know, after its own, before the table.
      EXPECT_NE(once.find("discount rate,0.1\r\nAPI,42-123\r\nLease,\"Jones, North\"\r\nproduction\r\n"),
                std::string::npos)
          << once;
    }
    const e2e::ScriptRun second = e2e::runWithInput(command, c.after);
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), once);
  }
}

// LibreOffice's default CSV (Latin-1, the degree sign a byte 0xB0) reads
// as the UTF-8 file, and a line on standard error says how it was read.
TEST(WellFile, Latin1TextReadsAsTheUtf8FileAndIsSaidSo) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/well.csv", kReadmeTarvo.file);
  const ProgramRun utf8 = run(kTarvo.path, folder.path, "well.csv", kReadmeTarvo.after);
  std::string latin1 = kReadmeTarvo.file;
  for (std::size_t at; (at = latin1.find("\xC2\xB0")) != std::string::npos;) latin1.replace(at, 2, "\xB0");
  writeFile(folder.path + "/well.csv", latin1);
  const ProgramRun read = run(kTarvo.path, folder.path, "well.csv", kReadmeTarvo.after);
  ASSERT_EQ(read.status, 0) << read.errors;
  EXPECT_EQ(read.errors, "tarvo: well.csv: read as Windows-1252 (Latin-1) text, not UTF-8\n");
  EXPECT_EQ(utf8.errors, "");
  EXPECT_EQ(read.report, utf8.report);
  EXPECT_EQ(read.csv, utf8.csv);
}

// Names with blanks at their ends, and one that the header's width cuts to
// blanks: the --csv file loads back to the same screens, report and file.
TEST(WellFile, NamesKeepTheirBlanksOnACsvRoundTrip) {
  struct Case {
    const Program& program;
    const char* what;
    std::string typed, after;
  };
  const std::string tarvoRest = kReadmeTarvo.typed.substr(kReadmeTarvo.typed.find("\n\n\nTexas"));
  const std::string belkoRest = kReadmeBelko.typed.substr(kReadmeBelko.typed.find("\nJAN"));
  const std::vector<Case> cases = {
      {kTarvo, "blanks at both ends", "   Acme   \n Smith #1" + tarvoRest, kReadmeTarvo.after},
      {kTarvo, "cut to blanks", "  " + std::string(80, ' ') + "X\n Smith #1" + tarvoRest, kReadmeTarvo.after},
      {kBelko, "blanks at both ends", "ab  Acme Oil \n Smith #1 " + belkoRest, kReadmeBelko.after},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program.name) + ", " + c.what);
    const e2e::ScratchFolder folder;
    const ProgramRun typed = run(c.program.path, folder.path, "", c.typed + c.after);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    writeFile(folder.path + "/well.csv", typed.csv);
    const ProgramRun loaded = run(c.program.path, folder.path, "well.csv", c.after);
    ASSERT_EQ(loaded.status, 0) << loaded.errors << "\n" << typed.csv;
    EXPECT_EQ(loaded.csv, typed.csv);
    EXPECT_EQ(loaded.report, typed.report);
  }
}

// The memory a run of a program on a file took at its peak, in KiB, and its
// status; its standard input and output are /dev/null.
std::pair<long, int> peakMemory(const char* program, const std::string& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> arguments = {const_cast<char*>(program), const_cast<char*>(file.c_str()), nullptr};
  pid_t child = 0;
  const int started = posix_spawn(&child, program, &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return {-1, -1};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

#if defined(__SANITIZE_ADDRESS__)
#define TARVO_BELKO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_BELKO_SANITIZED 1
#endif
#endif

// Reading takes memory of the order of the file's: a 50 MB line of commas
// and a table of half a million readings are refused in under 100 MiB.
TEST(WellFile, ALongFileIsRefusedInMemoryOfTheOrderOfItsSize) {
#ifdef TARVO_BELKO_SANITIZED
  GTEST_SKIP() << "a sanitizer's memory is not the program's";
#endif
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/line.csv", std::string(50'000'000, ',') + "\n");
  std::string readings = "pressure,temperature,cumulative production,gas gravity\n";
  readings.reserve(8'000'000);
  for (int k = 0; readings.size() < 8'000'000; ++k) readings += "3000,70," + std::to_string(k) + ",0.7\n";
  writeFile(folder.path + "/readings.csv", readings);
  for (const auto& [program, file] : {std::pair{kBelko.path, "/line.csv"}, std::pair{kTarvo.path, "/line.csv"},
                                      std::pair{kTarvo.path, "/readings.csv"}}) {
    const auto [kib, status] = peakMemory(program, folder.path + file);
    EXPECT_EQ(status, 2) << program << file;
    EXPECT_LT(kib, 100 * 1024) << program << file;
  }
}

// Every fault a file can have: one line each on standard error naming the
// file, the row and the column, status 2, nothing on standard output.
TEST(WellFile, EveryFaultIsToldBeforeAnyScreenWithItsRowAndColumn) {
  const std::string tarvoHead =
      "operator,A\npressures measured at,formation\ndepth,5000\nformation temperature,150\npressure base,14.65\n"
      "pressure,temperature,cumulative production,gas gravity\n";
  const std::string belkoHead = "operator,A\nfirst month,Jan\nfirst year,90\nmonth,oil\n";
  std::string manyReadings = tarvoHead;
  for (int k = 0; k < 37; ++k) manyReadings += std::to_string(3000 - k) + ",70," + std::to_string(k * 1000) + ",0.7\n";
  std::string manyFaults = belkoHead;
  for (int k = 1; k <= 12; ++k) manyFaults += "1990-" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ",x\n";
  struct Case {
    const Program& program;
    const char* what;
    std::string file;
    std::string errors;  // after "<program>: w.csv: "
  };
  const std::vector<Case> cases = {
      {kTarvo, "neither UTF-8 nor Windows-1252", tarvoHead + "3000,\xFF\x81,0,0.7\n",
       "row 7, column 2: the file is not UTF-8 text\n"},
      {kTarvo, "Windows-1252, its fault told after the line that says so", tarvoHead + "3000,\xFF,0,0.7\n",
       "read as Windows-1252 (Latin-1) text, not UTF-8\n<program>: <file>: row 7, column 2: '\xC3\xBF' is not a number\n"},
      {kTarvo, "a byte order mark in the middle", tarvoHead + "\xEF\xBB\xBF" "3000,70,0,0.7\n",
       "row 7, column 1: a byte order mark after the start of the file\n"},
      {kTarvo, "a cell with a line break", "operator,\"A\nB\"\n", "row 1, column 2: a cell holds a line break\n"},
      {kTarvo, "an empty file", "", "the file holds no rows\n"},
      {kBelko, "two tables", belkoHead + "1990-01,5\n\nproduction\nmonth,oil\n1990-02,4\n",
       "row 7: a second table; a well file holds one, from row 4\n"},
      {kBelko, "a row of the wrong width", belkoHead + "1990-01,5,6\n", "row 5, column 3: a cell past the table's 2 columns\n"},
      {kBelko, "thousands separators", belkoHead + "1990-01,1 500\n",
       "row 5, column 2: a number with a thousands separator; write it without\n"},
      {kBelko, "a cell's control characters", belkoHead + "1990-01,\"\x1b]0;title\x07\x1b[2J\"\n",
       "row 5, column 2: '\\x1B]0;title\\x07\\x1B[2J' is not a number\n"},
      {kTarvo, "a workbook", "PK\x03\x04\x14\x00\x06\x00",
       "a spreadsheet workbook: save it as CSV UTF-8 (comma or semicolon)\n"},
      {kBelko, "a month the dialogue refuses, though the file lacks the economics",
       belkoHead + "1990-01,5\n1990-02,1e39\n", "row 6, column 2: '1e39' is refused: Redo from start\n"},
      {kBelko, "a month twice", belkoHead + "1990-01,5\n1990-02,4\n1990-01,3\n",
       "row 7, column 1: 1990-01 twice (rows 5 and 7)\n"},
      {kBelko, "a day the month lacks", "month,oil\n1990-02-31,5\n1990-03-31,4\n",
       "row 2, column 1: '1990-02-31' is no date: February 1990 has 28 days\n"},
      {kBelko, "a unit not known", "date,oil (gal)\n1990-02,5\n1990-03,4\n",
       "row 1, column 2: 'gal' is not a unit of oil volume this program knows; write bbl, Mbbl or m3\n"},
      {kBelko, "a table the dialogue refuses, though the file lacks the economics", belkoHead + "1990-01,5\n",
       "'1' is refused: The number of entry points must be a whole number from 2 to 9999999\n"},
      {kBelko, "a first month that is not the table's", belkoHead + "1990-02,5\n",
       "row 2, column 2: the first month is not the table's first, 1990-02\n"},
      {kTarvo, "more than 36 readings", manyReadings, "row 43: more than 36 readings (37)\n"},
      {kBelko, "a value the prompt refuses",
       std::string(kReadmeBelko.file).replace(kReadmeBelko.file.find("change,0.05"), 11, "change,15"),
       "row 6, column 2: '15' is refused: An annual change must be below 12\n"},
      {kTarvo, "a reading whose Z falls outside the correlation", tarvoHead + "3000,70,0,0.7\n3000,70,10,2\n",
       "row 8, column 4: reading 2 is refused: Point No. 2: reduced temp. 0.7410 at the formation, Z needs 1.05 to "
       "3.0\n"},
      {kTarvo, "a formation temperature that puts every reading outside the equations",
       std::string(tarvoHead).replace(tarvoHead.find("temperature,150"), 15, "temperature,1900") +
           "3000,70,0,0.7\n2500,70,1000000,0.7\n",
       "row 4, column 2: '1900' is refused: reading 1 is refused with it: Point No. 1: reduced temp. 6.0381 at the "
       "formation, Z needs 1.05 to 3.0\n"},
      {kBelko, "negative months", belkoHead + "1990-01,5\n1990-02,-3\n1990-03,4\n1990-04,-1e3\n",
       "row 6, column 2: '-3' barrels: a month's oil cannot be negative\n"
       "<program>: <file>: row 8, column 2: '-1e3' barrels: a month's oil cannot be negative\n"},
      {kBelko, "every month shut in", belkoHead + "1990-01,0\n1990-02,\n1990-03,0.0\n",
       "row 4: every month is shut in (0 or empty); the fits need two months of oil at least\n"},
      {kBelko, "one month of oil", belkoHead + "1990-01,0\n1990-02,7\n",
       "row 4: one month of oil, the others shut in (0 or empty); the fits need two months of oil at least\n"},
      {kBelko, "more than ten faults", manyFaults, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::ScratchFolder folder;
    writeFile(folder.path + "/w.csv", c.file);
    const e2e::ScriptRun r = e2e::runWithInput(std::string(c.program.path) + " " + quoted(folder.path + "/w.csv"), "");
    EXPECT_EQ(r.status, 2) << r.errors;
    EXPECT_EQ(r.output, "");
    const std::string prefix = std::string(c.program.name) + ": " + folder.path + "/w.csv: ";
    if (!c.errors.empty()) {
      std::string errors = c.errors;
      for (std::size_t at; (at = errors.find("<program>: <file>: ")) != std::string::npos;) errors.replace(at, 19, prefix);
      for (std::size_t at; (at = errors.find("belko: W.CSV")) != std::string::npos;) errors.replace(at, 12, prefix);
      EXPECT_EQ(r.errors, prefix + errors);
    } else {
      // Ten lines, then how many more.
      EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 11) << r.errors;
      EXPECT_NE(r.errors.find(prefix + "row 5, column 2: 'x' is not a number\n"), std::string::npos) << r.errors;
      EXPECT_NE(r.errors.find(prefix + "and 2 more faults\n"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), c.file) << "the file is left as it was";
  }
}

TEST(WellFile, AFolderADeviceOrAFileGivenTwiceIsToldAtOnce) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/w.csv", kReadmeBelko.file);
  struct Case {
    std::string arguments;
    std::string error;
  };
  for (const Case& c : {Case{"--well " + quoted(folder.path), "belko: the well file '" + folder.path +
                                                                    "' cannot be read: it is a folder, not a well file\n"},
                        Case{"--well /dev/zero", "belko: the well file '/dev/zero' cannot be read: it is not a regular "
                                                 "file (a FIFO, a device or a socket)\n"},
                        Case{"--well w.csv --well w.csv", "belko: option '--well' given twice\n"},
                        Case{"w.csv --well w.csv", "belko: option '--well' as well as a file 'w.csv': the answers "
                                                   "come from one file\n"},
                        Case{"--well w.csv --save ./w.csv", "belko: the session file './w.csv' and the well file "
                                                            "'w.csv' are one file; give each its own\n"}}) {
    // A program that read /dev/zero would never reach its end; timeout stops it after 10 seconds
    // with status 124, which fails the check for 2.
    const e2e::ScriptRun r =
        e2e::runWithInput("cd " + quoted(folder.path) + " && timeout 10 " + BELKO_PROGRAM + " " + c.arguments, "");
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.output, "") << c.arguments;
    // Compares the first line alone, so further lines may follow it. With no newline at all, npos
    // + 1 wraps to 0 and the empty text fails the comparison.
    EXPECT_EQ(r.errors.substr(0, r.errors.find('\n') + 1), c.error) << c.arguments;
  }
  EXPECT_EQ(e2e::readFile(folder.path + "/w.csv"), kReadmeBelko.file);
}

// A session file given bare is still a session file.
TEST(WellFile, ABareSessionFileIsStillASessionFile) {
  const e2e::ScratchFolder folder;
  const e2e::ScriptRun saved = e2e::runWithInput(
      "cd " + quoted(folder.path) + " && " + BELKO_PROGRAM + " --save s.belko > /dev/null", kReadmeBelko.typed + "0\n");
  ASSERT_EQ(saved.status, 0) << saved.errors;
  // Replayed up to its ending answer, it waits at the main menu, where the
  // input ends.
  // It is left at its ending answer, the main menu's 0, typed again.
  const ProgramRun replayed = run(BELKO_PROGRAM, folder.path, "s.belko", "0\n");
  EXPECT_EQ(replayed.errors.find("well file"), std::string::npos) << replayed.errors;
  EXPECT_NE(replayed.screens.find("Enter well name  Smith #1"), std::string::npos) << replayed.screens;
}

}  // namespace

namespace {

// The README's well as one of two in an export (a well column, the other
// well's rows between its own): picked by --well-name it runs as the same
// well typed; without a name the file is refused naming both wells.
std::string asExport(const Well& well, const std::string& header, const std::string& otherRow) {
  std::string file = well.file;
  file.erase(file.find("well,Smith #1\n"), 14);
  const std::size_t table = file.find(header);
  std::string rows = file.substr(table + header.size());
  file.erase(table);
  file += "Well Name," + header;
  for (std::size_t at = 0, k = 0; at < rows.size(); ++k) {
    const std::size_t end = rows.find('\n', at) + 1;
    file += "Smith #1," + rows.substr(at, end - at);
    if (k == 0) file += "Jones 2," + otherRow;
    at = end;
  }
  return file + "Jones 2," + otherRow;
}

TEST(WellFile, OneWellOfAnExportRunsAsTheSameWellTyped) {
  const std::vector<std::pair<const Program*, std::string>> exports = {
      {&kTarvo, asExport(kReadmeTarvo,
                         "pressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity\n",
                         "2900,75,500,0.65\n")},
      {&kBelko, asExport(kReadmeBelko, "month,label,oil (bbl)\n", "1990-02,Feb 90,5\n")},
  };
  for (const auto& [program, file] : exports) {
    SCOPED_TRACE(program->name);
    const Well& well = program == &kTarvo ? kReadmeTarvo : kReadmeBelko;
    const e2e::ScratchFolder folder;
    writeFile(folder.path + "/export.csv", file);
    const ProgramRun typed = run(program->path, folder.path, "", well.typed + well.after);
    const ProgramRun picked = run(program->path, folder.path, "--well-name ' smith #1' export.csv", well.after);
    ASSERT_EQ(picked.status, 0) << picked.errors << "\n" << file;
    EXPECT_EQ(picked.screens, typed.screens);
    EXPECT_EQ(picked.report, typed.report);
    EXPECT_EQ(picked.csv, typed.csv);
    const ProgramRun refused = run(program->path, folder.path, "export.csv", well.after);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.screens, "");
    EXPECT_NE(refused.errors.find(": the file holds 2 wells, 'Smith #1' (row "), std::string::npos) << refused.errors;
    EXPECT_NE(refused.errors.find("and 'Jones 2' (row "), std::string::npos) << refused.errors;
  }
}

TEST(WellFile, AWellNameGoesWithAWellFile) {
  const e2e::ScratchFolder folder;
  writeFile(folder.path + "/s.belko", "");
  for (const std::string& arguments : {std::string("--well-name A"), std::string("--well-name")}) {
    const e2e::ScriptRun r = e2e::runWithInput(std::string(BELKO_PROGRAM) + " " + arguments, "");
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.errors.substr(0, r.errors.find('\n')),
              arguments == "--well-name" ? "belko: option '--well-name' needs a well's name"
                                         : "belko: option '--well-name' without a well file to pick the well from");
  }
}

}  // namespace
