// Whole sessions of both programs saved and replayed in process: a replayed
// session shows the same screen at every wait and prints the same reports
// as the session typed, for random sessions with awkward answers (which
// are asked again) and for a well corrected or continued in its file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gas/tarvo.h"
#include "oil/dialogue.h"
#include "platform/files/session_files.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::InputEnded;
using testing_support::typed;

const platform::Display kGraphics{true, true, false};

using Program = std::function<int(platform::Terminal&, platform::Printer&)>;
const Program kTarvo = [](platform::Terminal& t, platform::Printer& p) { return runTarvo(t, p, kGraphics); };
const Program kBelko = [](platform::Terminal& t, platform::Printer& p) { return runBelko(t, p); };
// TARVO where the chart cannot be drawn (output that is not a terminal).
const Program kTarvoWithoutChart = [](platform::Terminal& t, platform::Printer& p) {
  return runTarvo(t, p, platform::Display{});
};

// The answers of a file, and the screen at every wait for input.
class WatchedAnswers : public platform::SessionAnswers {
 public:
  std::optional<int> keyInstead(platform::Terminal& terminal, const platform::Wait& wait) override {
    screens.push_back(terminal.screen().text());
    return SessionAnswers::keyInstead(terminal, wait);
  }
  std::optional<std::string> lineInstead(platform::Terminal& terminal, const platform::Wait& wait) override {
    screens.push_back(terminal.screen().text());
    return SessionAnswers::lineInstead(terminal, wait);
  }
  std::vector<std::string> screens;
};

// One run: keys typed (or piped), answers replayed from `load` and recorded
// to `save` as the programs' command lines give them ("" for none).
struct SessionRun {
  SessionRun(const Program& program, const std::string& keys, bool interactive, const std::string& load,
      const std::string& save, const char* name, bool printerRefuses = false)
      : keys(typed(keys), interactive), terminal(this->keys, device) {
    printer.refuse = printerRefuses;
    const std::string refused = platform::startSessionFiles(answers, name, "1.0.0", load, save).reason();
    EXPECT_EQ(refused, "");
    terminal.setAnswerHook(&answers);
    try {
      status = program(terminal, printer);
    } catch (const InputEnded&) {
      inputEnded = true;
    }
    finalScreen = terminal.screen().text();
    // The file closed, and its lock given up, as when the program ends.
    answers.record(nullptr, false);
  }
  testing_support::ScriptedKeys keys;
  testing_support::CapturedDevice device;
  platform::Terminal terminal;
  testing_support::RecordingPrinter printer;
  WatchedAnswers answers;
  int status = -1;
  bool inputEnded = false;
  std::string finalScreen;
};

using testing_support::readAll;
using testing_support::TempFolder;

// The refused answers as files were saved before: "@name: answer" with
// "#! refused" on the line after it, in place of "#! refused @name: answer".
std::string asOlderFormat2(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    out += line.starts_with("#! refused @") ? line.substr(11) + "\n#! refused\n" : line + "\n";
  }
  return out;
}

// The first wait whose screen differs, for a failure message.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
    if (a[k] != b[k]) return "wait " + std::to_string(k) + ":\n" + a[k] + "--- against ---\n" + b[k];
  }
  return a.size() == b.size() ? "" : "waits " + std::to_string(a.size()) + " against " + std::to_string(b.size());
}

void expectSameSession(const SessionRun& replayed, const SessionRun& typedRun, const std::string& context) {
  EXPECT_EQ(replayed.answers.stopNotice(), "") << context;
  EXPECT_TRUE(replayed.answers.screens == typedRun.answers.screens)
      << context << firstDifference(replayed.answers.screens, typedRun.answers.screens);
  EXPECT_EQ(replayed.finalScreen, typedRun.finalScreen) << context;
  EXPECT_EQ(replayed.printer.jobs, typedRun.printer.jobs) << context;
  EXPECT_EQ(replayed.status, typedRun.status) << context;
  EXPECT_EQ(replayed.inputEnded, typedRun.inputEnded) << context;
}

// --- Random sessions ----------------------------------------------------

class Randomness {
 public:
  explicit Randomness(unsigned seed) : engine_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
  std::string number(double low, double high, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::uniform_real_distribution<double>(low, high)(engine_));
    return text;
  }
  // Now and then an answer the prompt is not made for, or one that the file
  // must escape.
  std::string line(std::string typical) {
    static const char* const kAwkward[] = {"", "abc", "nan", "-1", "1e39", "0", "12abc", "   ", "#1", "# 5",
                                           "<Enter>", "<F1>", "\\x41", "\\", "Pérez", "-0", "1,5", "<"};
    return chance(0.12) ? kAwkward[below(static_cast<int>(std::size(kAwkward)))] : typical;
  }
  std::string key(char typical) {
    static const char kKeys[] = "yYnN12 0#<\\\x1b";
    return std::string(1, chance(0.1) ? kKeys[below(sizeof kKeys - 1)] : typical);
  }

 private:
  std::mt19937 engine_;
};

