// Hundreds of random sessions piped into each built program: every one must
// end by itself, with status 0 (the dialogue's own end) or 1 (the input ran
// out), within a time limit, with nothing on standard error but the line
// that says the input ended, and with no number without a value ("inf",
// "nan") in its output. The sessions follow a typical dialogue, with answers
// swapped for awkward ones at random (letters, empty lines, very long lines,
// NUL bytes, invalid UTF-8, huge and tiny numbers), and a random tail.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/undefined_number_scan.h"

extern char** environ;

namespace {

constexpr int kSessions = 300;
// The longest legitimate session (a few projections of a million rows each)
// takes a few seconds; the sanitizers make it about ten times slower.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RANDOM_SESSIONS_SANITIZED 1
#endif
#endif
#ifdef RANDOM_SESSIONS_SANITIZED
constexpr auto kSessionLimit = std::chrono::seconds(200);
#else
constexpr auto kSessionLimit = std::chrono::seconds(20);
#endif
constexpr unsigned kSeed = 19890412;

// One session's script: its lines (a single-key answer is a line of its
// own here, written without a line end).
struct Script {
  std::vector<std::string> lines;
  std::vector<bool> isKey;
  void line(std::string text) { lines.push_back(std::move(text)), isKey.push_back(false); }
  void key(char k) { lines.push_back(std::string(1, k)), isKey.push_back(true); }
  std::string bytes() const {
    std::string all;
    for (size_t k = 0; k < lines.size(); ++k) all += lines[k] + (isKey[k] ? "" : "\n");
    return all;
  }
};

class Randomness {
 public:
  explicit Randomness(unsigned seed) : engine_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
  double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
  std::string number(double low, double high, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, between(low, high));
    return text;
  }

  // An answer that a prompt is not made for.
  std::string awkward() {
    static const char* const kAnswers[] = {
        "", "abc", "nan", "inf", "-inf", "NaN", "1e308", "-1e308", "1e-320", "-1e-320", "-0", "1e39", "-1e39",
        "1,5", "\"quoted\"", "\"", "'", "   ", "0", "-1", "99999999", "3.9", "1e5", "0.0", ".", "-", "+",
        "1e", "Pérez Hermanos", "Nº 3", "日本語abc", "12abc", "\t7",
    };
    switch (below(6)) {
      case 0: return std::string(100000, "x7 "[below(3)]);
      case 1: return std::string("12\0" "34", 5);
      case 2: return "\xff\xfe\xc3(\x80";
      default: return kAnswers[below(static_cast<int>(std::size(kAnswers)))];
    }
  }

  std::string answer(std::string typical) { return chance(0.1) ? awkward() : typical; }
  char key(char typical) {
    static const char kKeys[] = "yYnN123 0\x1b\x7f";
    return chance(0.1) ? kKeys[below(sizeof kKeys - 1)] : typical;
  }

  // Keys and lines at random after the dialogue's typical road.
  void tail(Script& script) {
    const int count = below(30);
    for (int k = 0; k < count; ++k) {
      if (chance(0.3)) script.key(key('y'));
      else script.line(chance(0.5) ? awkward() : number(-10, 5000, below(3)));
    }
  }

 private:
  std::mt19937 engine_;
};

