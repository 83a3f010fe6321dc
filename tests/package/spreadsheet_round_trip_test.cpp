// A well file and a --csv output of each program through a real
// spreadsheet (Gnumeric's ssconvert) to xlsx and back to CSV: every number
// stays a number, every month the right month, and the file that comes back
// loads to the same screens and report.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/package/package_support.h"

namespace {

using e2e::quoted;
using package::shell;

struct Example {
  const char* path;
  const char* printer;  // the printer variable
  std::string well;     // the README's example as a well file
  std::string after;    // typed after the file
};

// The degree sign's literal is split before F because a hex escape would otherwise take F as one
// more digit.
const Example kExamples[] = {
    {TARVO_PROGRAM, "TARVO_PRINTER",
     "operator,Acme\nwell,Smith #1\nlocation,\ncounty,\nstate,Texas\npressures measured at,formation\n"
     "depth (ft),5000\nformation temperature (\xC2\xB0" "F),150\npressure base (psia),14.65\nreadings\n"
     "pressure (psig),temperature (\xC2\xB0" "F),cumulative production (mcf),gas gravity\n"
     "3000,70,0,0.7\n2500,70,1000000,0.7\n2000,70,2000000,0.7\n",
     "500\n100\n  ny0\n"},
    {BELKO_PROGRAM, "BELKO_PRINTER",
     "operator,Acme Oil\nwell,Smith #1\nfirst month,JAN\nfirst year,90\noil price ($/bbl),18.5\n"
     "annual price change,0.05\nseverance tax,0.07\nmonthly expense ($),1500\nannual expense change,0.03\n"
     "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\nproduction\nmonth,label,oil (bbl)\n"
     "1990-01,Jan 90,1000\n1990-02,Feb 90,800\n1990-03,Mar 90,640\n",
     "1\n12\ny\nn\n0\n"},
};

TEST(SpreadsheetRoundTrip, WellFilesAndCsvOutputComeBackFromXlsxAsTheyWent) {
  // GTEST_SKIP returns from the test, so a machine without the converter reports a skip, not a
  // failure.
  if (shell("command -v ssconvert").status != 0) GTEST_SKIP() << "no ssconvert (Debian package gnumeric)";
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.path);
    const e2e::ScratchFolder folder;
    // Each shell call starts a new shell, so every command has to change into the folder again.
    const std::string in = "cd " + quoted(folder.path) + " && ";
    std::ofstream(folder.path + "/well.csv", std::ios::binary) << example.well;
    std::ofstream(folder.path + "/after.txt", std::ios::binary) << example.after;
    // Loads a file and types after.txt as the rest of the dialogue. Each call overwrites
    // report.txt and screens.txt in the folder, so the first results must be read into strings
    // before the next load.
    auto load = [&](const std::string& file, const std::string& csv) {
      return shell(in + example.printer + "='|cat > report.txt' " + example.path + " " + file + " --csv " + csv +
                   " < after.txt > screens.txt");
    };
    ASSERT_EQ(load("well.csv", "out.csv").status, 0);
    const std::string report = e2e::readFile(folder.path + "/report.txt");
    const std::string screens = e2e::readFile(folder.path + "/screens.txt");
    // Without this, a program that never printed would pass the comparisons below with two empty
    // reports.
    ASSERT_FALSE(report.empty());
    // "well" is the file written by hand and "out" the one the program wrote through --csv; both
    // must load again after the conversion.
    for (const char* name : {"well", "out"}) {
      SCOPED_TRACE(name);
      const std::string csv = std::string(name) + ".csv", xlsx = std::string(name) + ".xlsx",
                        back = std::string(name) + "-back.csv";
      ASSERT_EQ(shell(in + "ssconvert " + csv + " " + xlsx + " 2>/dev/null").status, 0);
      // The script gets the CSV and the workbook made from it, before the way back could hide a
      // change; a status other than 0 fails with its output.
      const e2e::ScriptRun cells = shell(in + "python3 " + quoted(std::string(SOURCE_DIR) + "/tests/package/xlsx_cells.py") +
                                         " " + csv + " " + xlsx);
      EXPECT_EQ(cells.status, 0) << cells.output << cells.errors;
      ASSERT_EQ(shell(in + "ssconvert " + xlsx + " " + back + " 2>/dev/null").status, 0);
      // The new CSV goes to again.csv because out.csv is still needed: the pass for "well" comes
      // first, and writing there would replace the file that the second pass converts.
      const e2e::ScriptRun again = load(back, "again.csv");
      EXPECT_EQ(again.status, 0) << again.errors << e2e::readFile(folder.path + "/" + back);
      // report.txt now holds what the reloaded file printed, and it must equal the first report
      // byte for byte.
      EXPECT_EQ(e2e::readFile(folder.path + "/report.txt"), report);
      EXPECT_EQ(e2e::readFile(folder.path + "/screens.txt"), screens);
    }
  }
}

}  // namespace