std::string tarvoKeys(Randomness& r) {
  std::string s = r.key(' ') + r.key(' ');
  for (const char* text : {"Acme Gas", "Smith #1", "Section 12", "Reeves", "Texas"}) s += r.line(text) + "\n";
  const bool tubing = r.chance(0.5);
  s += r.key(tubing ? '2' : '1');
  const bool liquids = tubing && r.chance(0.5);
  if (tubing) s += r.key(liquids ? 'y' : 'n');
  s += r.line(r.number(2000, 12000, 0)) + "\n" + r.line(r.number(120, 300, 0)) + "\n" + r.line("14.65") + "\n";
  const int points = 2 + r.below(3);
  s += r.line(std::to_string(points)) + "\n";
  int pressure = 3000 + r.below(2000);
  long produced = 0;
  for (int p = 0; p < points; ++p) {
    s += r.line(std::to_string(pressure)) + "\n" + r.line(r.number(50, 110, 0)) + "\n";
    s += r.line(std::to_string(produced)) + "\n" + r.line(r.number(0.58, 0.9, 2)) + "\n";
    if (liquids) s += r.line(r.number(30, 60, 0)) + "\n" + r.line(r.number(5000, 80000, 0)) + "\n";
    pressure -= 100 + r.below(500);
    produced += 100000 + r.below(2000000);
  }
  for (int p = r.below(3); p > 0; --p) {
    s += r.line(r.number(50, 400, 0)) + "\n" + r.line(r.number(0, 800, 0)) + "\n";
    // The tables' keys, the graph (and the chart's key), the print-out.
    s += r.key(' ') + r.key(' ');
    const bool chart = r.chance(0.4);
    s += r.key(chart ? 'y' : 'n');
    if (chart) s += r.key(' ');
    s += r.key(r.chance(0.5) ? 'y' : 'n');
  }
  if (r.chance(0.5)) s += "0\n";
  return s;
}

std::string belkoKeys(Randomness& r) {
  static const char* const kMonths[] = {"JAN", "feb", "MAR", "apr", "MAY", "jun",
                                        "JUL", "aug", "SEP", "oct", "NOV", "dec"};
  std::string s = r.key('a') + r.key('b');
  s += r.line("Acme Oil") + "\n" + r.line("Smith #1") + "\n" + r.line(kMonths[r.below(12)]) + "\n";
  s += r.line(std::to_string(80 + r.below(20))) + "\n" + r.line(r.number(10, 40, 2)) + "\n";
  s += r.line(r.number(-0.05, 0.1, 3)) + "\n" + r.line(r.number(0, 0.1, 3)) + "\n";
  s += r.line(r.number(200, 3000, 0)) + "\n" + r.line(r.number(0, 0.08, 3)) + "\n";
  s += r.line(r.number(0.5, 1, 3)) + "\n" + r.line(r.number(0.2, 1, 2)) + "\n" + r.line(r.number(0, 0.15, 2)) + "\n";
  const int points = 2 + r.below(5);
  s += r.line(std::to_string(points)) + "\n";
  double barrels = 500 + r.below(2500);
  for (int p = 0; p < points; ++p, barrels *= 0.9) s += r.line(std::to_string(static_cast<int>(barrels))) + "\n";
  for (int p = r.below(4); p > 0; --p) {
    const int choice = 1 + r.below(3);
    s += r.line(std::to_string(choice)) + "\n";
    s += r.line(std::to_string(choice == 3 ? r.below(3) : 1 + r.below(60))) + "\n";
    s += r.line(r.chance(0.3) ? "y" : r.chance(0.5) ? "N" : "") + "\n";  // the print-out
    if (r.chance(0.5)) s += r.line(std::to_string(1 + r.below(8))) + "\n" + r.line(r.number(0, 2, 2)) + "\n";
    s += r.line(r.chance(0.2) ? "y" : "n") + "\n";
  }
  if (r.chance(0.5)) s += "0\n";
  return s;
}

// The keys of the answer a saved session ended on ("" when it did not end).
std::string endingAnswer(const std::string& file, const char* name) {
  const platform::Result<platform::SessionScript> script = platform::readSessionFile(file, name);
  EXPECT_TRUE(script) << script.reason();
  if (!script || !script->finished()) return "";
  const platform::SavedAnswer last = script->answers().back();
  return last.asLine ? std::string(last.text) + "\n" : std::string(1, static_cast<char>(last.key));
}

void saveAndReplayRandomSessions(const Program& program, const char* name,
                                 const std::function<std::string(Randomness&)>& make, unsigned seed) {
  TempFolder folder;
  Randomness r(seed);
  int withRefusals = 0;
  int withCharts = 0;
  int withPrints = 0;
  int continuedSessions = 0;
  for (int k = 0; k < 150; ++k) {
    const bool interactive = k % 2 == 0;
    // Typed keys that end in the middle of a line leave it on the screen,
    // never taken: the keys end with a line end.
    const std::string keys = make(r) + (interactive ? "\n" : "");
    const std::string file = folder.file(std::to_string(k));
    const SessionRun typedRun(program, keys, interactive, "", file, name);
    // A session that ended stops before its ending answer, which is typed.
    const std::string ending = endingAnswer(file, name);
    const SessionRun replayed(program, ending, interactive, file, "", name);
    EXPECT_EQ(replayed.answers.stoppedAtEnd(), !ending.empty()) << readAll(file);
    const std::string context = std::string(name) + " session " + std::to_string(k) +
                                (interactive ? " typed" : " piped") + ", keys: " + testing::PrintToString(keys) +
                                ", file:\n" + readAll(file);
    expectSameSession(replayed, typedRun, context);
    // Piped, the screen's bytes are the same too.
    if (!interactive) {
      EXPECT_EQ(replayed.device.bytes, typedRun.device.bytes)
          << context << replayed.answers.screens.size() << " " << typedRun.answers.screens.size() << " "
          << replayed.inputEnded << typedRun.inputEnded;
    }
    if (testing::Test::HasFailure()) return;
    if (readAll(file).find("\n#! refused @") != std::string::npos) ++withRefusals;
    if (readAll(file).find("\n@chart key:") != std::string::npos) ++withCharts;
    if (!typedRun.printer.jobs.empty()) ++withPrints;

    // Cut short after a line and continued in the same file, the session
    // replays whole to the same screens and reports.
    if (k % 3 != 1) continue;
    std::vector<size_t> lineEnds;
    for (size_t at = keys.find('\n'); at != std::string::npos; at = keys.find('\n', at + 1)) lineEnds.push_back(at + 1);
    const size_t cut = lineEnds[static_cast<size_t>(r.below(static_cast<int>(lineEnds.size())))];
    const std::string cutFile = file + "-cut";
    const SessionRun part(program, keys.substr(0, cut), interactive, "", cutFile, name);
    if (!part.inputEnded) continue;  // it ended before the cut
    const SessionRun continued(program, keys.substr(cut), interactive, cutFile, cutFile, name);
    expectSameSession(continued, typedRun, context + "\ncontinued after " + std::to_string(cut) + ":\n" + readAll(cutFile));
    const SessionRun whole(program, endingAnswer(cutFile, name), interactive, cutFile, "", name);
    expectSameSession(whole, typedRun, context + "\nreplayed after " + std::to_string(cut) + ":\n" + readAll(cutFile));
    if (testing::Test::HasFailure()) return;
    ++continuedSessions;
  }
  // Answers asked again, and so marked in the file, are part of the test,
  // and so are the chart, print-outs and sessions continued. (The counts
  // differ between compilers: the order in which the operands of the keys'
  // "+" draw their random numbers is the compiler's choice.)
  EXPECT_GE(withRefusals, 20);
  EXPECT_GE(withPrints, 5);
  EXPECT_GE(continuedSessions, 20);
  if (std::string(name) == "tarvo") {
    EXPECT_GE(withCharts, 10);
  }
}

