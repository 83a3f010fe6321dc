// Bad input piped into the built programs: NUL bytes, bytes of no UTF-8
// character, a line of 100,000 characters, numbers out of range, "nan" and
// "inf" text, commas and quotes, at a run of prompts of each program. Each
// is taken, refused with its reason or "Redo from start", and the run ends
// by itself, with its report as typed and no undefined number anywhere.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string kTarvo = TARVO_PROGRAM;
const std::string kBelko = BELKO_PROGRAM;

const std::string kNul(1, '\0');
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD, what a byte of no character becomes

std::string lines(const std::vector<std::string>& each) {
  std::string all;
  for (const std::string& line : each) all += line + "\n";
  return all;
}

// A number without a value as printf writes it: "inf", "-inf", "nan",
// "-nan", a word of its own. The typed texts are in other cases.
bool holdsUndefinedNumber(const std::string& text) {
  auto letter = [&](std::size_t at) { return at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])); };
  for (const char* word : {"inf", "nan"})
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      if (!(at > 0 && letter(at - 1)) && !letter(at + 3)) return true;
  return false;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(BadInputPiped, TarvoTakesRefusesOrEndsAtEachPromptAndPrintsTheNamesAsTyped) {
  const e2e::ScratchFolder scratch;
  const std::string& folder = scratch.path;
  const std::string input =
      "  " +
      lines({"P\xC3\xA9rez" + kNul + " Hermanos", "\xFF\xFEN\xC2\xBA 3", std::string(100000, 'x'), "NaN", "INF"}) +
      "1" +
      lines({"abc",                                // depth: no number, 0
             "2" + kNul + "00",                    // temperature 200
             "-1e308", "14.65",                    // a base below 0, asked again
             "Inf", std::string(100000, '9'), "3",  // a count of 0, a number too large
             "-1e308", "3000", "1e308", "0", "0.7",  // a pressure below 0 psia; 1e308 deg. F at the well head
             "2500", "70", "1,000,000", "1000000", "0.7",  // typed with separators, asked again
             "2000", "70", "2000000", "0.7",
             "-1e308", "500",                        // a negative step, asked again
             "\"100\""}) +                           // no number: abandonment at 0 psig
      "  yy" + lines({"nAn"});                      // no number at the step: the end
  const e2e::ScriptRun run =
      e2e::runWithInput("TARVO_PRINTER=" + e2e::quoted(folder + "/report") + " " + kTarvo, input);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  for (const char* reason : {"The pressure base must be 0 or more.", "The number of points must be from 2 to 36.",
                             "That number is too large.", "That is below 0 psia (gauge plus pressure base).",
                             "A negative decrement never reaches abandonment.",
                             "Type the number without commas or other separators."})
    EXPECT_EQ(count(run.output, reason), 1u) << reason;
  EXPECT_FALSE(holdsUndefinedNumber(run.output));
  const std::string report = e2e::readFile(folder + "/report");
  EXPECT_FALSE(holdsUndefinedNumber(report)) << report;
  const std::string header = "\n\n\n\n\n          P\xC3\xA9rez Hermanos\n          " + kReplacement + kReplacement +
                             "N\xC2\xBA 3\n          " + std::string(61, 'x') + "\n          NaN\n          INF\n";
  EXPECT_EQ(report.substr(0, header.size()), header);
}

TEST(BadInputPiped, BelkoRedoesRefusesOrTakesAtEachPromptAndPrintsTheNamesAsTyped) {
  const e2e::ScratchFolder scratch;
  const std::string& folder = scratch.path;
  const std::string input =
      "ab" + lines({"P\xC3\xA9rez" + kNul + " Hermanos", "\xFF\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 日本語
                    "JAN",
                    "\xFF" "90", "90",                        // year
                    "1e308", "naN", "18.5",                   // price
                    "1,5", "0.05",                            // price change
                    std::string(100000, '9'), "0.07",         // tax
                    "\"1500\"", "1500",                       // expense
                    "1e-320",                                 // expense change: too small for a single, 0
                    "0.875", "1",
                    "-INF", "0.1",                            // interest rate
                    "Inf", "3",                               // count
                    "1" + kNul + "000", "800", "640",         // points
                    "NaN", "1",                               // main menu
                    "12", "y",                                // a year, printed
                    "1,5", "4",                               // the parameter menu: a comma, then item 4
                    "iNf", "2000",                            // its new value
                    "n",
                    ""});                                     // Enter alone at the main menu: the end
  const e2e::ScriptRun run =
      e2e::runWithInput("BELKO_PRINTER=" + e2e::quoted(folder + "/report") + " " + kBelko, input);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(count(run.output, "Redo from start"), 11u);
  EXPECT_NE(run.output.find("4-Monthly expense        2000.00"), std::string::npos);
  EXPECT_FALSE(holdsUndefinedNumber(run.output));
  const std::string report = e2e::readFile(folder + "/report");
  EXPECT_FALSE(holdsUndefinedNumber(report)) << report;
  const std::string names = "\r\n              P\xC3\xA9rez Hermanos\r\n              " + kReplacement +
                            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n\r\n";
  EXPECT_NE(report.find(names), std::string::npos) << report.substr(0, 300);
  EXPECT_NE(report.find("Monthly expense        1500.00\r\n"), std::string::npos) << report.substr(0, 800);
}

}  // namespace