Script tarvoSession(Randomness& r) {
  Script s;
  s.key(r.key(' '));
  s.key(r.key(' '));
  for (const char* text : {"Acme Gas", "Smith #1", "Section 12", "Reeves", "Texas"}) s.line(r.answer(text));
  const bool tubing = r.chance(0.5);
  s.key(r.key(tubing ? '2' : '1'));
  const bool liquids = tubing && r.chance(0.5);
  if (tubing) s.key(r.key(liquids ? 'y' : 'n'));
  s.line(r.answer(r.number(2000, 12000, 0)));
  s.line(r.answer(r.number(120, 300, 0)));
  s.line(r.answer("14.65"));
  const int points = 2 + r.below(4);
  s.line(r.answer(std::to_string(points)));
  double pressure = r.between(2500, 5000);
  double produced = 0;
  for (int p = 0; p < points; ++p) {
    s.line(r.answer(std::to_string(static_cast<int>(pressure))));
    s.line(r.answer(r.number(50, 110, 0)));
    s.line(r.answer(std::to_string(static_cast<long>(produced))));
    s.line(r.answer(r.number(0.58, 0.9, 2)));
    if (liquids) {
      s.line(r.answer(r.number(30, 60, 0)));
      s.line(r.answer(r.number(5000, 80000, 0)));
    }
    pressure -= r.between(100, 600);
    produced += r.between(1e5, 2e6);
  }
  const int passes = r.below(3);
  for (int p = 0; p < passes; ++p) {
    s.line(r.answer(r.number(5, 400, 0)));
    s.line(r.answer(r.number(0, 800, 0)));
    for (int k = 0; k < 4; ++k) s.key(r.key('n'));
  }
  if (r.chance(0.5)) s.line("0");
  r.tail(s);
  return s;
}

Script belkoSession(Randomness& r) {
  static const char* const kMonths[] = {"JAN", "feb", "MAR", "apr", "MAY", "jun", "JUL", "aug", "SEP", "oct", "NOV", "dec"};
  Script s;
  s.key(r.key('a'));
  s.key(r.key('b'));
  s.line(r.answer("Acme Oil"));
  s.line(r.answer("Smith #1"));
  s.line(r.answer(kMonths[r.below(12)]));
  s.line(r.answer(std::to_string(80 + r.below(20))));
  s.line(r.answer(r.number(10, 40, 2)));
  s.line(r.answer(r.number(-0.05, 0.1, 3)));
  s.line(r.answer(r.number(0, 0.1, 3)));
  s.line(r.answer(r.number(200, 3000, 0)));
  s.line(r.answer(r.number(0, 0.08, 3)));
  s.line(r.answer(r.number(0.5, 1, 3)));
  s.line(r.answer(r.number(0.2, 1, 2)));
  s.line(r.answer(r.number(0, 0.15, 2)));
  const int points = 2 + r.below(6);
  s.line(r.answer(std::to_string(points)));
  double barrels = r.between(500, 3000);
  for (int p = 0; p < points; ++p) {
    s.line(r.answer(std::to_string(static_cast<int>(barrels))));
    barrels *= r.between(0.8, 1.0);
  }
  const int projections = r.below(4);
  for (int p = 0; p < projections; ++p) {
    const int choice = 1 + r.below(3);
    s.line(r.answer(std::to_string(choice)));
    if (choice == 3) s.line(r.answer(std::to_string(r.below(3))));
    else s.line(r.answer(std::to_string(1 + r.below(60))));
    s.line(r.answer(r.chance(0.5) ? "N" : ""));
    if (r.chance(0.5)) {
      s.line(r.answer(std::to_string(1 + r.below(8))));
      s.line(r.answer(r.number(0, 2, 2)));
    }
    s.line(r.answer("n"));
  }
  if (r.chance(0.5)) s.line("0");
  r.tail(s);
  return s;
}

struct Outcome {
  std::string program;
  int index = 0;
  std::string script;      // the file with the session's input
  std::string out, err;    // files
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  int status = 0;
  bool timedOut = false;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void start(Outcome& o) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, o.script.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, o.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, o.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(o.program.c_str()), nullptr};
  o.started = std::chrono::steady_clock::now();
  if (posix_spawn(&o.pid, o.program.c_str(), &files, nullptr, argv, environ) != 0) o.pid = -1;
  posix_spawn_file_actions_destroy(&files);
}