TEST(SessionReplay, RandomTarvoSessionsReplayToTheSameScreensAndReports) {
  saveAndReplayRandomSessions(kTarvo, "tarvo", tarvoKeys, 20261223);
}

TEST(SessionReplay, RandomBelkoSessionsReplayToTheSameScreensAndReports) {
  saveAndReplayRandomSessions(kBelko, "belko", belkoKeys, 20261224);
}

// --- A well corrected in its file ---------------------------------------

std::string tarvoWell(const std::string& secondPressure) {
  return "  ACME GAS\nSMITH 1\nSEC 12\nCADDO\nOK\n1" "5000\n200\n14.65\n3\n"
         "3000\n70\n0\n0.7\n" +
         secondPressure +
         "\n70\n1000000\n0.7\n"
         "2000\n70\n2000000\n0.7\n"
         "500\n100\n nny0\n";
}

TEST(SessionReplay, ATarvoPressureCorrectedInTheFileReplaysToTheCorrectedWell) {
  TempFolder folder;
  const std::string file = folder.file("w.tarvo");
  const SessionRun mistyped(kTarvo, tarvoWell("2800"), true, "", file, "tarvo");
  ASSERT_EQ(mistyped.status, 0);
  ASSERT_EQ(mistyped.printer.jobs.size(), 1u);
  // The second reading's pressure, edited as a person would.
  std::string bytes = readAll(file);
  const std::string reading = "# Enter pressure (psig) at point No. 2         :\n@point 2 pressure: 2800\n";
  const size_t at = bytes.find(reading);
  ASSERT_NE(at, std::string::npos) << bytes;
  bytes.replace(at + reading.size() - 5, 4, "2500");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  // The replay stops before the zero step that ended the session.
  const SessionRun corrected(kTarvo, "0\n", true, file, "", "tarvo");
  EXPECT_TRUE(corrected.answers.stoppedAtEnd());
  const SessionRun typedCorrected(kTarvo, tarvoWell("2500"), true, "", "", "tarvo");
  ASSERT_EQ(typedCorrected.status, 0);
  expectSameSession(corrected, typedCorrected, bytes);
  EXPECT_NE(corrected.printer.jobs, mistyped.printer.jobs);
}

// --- A BELKO session continued ------------------------------------------

const std::string kBelkoWell = "kkACME\nW1\nAUG\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n";
const std::string kFirstProjection = "1\n1\ny\n";
const std::string kPriceChangedAndAgain = "1\n37\nn\n1\n1\ny\n";

TEST(SessionReplay, ABelkoSessionContinuedWithAParameterChangeReplaysWhole) {
  TempFolder folder;
  const std::string file = folder.file("w.belko");
  const SessionRun first(kBelko, kBelkoWell + kFirstProjection, true, "", file, "belko");
  ASSERT_TRUE(first.inputEnded);
  ASSERT_EQ(first.printer.jobs.size(), 1u);
  const SessionRun continued(kBelko, kPriceChangedAndAgain, true, file, file, "belko");
  EXPECT_EQ(continued.answers.stopNotice(), "");
  ASSERT_EQ(continued.printer.jobs.size(), 2u);
  EXPECT_NE(continued.printer.jobs[1].find("Price per bbl.           37.00"), std::string::npos);

  const SessionRun whole(kBelko, "", true, file, "", "belko");
  const SessionRun typedWhole(kBelko, kBelkoWell + kFirstProjection + kPriceChangedAndAgain, true, "", "", "belko");
  expectSameSession(whole, typedWhole, readAll(file));
  expectSameSession(whole, continued, readAll(file));
}

