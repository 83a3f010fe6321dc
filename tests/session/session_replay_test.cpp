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
#include "platform/session_file.h"
#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::InputEnded;
using testing_support::typed;

const plot::Display kGraphics{true, true, false};

using Program = std::function<int(platform::Terminal&, platform::Printer&)>;
const Program kTarvo = [](platform::Terminal& t, platform::Printer& p) { return runTarvo(t, p, kGraphics); };
const Program kBelko = [](platform::Terminal& t, platform::Printer& p) { return runBelko(t, p); };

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
      const std::string& save, const char* name)
      : keys(typed(keys), interactive), terminal(this->keys, device) {
    const platform::Status started = platform::startSessionFiles(answers, name, "1.0.0", load, save);
    EXPECT_EQ(started.reason(), "");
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

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/session-replay-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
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
    for (int k = 0; k < 4; ++k) s += r.key(k == 1 && r.chance(0.3) ? 'y' : 'n');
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
    s += r.line(r.chance(0.5) ? "N" : "") + "\n";
    if (r.chance(0.5)) s += r.line(std::to_string(1 + r.below(8))) + "\n" + r.line(r.number(0, 2, 2)) + "\n";
    s += r.line(r.chance(0.2) ? "y" : "n") + "\n";
  }
  if (r.chance(0.5)) s += "0\n";
  return s;
}

void saveAndReplayRandomSessions(const Program& program, const char* name,
                                 const std::function<std::string(Randomness&)>& make, unsigned seed) {
  TempFolder folder;
  Randomness r(seed);
  int withRefusals = 0;
  for (int k = 0; k < 150; ++k) {
    const bool interactive = k % 2 == 0;
    // Typed keys that end in the middle of a line leave it on the screen,
    // never taken: the keys end with a line end.
    const std::string keys = make(r) + (interactive ? "\n" : "");
    const std::string file = folder.file(std::to_string(k));
    const SessionRun typedRun(program, keys, interactive, "", file, name);
    const SessionRun replayed(program, "", interactive, file, "", name);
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
    if (readAll(file).find("\n#! asked again\n") != std::string::npos) ++withRefusals;
  }
  // Answers asked again, and so marked in the file, are part of the test.
  EXPECT_GE(withRefusals, 20);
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
  const std::string reading = "# Enter pressure (psig) at point No. 2         :\n2800\n";
  const size_t at = bytes.find(reading);
  ASSERT_NE(at, std::string::npos) << bytes;
  bytes.replace(at + reading.size() - 5, 4, "2500");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  const SessionRun corrected(kTarvo, "", true, file, "", "tarvo");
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
  const std::string count = "# Enter number of entry points\n3\n";
  const size_t at = bytes.find(count);
  ASSERT_NE(at, std::string::npos) << bytes;
  bytes.replace(at + count.size() - 2, 1, "1");  // a count BELKO refuses
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  const SessionRun continued(kBelko, "3\n1000\n800\n640\n" + kFirstProjection, true, file, file, "belko");
  const int countLine = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n')) + 2;
  EXPECT_EQ(continued.answers.stopNotice(),
            "w.belko, line " + std::to_string(countLine) + ": refused, asked again; type from here.");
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
    std::string bytes = readAll(file);
    const std::string marked = "\n" + c.refused + "\n#! asked again\n";
    const size_t at = bytes.find(marked);
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << bytes;
    EXPECT_EQ(bytes.find("#! asked again"), at + c.refused.size() + 2) << c.name << ": one mark only\n" << bytes;
    const SessionRun replayed(*c.program, "", true, file, "", c.programName);
    expectSameSession(replayed, saved, c.name);

    bytes.erase(at + c.refused.size() + 2, std::string("#! asked again\n").size());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const int line = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n')) + 2;
    const SessionRun unmarked(*c.program, "", true, file, "", c.programName);
    // The file's last name: the whole path would not fit on the row.
    EXPECT_EQ(unmarked.answers.stopNotice(), "w, line " + std::to_string(line) +
                                                 ": refused, asked again; type from here.")
        << c.name << "\n" << unmarked.finalScreen;
  }
}
