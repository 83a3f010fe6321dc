// A storm of random piped sessions into one built program, many at once:
//   storm PROGRAM NAME SESSIONS
// NAME is "tarvo" or "belko". Every session must end by itself within the
// time limit with status 0 (the dialogue's own end) or 1 (the input ran out),
// with nothing on standard error but the line that says the input ended (a
// sanitizer report fails it), and with no number without a value ("inf",
// "nan") on standard output or in its printed reports, which go to a file of
// its own (TARVO_PRINTER, BELKO_PRINTER).
//
// The seed is STORM_SEED when set, otherwise drawn at random; it is printed
// first, so a failing storm can be run again exactly. STORM_SESSION=n runs
// session n of that seed alone. STORM_JOBS sets how many run at once (the
// number of processors by default).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/storm/session_scripts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/timed_process.h"
#include "tests/support/undefined_number_scan.h"

extern char** environ;

namespace {

using session_scripts::Randomness;
using session_scripts::Script;

// The longest legitimate session under the sanitizers (a projection of
// several hundred thousand rows) takes well under a minute.
constexpr auto kSessionLimit = std::chrono::seconds(240);
// Half the sessions answer the graph and print questions "y" this often.
constexpr double kPrintChance = 0.5;

struct Session {
  int index = 0;
  Script script;
  std::string input, out, err, paper;  // files
  testing_support::TimedProcess process;
};

using testing_support::readAll;

// The script of session k of a seed: the same whichever sessions run.
Script scriptOf(const std::string& name, unsigned seed, int k) {
  Randomness r(seed * 2654435761u + static_cast<unsigned>(k) * 40503u + 1);
  const double print = k % 2 == 0 ? kPrintChance : 0;
  return name == "tarvo" ? session_scripts::tarvoSession(r, print) : session_scripts::belkoSession(r, print);
}

void start(const std::string& program, const std::string& printerVariable, Session& s) {
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    if (std::strncmp(*v, printerVariable.c_str(), printerVariable.size()) != 0 || (*v)[printerVariable.size()] != '=')
      variables.emplace_back(*v);
  }
  variables.push_back(printerVariable + "=" + s.paper);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  s.process.start({program}, {s.input, s.out, s.err}, kSessionLimit, envp.data());
}

std::string undefinedNumberIn(const std::string& path, const std::vector<std::string>& typed) {
  testing_support::UndefinedNumberScan scan(typed);
  std::ifstream in(path, std::ios::binary);
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    scan.feed(std::string_view(block, static_cast<size_t>(in.gcount())));
  scan.finish();
  return scan.found();
}

// What is wrong with a finished session; empty when it ended cleanly.
std::string problems(const Session& s, const std::string& name) {
  if (!s.process.started()) return "could not be started";
  std::string wrong;
  const int status = s.process.status();
  if (s.process.timedOut()) wrong += "did not end within the time limit; ";
  else if (!WIFEXITED(status)) wrong += "ended by signal " + std::to_string(WTERMSIG(status)) + "; ";
  else if (WEXITSTATUS(status) > 1) wrong += "exit status " + std::to_string(WEXITSTATUS(status)) + "; ";
  const std::string err = readAll(s.err);
  if (!err.empty() && err != name + ": the input ended before the dialogue did\n")
    wrong += "standard error: " + err.substr(0, 3000) + "; ";
  if (const std::string found = undefinedNumberIn(s.out, s.script.lines); !found.empty())
    wrong += "output holds " + found.substr(found.size() > 300 ? found.size() - 300 : 0) + "; ";
  if (const std::string found = undefinedNumberIn(s.paper, s.script.lines); !found.empty())
    wrong += "printed report holds " + found.substr(found.size() > 300 ? found.size() - 300 : 0) + "; ";
  return wrong;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROGRAM tarvo|belko SESSIONS\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const std::string name = argv[2];
  if (name != "tarvo" && name != "belko") {
    std::fprintf(stderr, "storm: the program's name is tarvo or belko\n");
    return 2;
  }
  int count = std::atoi(argv[3]);
  const char* seedText = std::getenv("STORM_SEED");
  const unsigned seed = seedText != nullptr && *seedText != '\0' ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                                                 : std::random_device{}();
  const char* only = std::getenv("STORM_SESSION");
  const char* jobsText = std::getenv("STORM_JOBS");
  const size_t jobs = jobsText != nullptr && std::atoi(jobsText) > 0
                          ? static_cast<size_t>(std::atoi(jobsText))
                          : std::max(2u, std::thread::hardware_concurrency());
  const std::string printerVariable = name == "tarvo" ? "TARVO_PRINTER" : "BELKO_PRINTER";
  std::printf("storm %s: %d sessions, %zu at once, seed %u (again: STORM_SEED=%u)\n", name.c_str(), count, jobs, seed,
              seed);
  std::fflush(stdout);

  const std::string folder = testing_support::makeTemporaryFolder("storm");
  if (folder.empty()) {
    std::perror("storm: mkdtemp");
    return 2;
  }
  std::vector<int> indexes;
  if (only != nullptr && *only != '\0') indexes.push_back(std::atoi(only));
  else
    for (int k = 0; k < count; ++k) indexes.push_back(k);

  const auto began = std::chrono::steady_clock::now();
  std::vector<Session> sessions(indexes.size());
  std::vector<size_t> running;
  size_t next = 0;
  int failures = 0;
  int printed = 0;  // sessions whose reports reached their file
  long longest = 0;
  while (next < sessions.size() || !running.empty()) {
    while (running.size() < jobs && next < sessions.size()) {
      Session& s = sessions[next];
      s.index = indexes[next];
      s.script = scriptOf(name, seed, s.index);
      const std::string base = folder + "/" + std::to_string(s.index);
      s.input = base + ".in", s.out = base + ".out", s.err = base + ".err", s.paper = base + ".prn";
      std::ofstream(s.input, std::ios::binary) << s.script.bytes();
      start(program, printerVariable, s);
      running.push_back(next++);
    }
    for (size_t k = 0; k < running.size();) {
      Session& s = sessions[running[k]];
      if (!s.process.finished()) {
        ++k;
        continue;
      }
      longest = std::max<long>(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - s.process.startedAt())
                                            .count());
      const std::string wrong = problems(s, name);
      if (std::ifstream paper(s.paper, std::ios::binary); paper && paper.peek() != std::ifstream::traits_type::eof())
        ++printed;
      if (!wrong.empty()) {
        if (++failures <= 5)
          std::printf("storm %s: session %d FAILED: %s\n  its input is kept in %s; again alone: STORM_SEED=%u "
                      "STORM_SESSION=%d\n",
                      name.c_str(), s.index, wrong.c_str(), s.input.c_str(), seed, s.index);
      } else {
        std::remove(s.input.c_str());
      }
      std::remove(s.out.c_str());
      std::remove(s.err.c_str());
      std::remove(s.paper.c_str());
      s.script = {};
      running.erase(running.begin() + static_cast<long>(k));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
  std::printf("storm %s: %zu sessions in %ld s (the longest %.1f s), %d with printed reports, %d failed; seed %u\n",
              name.c_str(), sessions.size(), seconds, longest / 1000.0, printed, failures, seed);
  if (failures == 0) rmdir(folder.c_str());
  return failures == 0 ? 0 : 1;
}