// A refused answer in a file replayed and saved to the same file: the
// session goes on from the keys, and the file then replays to it.
TEST(SessionReplay, AnAnswerRefusedFromTheFileIsTypedAgainAndTheFileKeepsUp) {
  TempFolder folder;
  const std::string file = folder.file("w.belko");
  const SessionRun first(kBelko, kBelkoWell + kFirstProjection, true, "", file, "belko");
  std::string bytes = readAll(file);
  const std::string count = "# Enter number of entry points\n@months: 3\n";
  const size_t at = bytes.find(count);
  ASSERT_NE(at, std::string::npos) << bytes;
  bytes.replace(at + count.size() - 2, 1, "1");  // a count BELKO refuses
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  const SessionRun continued(kBelko, "3\n1000\n800\n640\n" + kFirstProjection, true, file, file, "belko");
  const int countLine = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n')) + 2;
  EXPECT_EQ(continued.answers.stopNotice(),
            "w.belko, line " + std::to_string(countLine) + ": refused now, not when saved; type from here.");
  ASSERT_EQ(continued.printer.jobs.size(), 1u);
  EXPECT_EQ(continued.printer.jobs, first.printer.jobs);

  const SessionRun whole(kBelko, "", true, file, "", "belko");
  EXPECT_EQ(whole.answers.stopNotice(), "") << readAll(file);
  EXPECT_EQ(whole.printer.jobs, first.printer.jobs) << readAll(file);
}

}  // namespace

// --- The programs' refusals, found ----------------------------------------

