// A field at once in a real terminal: the progress line on standard error,
// written in place and gone at the end, Ctrl-C, and nothing of it on a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::quoted;
using e2e::TmuxSession;

const std::string kBelko = BELKO_PROGRAM;

// An export of many wells whose months go on long enough to be seen: a
// field of some seconds on one thread.
std::string longField(int wells) {
  std::string file = "Well,Date,Oil (bbl)\n";
  for (int w = 0; w < wells; ++w) {
    // Starting rates run from 900 to 1599 barrels and repeat after 700 wells.
    double barrels = 900 + w % 700;
    for (int m = 0; m < 120; ++m) {
      // The monthly factor runs from 0.985 down to 0.979 with w % 7, and it applies before the
      // first month is written: well 6 starts at 906, and 906 * 0.979 = 886.97 goes out as 887.
      barrels *= 0.985 - (w % 7) * 0.001;
      // Months count from 2000-01 (m = 0) to 2009-12 (m = 119), the zero put before months 1 to 9.
      // Day 28 exists in every month, and the added 1 keeps a rate from being written as 0.
      file += "W" + std::to_string(w) + "," + std::to_string(2000 + m / 12) + "-" + (m % 12 < 9 ? "0" : "") +
              std::to_string(m % 12 + 1) + "-28," + std::to_string(static_cast<int>(barrels) + 1) + "\n";
    }
  }
  return file;
}

constexpr const char* kDeck =
    "operator,Field Co\noil price ($/bbl),40\nannual price change,0\nseverance tax,0.05\n"
    "monthly expense ($),800\nannual expense change,0\ndivision order interest,0.875\nworking interest,1\n"
    "discount rate,0.1\n";

// The text must stand whole on one row: a message wrapped over two rows is not found.
bool holdsText(const std::vector<std::string>& screen, const std::string& text) {
  for (const std::string& row : screen) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(FieldTerminal, TheProgressLineIsShownInPlaceAndCtrlCStopsWithNoTable) {
  const e2e::ScratchFolder folder;
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // program starts.
  std::ofstream(folder.path + "/field.csv", std::ios::binary) << longField(8000);
  std::ofstream(folder.path + "/deck.csv", std::ios::binary) << kDeck;
  TmuxSession field("cd " + quoted(folder.path) + " && " + kBelko +
                    " --field -j 1 --economics deck.csv field.csv --csv out.csv");
  // Ctrl-C must land while the wells are being worked, so the count has to be on the screen first.
  ASSERT_TRUE(field.waitForText(" of 8000 wells, ")) << field.screenText();
  EXPECT_TRUE(field.waitFor([](const std::vector<std::string>& screen) {
    return holdsText(screen, " wells/s, ") && holdsText(screen, " s left");
  })) << field.screenText();
  field.press("C-c");
  // 128 plus SIGINT's 2.
  EXPECT_EQ(field.waitForExit(), 130);
  const std::vector<std::string> screen = field.screen();
  EXPECT_TRUE(holdsText(screen, "belko: stopped by Ctrl-C after ")) << field.screenText();
  EXPECT_TRUE(holdsText(screen, " of 8000 wells; no table written")) << field.screenText();
  // The stop message itself holds "wells;", so the rate is what tells the progress line apart.
  EXPECT_FALSE(holdsText(screen, "wells/s")) << "the progress line erased\n" << field.screenText();
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "field.csv" || name == "deck.csv") << name << ": no table and no temporary left";
  }
}

TEST(FieldTerminal, TheProgressLineIsGoneAtTheEndAndAbsentOnAPipe) {
  const e2e::ScratchFolder folder;
  std::ofstream(folder.path + "/field.csv", std::ios::binary) << longField(3000);
  std::ofstream(folder.path + "/deck.csv", std::ios::binary) << kDeck;
  // The semicolon starts the second run whatever the first returned, and $? is the second's status
  // alone.
  TmuxSession field("cd " + quoted(folder.path) + " && " + kBelko +
                    " --field -j 1 --economics deck.csv field.csv --csv out.csv; " + kBelko +
                    " --field -j 1 --economics deck.csv field.csv > piped.csv 2> errors.txt; echo piped $?");
  ASSERT_TRUE(field.waitForText("piped 0", std::chrono::seconds(60))) << field.screenText();
  EXPECT_FALSE(holdsText(field.screen(), "wells")) << field.screenText();
  EXPECT_EQ(e2e::readFile(folder.path + "/errors.txt"), "");
  EXPECT_EQ(e2e::readFile(folder.path + "/piped.csv"), e2e::readFile(folder.path + "/out.csv"));
}

}  // namespace