// False while the session still runs; a session past the limit is killed.
bool finished(Outcome& o) {
  if (o.pid < 0) return true;
  if (waitpid(o.pid, &o.status, WNOHANG) == o.pid) return true;
  if (std::chrono::steady_clock::now() - o.started > kSessionLimit) {
    o.timedOut = true;
    kill(o.pid, SIGKILL);
    waitpid(o.pid, &o.status, 0);
    return true;
  }
  return false;
}

// What is wrong with a finished session; empty when it ended cleanly.
std::string problems(const Outcome& o, const Script& script, const std::string& name) {
  std::string wrong;
  if (o.pid < 0) return "could not be started";
  if (o.timedOut) wrong += "did not end within the time limit; ";
  else if (!WIFEXITED(o.status)) wrong += "ended by signal " + std::to_string(WTERMSIG(o.status)) + "; ";
  else if (WEXITSTATUS(o.status) > 1) wrong += "exit status " + std::to_string(WEXITSTATUS(o.status)) + "; ";
  const std::string err = readFile(o.err);
  if (!err.empty() && err != name + ": the input ended before the dialogue did\n") wrong += "standard error: " + err.substr(0, 2000) + "; ";
  testing_support::UndefinedNumberScan scan(script.lines);
  std::ifstream out(o.out, std::ios::binary);
  char block[1 << 16];
  while (out.read(block, sizeof block) || out.gcount() > 0) scan.feed(std::string_view(block, static_cast<size_t>(out.gcount())));
  scan.finish();
  if (!scan.found().empty()) wrong += "output holds " + scan.found() + "; ";
  return wrong;
}

void runRandomSessions(const std::string& program, const std::string& name, const std::function<Script(Randomness&)>& make) {
  // Reports go to a printer that takes them: one that cannot ends a scripted
  // run at its notice with status 3, and the spooler may not be there.
  setenv("TARVO_PRINTER", "/dev/null", 1);
  setenv("BELKO_PRINTER", "/dev/null", 1);
  char folder[] = "/tmp/random-sessions-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  Randomness r(kSeed);
  std::vector<Script> scripts;
  std::vector<Outcome> outcomes(kSessions);
  for (int k = 0; k < kSessions; ++k) {
    scripts.push_back(make(r));
    Outcome& o = outcomes[k];
    o.program = program;
    o.index = k;
    const std::string base = std::string(folder) + "/" + std::to_string(k);
    o.script = base + ".in";
    o.out = base + ".out";
    o.err = base + ".err";
    std::ofstream(o.script, std::ios::binary) << scripts.back().bytes();
  }

  const size_t parallel = std::max(2u, std::thread::hardware_concurrency());
  std::vector<size_t> running;
  size_t next = 0;
  int failures = 0;
  while (next < outcomes.size() || !running.empty()) {
    while (running.size() < parallel && next < outcomes.size()) {
      start(outcomes[next]);
      running.push_back(next++);
    }
    for (size_t k = 0; k < running.size();) {
      Outcome& o = outcomes[running[k]];
      if (!finished(o)) {
        ++k;
        continue;
      }
      const std::string wrong = problems(o, scripts[o.index], name);
      if (!wrong.empty() && ++failures <= 5)
        ADD_FAILURE() << name << " session " << o.index << " (seed " << kSeed << "): " << wrong
                      << "\nits input is kept in " << o.script;
      if (wrong.empty()) {
        std::remove(o.script.c_str());
      }
      std::remove(o.out.c_str());
      std::remove(o.err.c_str());
      running.erase(running.begin() + static_cast<long>(k));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(failures, 0) << "of " << kSessions << " sessions";
  if (failures == 0) rmdir(folder);
}

TEST(RandomSessions, TarvoEndsCleanlyOnEveryRandomScript) { runRandomSessions(TARVO_PROGRAM, "tarvo", tarvoSession); }

TEST(RandomSessions, BelkoEndsCleanlyOnEveryRandomScript) { runRandomSessions(BELKO_PROGRAM, "belko", belkoSession); }

}  // namespace