// Each of the programs' ways of asking again: saved, the refused answer is
// marked in the file; the mark taken out by hand, replay stops there.
TEST(SessionReplay, EveryKindOfRefusalIsMarkedAndStopsAnUnmarkedReplay) {
  const std::string well = "  ACME GAS\nSMITH 1\nSEC 12\nCADDO\nOK\n1";
  const std::string point2 = "2500\n70\n1000000\n0.7\n";
  const std::string rest = "2000\n70\n2000000\n0.7\n500\n100\n nnn0\n";
  struct Case {
    const char* name;
    const Program* program;
    const char* programName;
    std::string keys;
    std::string refused;  // the answer asked again
  };
  const std::vector<Case> cases = {
      {"TARVO: a number", &kTarvo, "tarvo", well + "5000\n200\n-1\n14.65\n3\n3000\n70\n0\n0.7\n" + point2 + rest, "-1"},
      {"TARVO: a reading", &kTarvo, "tarvo",
       well + "5000\n200\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n166\n" + point2 + rest, "166"},
      {"TARVO: the formation temperature", &kTarvo, "tarvo",
       well + "5000\n2000\n14.65\n3\n3000\n70\n0\n0.75\n200\n3000\n70\n0\n0.7\n" + point2 + rest, "0.75"},
      {"BELKO: letters for a number", &kBelko, "belko",
       "kkACME\nW1\nAUG\n89\nabc\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n" + kFirstProjection,
       "abc"},
      {"BELKO: a data point", &kBelko, "belko",
       "kkACME\nW1\nAUG\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n3\n1000\n-5\n800\n640\n" + kFirstProjection,
       "-5"},
      {"BELKO: a parameter", &kBelko, "belko", kBelkoWell + kFirstProjection + "2\n12\n0.06\nn\n", "12"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string file = folder.file("w");
    const SessionRun saved(*c.program, c.keys, true, "", file, c.programName);
    const std::string bytes = readAll(file);
    // Saved as refused, under its prompt, in the one line a correction of
    // the "@name:" lines leaves alone.
    const size_t at = bytes.find("\n#! refused @");
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << bytes;
    const std::string line = bytes.substr(at + 1, bytes.find('\n', at + 1) - at - 1);
    EXPECT_TRUE(line.ends_with(": " + c.refused)) << c.name << ": " << line;
    EXPECT_EQ(bytes.find("#! refused"), at + 1) << c.name << ": one mark only\n" << bytes;
    EXPECT_EQ(bytes.find("#! refused\n"), std::string::npos) << c.name << ": no mark of the older form\n" << bytes;
    const SessionRun replayed(*c.program, endingAnswer(file, c.programName), true, file, "", c.programName);
    expectSameSession(replayed, saved, c.name);
    // In the form files were saved in before, the same.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << asOlderFormat2(bytes);
    const SessionRun older(*c.program, endingAnswer(file, c.programName), true, file, "", c.programName);
    expectSameSession(older, saved, std::string(c.name) + ", the older form\n" + asOlderFormat2(bytes));

    // The mark taken out by hand, in either form.
    const int lineNumber = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n')) + 2;
    std::string unmarkedBytes = bytes;
    unmarkedBytes.erase(at + 1, std::string("#! refused ").size());
    for (const std::string& form : {unmarkedBytes, asOlderFormat2(unmarkedBytes)}) {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << form;
      const SessionRun unmarked(*c.program, "", true, file, "", c.programName);
      // The file's last name: the whole path would not fit on the row.
      EXPECT_EQ(unmarked.answers.stopNotice(), "w, line " + std::to_string(lineNumber) +
                                                   ": refused now, not when saved; type from here.")
          << c.name << "\n" << form << unmarked.finalScreen;
    }
  }
}

// --- Files edited by hand -------------------------------------------------

namespace {

// A TARVO well with a reading refused once, the chart and a print-out in
// the first pass, a second pass, and the zero step.
const std::string kTarvoSession = "  ACME GAS\nSMITH 1\nSEC 12\nCADDO\nOK\n1" "5000\n200\n14.65\n3\n"
                                  "3000\n70\n0\n0.7\n"
                                  "2500\n70\n1000000\n166\n"
                                  "2500\n70\n1000000\n0.7\n"
                                  "2000\n70\n2000000\n0.7\n"
                                  "500\n100\n  y y"
                                  "300\n100\n  nn"
                                  "0\n";
// A BELKO well with a data point refused once, a printed projection, the
// price and then the expense changed, and the exit.
const std::string kBelkoSession = "kkACME\nW1\nAUG\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n"
                                  "3\n1000\n-5\n800\n640\n"
                                  "1\n1\ny\n"
                                  "1\n37\n4\n1300\nn\n"
                                  "0\n";

using Edit = std::function<std::string(std::string)>;

Edit replaced(std::string from, std::string to) {
  return [from, to](std::string bytes) {
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in\n" << bytes;
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
  };
}
Edit inserted(std::string before, std::string text) { return replaced(before, text + before); }
Edit appended(std::string text) {
  return [text](std::string bytes) { return bytes + text; };
}
// The lines from the first that starts with `from` up to the next that
// starts with `to` (or up to and with the line `through`), taken out.
Edit erased(std::string from, std::string to, bool through = false) {
  return [from, to, through](std::string bytes) {
    const size_t start = bytes.find("\n" + from);
    const size_t end = bytes.find("\n" + to, start + 1);
    EXPECT_TRUE(start != std::string::npos && end != std::string::npos) << from << " to " << to << "\n" << bytes;
    if (start == std::string::npos || end == std::string::npos) return bytes;
    return bytes.erase(start + 1, end - start + (through ? to.size() + 1 : 0));
  };
}
// The answers of two waits, each given the other's line.
Edit swapped(std::string first, std::string second) {
  return [first, second](std::string bytes) {
    const auto lineOf = [&bytes](const std::string& start) {
      const size_t at = bytes.find("\n" + start) + 1;
      return std::make_pair(at, bytes.find('\n', at) - at);
    };
    const auto [a, aSize] = lineOf(first);
    const auto [b, bSize] = lineOf(second);
    EXPECT_TRUE(a > 0 && b > a) << first << ", " << second << "\n" << bytes;
    if (a == 0 || b <= a) return bytes;
    const std::string lineA = bytes.substr(a, aSize);
    const std::string lineB = bytes.substr(b, bSize);
    return bytes.replace(b, bSize, lineA).replace(a, aSize, lineB);
  };
}
const Edit kAsSaved = [](std::string bytes) { return bytes; };
// Every line that starts with `start` made `line`, as sed -i 's/^START.*/LINE/' does.
Edit everyLine(std::string start, std::string line) {
  return [start, line](std::string bytes) {
    std::istringstream in(bytes);
    std::string out;
    int changed = 0;
    for (std::string each; std::getline(in, each);) {
      if (each.starts_with(start)) ++changed;
      out += (each.starts_with(start) ? line : each) + "\n";
    }
    EXPECT_GT(changed, 0) << start << " in\n" << bytes;
    return out;
  };
}
// The same answers as format 1 writes them: no names, no end, refusals as
// "asked again".
const Edit kAsFormat1 = [](std::string bytes) {
  std::istringstream in(asOlderFormat2(bytes));
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# tarvo session file, format 2", 0) == 0) line.replace(line.find("format 2"), 8, "format 1");
    if (line == "#! ends the session") continue;
    if (line == "#! refused") line = "#! asked again";
    if (line.rfind("@", 0) == 0) {
      line = line.substr(line.find(':') + 1);
      if (!line.empty()) line.erase(0, 1);
    }
    out += line + "\n";
  }
  return out;
};

enum class Then { Clean, Stops, Refused };

struct EditRow {
  const char* finding;
  bool tarvo;
  Edit edit;
  Then then;
  // Stops: a text of the line it stops at, and of the notice; Refused: of
  // the reason.
  std::string at;
  std::string notice;
  // Typed during the replay: the answer the session ended on, and a key
  // for a notice the system adds.
  std::string typed = "0\n";
  bool printerRefuses = false;
  const Program* replayedBy = nullptr;
};

// The number of the first line that holds the text, from 1.
int lineHolding(const std::string& bytes, const std::string& text) {
  const size_t at = bytes.find(text);
  if (at == std::string::npos) return -1;
  return static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n')) + 1;
}

TEST(SessionEdits, EachEditReplaysCleanlyOrStopsAtTheEditedLine) {
  const std::vector<EditRow> rows = {
      {"TARVO as saved", true, kAsSaved, Then::Clean, "", ""},
      {"BELKO as saved", false, kAsSaved, Then::Clean, "", ""},
      {"1: a printer notice in TARVO's replay takes no saved answer", true, kAsSaved, Then::Clean, "", "", "x0\n",
       true},
      {"1: a printer notice in BELKO's replay takes no saved answer", false, kAsSaved, Then::Clean, "", "", "x0\n",
       true},
      {"2: saved with the chart, replayed where it cannot be drawn", true, kAsSaved, Then::Clean, "", "", "0\n", false,
       &kTarvoWithoutChart},
      {"3: TARVO's first pass taken out", true, erased("# Enter P/Z projection", "# Enter P/Z projection"),
       Then::Clean, "", ""},
      {"3: the refused reading taken out", true,
       erased("@point 2 pressure: 2500", "#! refused @point 2 gas gravity: 166", true), Then::Clean, "", ""},
      {"3: the refused reading taken out, in the older form", true,
       [](std::string b) {
         return erased("@point 2 pressure: 2500", "#! refused", true)(asOlderFormat2(b));
       },
       Then::Clean, "", ""},
      {"older format 2: refusals marked after their answer", true, asOlderFormat2, Then::Clean, "", ""},
      {"older format 2: BELKO's", false, asOlderFormat2, Then::Clean, "", ""},
      // The README's correction, every line of the wait rewritten: the
      // refused answer is left as it was, and the correction is taken.
      {"the README's correction of a wait with a refusal", true,
       everyLine("@point 2 gas gravity: ", "@point 2 gas gravity: 0.71"), Then::Clean, "", ""},
      {"the README's correction of a wait with a refusal, in BELKO", false,
       everyLine("@month 2 oil: ", "@month 2 oil: 810"), Then::Clean, "", ""},
      // (files saved before it: the refused line is rewritten too, taken
      // where it was refused, and the same answer after it passed over)
      {"the README's correction of the older form", true,
       [](std::string b) {
         return everyLine("@point 2 gas gravity: ", "@point 2 gas gravity: 0.71")(asOlderFormat2(b));
       },
       Then::Clean, "", ""},
      {"the README's correction of the older form, in BELKO", false,
       [](std::string b) { return everyLine("@month 2 oil: ", "@month 2 oil: 810")(asOlderFormat2(b)); },
       Then::Clean, "", ""},
      {"3: BELKO's change of price taken out", false, erased("@parameter menu: 1", "@price: 37", true), Then::Clean, "", ""},
      {"4: the graph answer changed", true, replaced("@graph?: y", "@graph?: n"), Then::Stops, "@chart key:",
       "saved at \"chart key\", asked \"print?\""},
      {"4: an indented comment", true, inserted("@depth:", "   # checked against the log\n"), Then::Clean, "", ""},
      {"11: no line end after the last line", true, [](std::string b) { return b.substr(0, b.size() - 1); },
       Then::Clean, "", ""},
      {"11: blanks after <Space>", true, replaced("@title screen: <Space>\n", "@title screen: <Space>   \n"),
       Then::Clean, "", ""},
      {"11: blank lines after the last answer", false, appended("\n\n\n"), Then::Clean, "", ""},
      {"11: a #! comment", true, inserted("# Enter any key", "#! checked by hand\n"), Then::Clean, "", ""},
      {"11: format 0", true, replaced("format 2", "format 0"), Then::Refused, "names format 0", ""},
      {"17: a line far past the end", true, appended("#! goes on after line 99999999999\n"), Then::Refused,
       "no line 99999999999 before it", ""},
      {"17: a line before the first", true, appended("#! goes on after line -2147483648\n"), Then::Refused,
       "no line -2147483648 before it", ""},
      {"17: a key of a negative code", true, replaced("@disclaimer: <Space>", "@disclaimer: <Code -5>"),
       Then::Refused, "no key is named <Code -5>", ""},
      {"an answer under another wait's name", true, replaced("@point 3 pressure:", "@point 3 temperature:"),
       Then::Stops, "@point 3 temperature: 2000", "saved at \"point 3 temperature\", asked \"point 3 pressure\""},
      {"a reading's pressure and temperature swapped", true,
       swapped("@point 3 pressure:", "@point 3 temperature:"), Then::Stops, "@point 3 temperature: 70",
       "saved at \"point 3 temperature\", asked \"point 3 pressure\""},
      {"BELKO's two months swapped", false, swapped("@month 1 oil:", "@month 3 oil:"), Then::Stops,
       "@month 3 oil:", "saved at \"month 3 oil\", asked \"month 1 oil\""},
      {"a wait's name mistyped", false, replaced("@oil price:", "@oil prize:"), Then::Stops, "@oil prize:",
       "saved at \"oil prize\", asked \"oil price\""},
      {"an answer without its name", true, replaced("@well: SMITH 1", "SMITH 1"), Then::Refused,
       "an answer without the name of its wait", ""},
      {"a refusal taken out", true, replaced("#! refused @point 2 gas gravity: 166", "@point 2 gas gravity: 166"),
       Then::Stops, "@point 2 gas gravity: 166", "refused now, not when saved"},
      {"a refusal taken out, in the older form", true,
       [](std::string b) { return replaced("#! refused\n", "")(asOlderFormat2(b)); }, Then::Stops,
       "@point 2 gas gravity: 166", "refused now, not when saved"},
      {"a refused value corrected, its mark left", true,
       replaced("#! refused @point 2 gas gravity: 166", "#! refused @point 2 gas gravity: 0.75"), Then::Stops,
       "#! refused @point 2 gas gravity: 0.75", "taken now, refused when saved"},
      {"a refused value corrected, its mark left, in the older form", true,
       [](std::string b) {
         return replaced("@point 2 gas gravity: 166", "@point 2 gas gravity: 0.75")(asOlderFormat2(b));
       },
       Then::Stops, "@point 2 gas gravity: 0.75", "taken now, refused when saved"},
      // Made the value taken when it was asked again: taken once, and what
      // was asked again for it passed over.
      {"a refused value made the one taken after it, its mark left", true,
       replaced("#! refused @point 2 gas gravity: 166", "#! refused @point 2 gas gravity: 0.7"), Then::Clean, "", ""},
      {"a refused value made the one taken after it, in the older form", true,
       [](std::string b) {
         return replaced("@point 2 gas gravity: 166", "@point 2 gas gravity: 0.7")(asOlderFormat2(b));
       },
       Then::Clean, "", ""},
      {"a refused value made the one after it, the reading asked again changed", true,
       [](std::string b) {
         b = replaced("#! refused @point 2 gas gravity: 166", "#! refused @point 2 gas gravity: 0.7")(b);
         const size_t refusal = b.find("#! refused @point 2 gas gravity");
         const size_t again = b.find("@point 2 temperature: 70", refusal);
         return again == std::string::npos ? b : b.replace(again, 24, "@point 2 temperature: 71");
       },
       Then::Stops, "#! refused @point 2 gas gravity: 0.7", "taken now, refused when saved"},
      {"an answer TARVO refuses now", true, replaced("@pressure base: 14.65", "@pressure base: -1"), Then::Stops,
       "@pressure base: -1", "refused now, not when saved"},
      {"letters where BELKO takes a number", false, replaced("@oil price: 18.5", "@oil price: abc"), Then::Stops,
       "@oil price: abc", "refused now, not when saved"},
      {"a menu item BELKO refuses now", false, replaced("@parameter menu: 4", "@parameter menu: 4,5"),
       Then::Stops, "@parameter menu: 4,5", "refused now, not when saved"},
      {"BELKO's refusal taken out", false, replaced("#! refused @month 2 oil: -5", "@month 2 oil: -5"), Then::Stops,
       "@month 2 oil: -5", "refused now, not when saved"},
      // (one pass, nothing refused: where format 1 guessed answers asked
      // again, its files hold the marks it guessed)
      {"a session of one pass in format 1", true,
       [](std::string b) {
         b = erased("@point 2 pressure: 2500", "#! refused @point 2 gas gravity: 166", true)(b);
         return kAsFormat1(erased("@P/Z step: 300", "# Enter P/Z projection")(b));
       },
       Then::Clean, "", "", ""},
  };
  TempFolder folder;
  const std::string tarvoFile = folder.file("saved.tarvo");
  const std::string belkoFile = folder.file("saved.belko");
  const SessionRun tarvo(kTarvo, kTarvoSession, true, "", tarvoFile, "tarvo");
  const SessionRun belko(kBelko, kBelkoSession, true, "", belkoFile, "belko");
  ASSERT_EQ(tarvo.status, 0);
  ASSERT_EQ(belko.status, 0);
  ASSERT_EQ(tarvo.printer.jobs.size(), 1u);
  ASSERT_EQ(belko.printer.jobs.size(), 1u);
  const std::string tarvoBytes = readAll(tarvoFile);
  const std::string belkoBytes = readAll(belkoFile);
  // The chart's key and every refusal are in the files, each under its name.
  ASSERT_NE(tarvoBytes.find("@chart key: <Space>\n"), std::string::npos) << tarvoBytes;
  ASSERT_NE(tarvoBytes.find("\n#! refused @point 2 gas gravity: 166\n"), std::string::npos) << tarvoBytes;
  ASSERT_NE(belkoBytes.find("\n#! refused @month 2 oil: -5\n"), std::string::npos) << belkoBytes;
  EXPECT_EQ(std::count(tarvoBytes.begin(), tarvoBytes.end(), '!'), 2) << "one refusal and the end\n" << tarvoBytes;
  EXPECT_EQ(std::count(belkoBytes.begin(), belkoBytes.end(), '!'), 2) << "one refusal and the end\n" << belkoBytes;

  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.finding);
    const std::string bytes = row.edit(row.tarvo ? tarvoBytes : belkoBytes);
    const std::string file = folder.file(row.tarvo ? "w.tarvo" : "w.belko");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const char* name = row.tarvo ? "tarvo" : "belko";
    if (row.then == Then::Refused) {
      const platform::Status started = platform::startSessionFiles(*std::make_unique<WatchedAnswers>(), name,
                                                                   "1.0.0", file, "");
      EXPECT_FALSE(started) << bytes;
      EXPECT_NE(started.reason().find(row.at), std::string::npos) << started.reason();
      continue;
    }
    const Program& program = row.replayedBy ? *row.replayedBy : row.tarvo ? kTarvo : kBelko;
    const SessionRun replayed(program, row.typed, true, file, "", name, row.printerRefuses);
    if (row.then == Then::Clean) {
      EXPECT_EQ(replayed.answers.stopNotice(), "") << bytes;
      EXPECT_FALSE(replayed.answers.answersWaiting()) << "every answer used\n" << bytes;
      EXPECT_EQ(replayed.status, 0) << bytes;
      EXPECT_FALSE(replayed.inputEnded) << replayed.finalScreen;
      continue;
    }
    const int line = lineHolding(bytes, row.at);
    ASSERT_GT(line, 0) << row.at << "\n" << bytes;
    const std::string notice = replayed.answers.stopNotice();
    EXPECT_EQ(notice.rfind(std::string("w.") + name + ", line " + std::to_string(line) + ": ", 0), 0u)
        << notice << "\n" << bytes;
    EXPECT_NE(notice.find(row.notice), std::string::npos) << notice;
  }
}

}  // namespace

