// Hundreds of random sessions piped into each built program: every one must
// end by itself, with status 0 (the dialogue's own end) or 1 (the input ran
// out), within a time limit, with nothing on standard error but the line
// that says the input ended, and with no number without a value ("inf",
// "nan") in its output. The sessions follow a typical dialogue, with answers
// swapped for awkward ones at random (letters, empty lines, very long lines,
// NUL bytes, invalid UTF-8, huge and tiny numbers), and a random tail.
// Every fifth is saved with --save and replayed from its file alone (with
// the answer it ended on typed, where it ended): the same output, status and
// standard error.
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

#include "platform/files/session_files.h"
#include "platform/base/utf8.h"
#include "tests/storm/session_scripts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/timed_process.h"
#include "tests/support/undefined_number_scan.h"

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

using session_scripts::belkoSession;
using session_scripts::Randomness;
using session_scripts::Script;
using session_scripts::tarvoSession;

struct Outcome {
  std::string program;
  int index = 0;
  std::string script;      // the file with the session's input
  std::string out, err;    // files
  std::string save;        // the session file it is saved to, or ""
  testing_support::TimedProcess process;
};

using testing_support::readAll;

void start(Outcome& o) {
  std::vector<std::string> arguments = {o.program};
  if (!o.save.empty()) arguments.insert(arguments.end(), {"--save", o.save});
  o.process.start(arguments, {o.script, o.out, o.err}, kSessionLimit);
}

// What is wrong with a finished session; empty when it ended cleanly.
std::string problems(const Outcome& o, const Script& script, const std::string& name) {
  std::string wrong;
  if (!o.process.started()) return "could not be started";
  const int status = o.process.status();
  if (o.process.timedOut()) wrong += "did not end within the time limit; ";
  else if (!WIFEXITED(status)) wrong += "ended by signal " + std::to_string(WTERMSIG(status)) + "; ";
  else if (WEXITSTATUS(status) > 1) wrong += "exit status " + std::to_string(WEXITSTATUS(status)) + "; ";
  const std::string err = readAll(o.err);
  if (!err.empty() && err != name + ": the input ended before the dialogue did\n") wrong += "standard error: " + err.substr(0, 2000) + "; ";
  testing_support::UndefinedNumberScan scan(script.lines);
  std::ifstream out(o.out, std::ios::binary);
  char block[1 << 16];
  while (out.read(block, sizeof block) || out.gcount() > 0) scan.feed(std::string_view(block, static_cast<size_t>(out.gcount())));
  scan.finish();
  if (!scan.found().empty()) wrong += "output holds " + scan.found() + "; ";
  return wrong;
}

// The bytes that type a saved answer into a script ("" and false for a key
// no script can type).
bool scriptBytes(const platform::SavedAnswer& answer, std::string& bytes) {
  if (answer.asLine) {
    bytes = std::string(answer.text) + "\n";
    return true;
  }
  if (answer.key < 0 || answer.key >= 0x110000) return false;
  bytes.clear();
  platform::appendUtf8(bytes, static_cast<char32_t>(answer.key));
  return true;
}

// What differs when a saved session is replayed from its file; empty when
// the replay shows, says and ends as the session did.
std::string replayProblems(const Outcome& typed, const std::string& name) {
  const platform::Result<platform::SessionScript> script = platform::readSessionFile(typed.save, name);
  if (!script) return "its file does not load: " + script.reason();
  Outcome replay;
  replay.program = typed.program;
  replay.index = typed.index;
  replay.script = typed.script + ".ending";
  replay.out = typed.out + ".replayed";
  replay.err = typed.err + ".replayed";
  std::string ending;
  if (script->finished() && !scriptBytes(script->answers().back(), ending)) return "";
  std::ofstream(replay.script, std::ios::binary) << ending;
  replay.process.start({replay.program, typed.save}, {replay.script, replay.out, replay.err}, kSessionLimit);
  replay.process.wait();
  std::string wrong;
  if (!replay.process.started() || replay.process.timedOut() || replay.process.status() != typed.process.status())
    wrong += "the replay ended otherwise; ";
  if (readAll(replay.out) != readAll(typed.out)) wrong += "the replay's output differs; ";
  if (readAll(replay.err) != readAll(typed.err)) wrong += "the replay's standard error differs; ";
  for (const std::string& file : {replay.script, replay.out, replay.err}) std::remove(file.c_str());
  return wrong;
}

void runRandomSessions(const std::string& program, const std::string& name, const std::function<Script(Randomness&)>& make) {
  // Reports go to a printer that takes them: one that cannot ends a scripted
  // run at its notice with status 3, and the spooler may not be there.
  setenv("TARVO_PRINTER", "/dev/null", 1);
  setenv("BELKO_PRINTER", "/dev/null", 1);
  const std::string folder = testing_support::makeTemporaryFolder("random-sessions");
  ASSERT_NE(folder, "");
  Randomness r(kSeed);
  std::vector<Script> scripts;
  std::vector<Outcome> outcomes(kSessions);
  for (int k = 0; k < kSessions; ++k) {
    scripts.push_back(make(r));
    Outcome& o = outcomes[k];
    o.program = program;
    o.index = k;
    const std::string base = folder + "/" + std::to_string(k);
    o.script = base + ".in";
    o.out = base + ".out";
    o.err = base + ".err";
    if (k % 5 == 0) o.save = base + ".session";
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
      if (!o.process.finished()) {
        ++k;
        continue;
      }
      std::string wrong = problems(o, scripts[o.index], name);
      if (wrong.empty() && !o.save.empty()) wrong = replayProblems(o, name);
      if (!wrong.empty() && ++failures <= 5)
        ADD_FAILURE() << name << " session " << o.index << " (seed " << kSeed << "): " << wrong
                      << "\nits input is kept in " << o.script;
      if (wrong.empty()) {
        std::remove(o.script.c_str());
        if (!o.save.empty()) std::remove(o.save.c_str());
      }
      std::remove(o.out.c_str());
      std::remove(o.err.c_str());
      running.erase(running.begin() + static_cast<long>(k));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(failures, 0) << "of " << kSessions << " sessions";
  if (failures == 0) rmdir(folder.c_str());
}

TEST(RandomSessions, TarvoEndsCleanlyOnEveryRandomScript) { runRandomSessions(TARVO_PROGRAM, "tarvo", [](Randomness& r) { return tarvoSession(r); }); }

TEST(RandomSessions, BelkoEndsCleanlyOnEveryRandomScript) { runRandomSessions(BELKO_PROGRAM, "belko", [](Randomness& r) { return belkoSession(r); }); }

}  // namespace