// --- The chart shown in one run and not in the other ------------------------

namespace {

// A session saved where the chart is drawn, replayed where it cannot be
// (output that is not a terminal), passes over the chart's key; one saved
// where it could not be, replayed where it is drawn, takes the key from
// the keyboard and goes on with the file. Either way every later answer
// lands at its own wait.
TEST(SessionChart, AReplayStaysInStepWhetherTheChartIsDrawnOrNot) {
  TempFolder folder;
  const std::string withChart = folder.file("chart.tarvo");
  const std::string withoutChart = folder.file("plain.tarvo");
  // The chart's key is the blank between the graph's "y" and the print's.
  std::string keysWithoutChart = kTarvoSession;
  keysWithoutChart.replace(keysWithoutChart.find("  y y"), 5, "  yy");
  const SessionRun drawn(kTarvo, kTarvoSession, true, "", withChart, "tarvo");
  const SessionRun notDrawn(kTarvoWithoutChart, keysWithoutChart, true, "", withoutChart, "tarvo");
  ASSERT_EQ(drawn.status, 0);
  ASSERT_EQ(notDrawn.status, 0);
  ASSERT_NE(readAll(withChart).find("@chart key: <Space>\n"), std::string::npos);
  ASSERT_EQ(readAll(withoutChart).find("@chart key"), std::string::npos);

  const SessionRun piped(kTarvoWithoutChart, "0\n", true, withChart, "", "tarvo");
  expectSameSession(piped, notDrawn, readAll(withChart));
  EXPECT_TRUE(piped.answers.stoppedAtEnd());
  const SessionRun atTerminal(kTarvo, " 0\n", true, withoutChart, "", "tarvo");
  expectSameSession(atTerminal, drawn, readAll(withoutChart));
  EXPECT_TRUE(atTerminal.answers.stoppedAtEnd());

  // Gone on with in its own file where the chart is drawn: the key taken
  // at the keyboard is not written among the answers the file holds
  // already, and the file replays whole where it is not drawn.
  const std::string anotherPass = "400\n100\n  nn0\n";
  const SessionRun continued(kTarvo, " " + anotherPass, true, withoutChart, withoutChart, "tarvo");
  EXPECT_EQ(continued.answers.stopNotice(), "");
  EXPECT_EQ(continued.status, 0);
  const std::string bytes = readAll(withoutChart);
  EXPECT_EQ(bytes.find("@chart key"), std::string::npos) << bytes;
  const SessionRun whole(kTarvoWithoutChart, "0\n", true, withoutChart, "", "tarvo");
  const SessionRun typedWhole(kTarvoWithoutChart, keysWithoutChart.substr(0, keysWithoutChart.size() - 2) + anotherPass,
                              true, "", "", "tarvo");
  expectSameSession(whole, typedWhole, bytes);
}

}  // namespace

// --- Going on with a saved session ------------------------------------------

namespace {

// A finished session replayed and saved to itself stops before its zero
// step; another pass typed there is kept, and the file then replays to the
// whole session typed at once, refusals and all, without a mark added.
TEST(SessionGoingOn, AFinishedSessionGoesOnWhereItEndedAndKeepsTheNewAnswers) {
  TempFolder folder;
  const std::string file = folder.file("w.tarvo");
  const SessionRun first(kTarvo, kTarvoSession, true, "", file, "tarvo");
  ASSERT_EQ(first.status, 0);
  const std::string anotherPass = "400\n100\n  nn0\n";
  const SessionRun continued(kTarvo, anotherPass, true, file, file, "tarvo");
  EXPECT_EQ(continued.answers.stopNotice(), "");
  EXPECT_TRUE(continued.answers.stoppedAtEnd());
  EXPECT_EQ(continued.status, 0);
  const std::string bytes = readAll(file);
  EXPECT_NE(bytes.find("@P/Z step: 400\n"), std::string::npos) << bytes;
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '!'), 4) << "a refusal, the old end, where it goes on, the new end\n" << bytes;

  const SessionRun whole(kTarvo, "0\n", true, file, "", "tarvo");
  const std::string allKeys = kTarvoSession.substr(0, kTarvoSession.size() - 2) + anotherPass;
  const SessionRun typedWhole(kTarvo, allKeys, true, "", "", "tarvo");
  expectSameSession(whole, typedWhole, bytes);
  EXPECT_TRUE(whole.answers.stoppedAtEnd());
  EXPECT_EQ(whole.printer.jobs.size(), 1u);
}

// A session cut short after a refusal, continued in its file: no mark is
// added where nothing was refused, and the file replays whole.
TEST(SessionGoingOn, ASessionCutShortAfterARefusalGoesOnWithoutAStrayMark) {
  TempFolder folder;
  const std::string file = folder.file("w.belko");
  const size_t cut = kBelkoSession.find("1\n1\ny\n");
  const SessionRun first(kBelko, kBelkoSession.substr(0, cut), true, "", file, "belko");
  ASSERT_TRUE(first.inputEnded);
  const SessionRun continued(kBelko, kBelkoSession.substr(cut), true, file, file, "belko");
  EXPECT_EQ(continued.answers.stopNotice(), "");
  EXPECT_EQ(continued.status, 0);
  const std::string bytes = readAll(file);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '!'), 2) << "one refusal and the end\n" << bytes;
  const SessionRun whole(kBelko, "0\n", true, file, "", "belko");
  const SessionRun typedWhole(kBelko, kBelkoSession, true, "", "", "belko");
  expectSameSession(whole, typedWhole, bytes);
}

// --save naming a finished session without --load of it is refused before
// anything is written, with the way to go on or to start another file.
TEST(SessionGoingOn, SavingAfterAFinishedSessionIsRefused) {
  TempFolder folder;
  const std::string file = folder.file("w.tarvo");
  const SessionRun first(kTarvo, kTarvoSession, true, "", file, "tarvo");
  const std::string bytes = readAll(file);
  WatchedAnswers answers;
  const platform::Status started = platform::startSessionFiles(answers, "tarvo", "1.0.0", "", file);
  EXPECT_FALSE(started);
  EXPECT_EQ(started.reason(), "the session file '" + file + "' holds a session that has ended: to go on with it, " +
                                  "give --load " + file + " --save " + file + "; to save another, name a new file");
  EXPECT_EQ(readAll(file), bytes);
  EXPECT_FALSE(answers.inUse());
  // Replayed from another file, it is refused too; from itself it goes on.
  const std::string other = folder.file("other.tarvo");
  std::ofstream(other, std::ios::binary) << bytes;
  WatchedAnswers fromOther;
  EXPECT_FALSE(platform::startSessionFiles(fromOther, "tarvo", "1.0.0", other, file));
  WatchedAnswers fromItself;
  EXPECT_TRUE(platform::startSessionFiles(fromItself, "tarvo", "1.0.0", file, file));
}

}  // namespace
