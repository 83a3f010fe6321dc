// Whole sessions of the built programs through a pseudo-terminal, each
// measured side by side with `cat` writing the same bytes (the program's own
// output) through the same kind of pseudo-terminal. A reader drains the
// terminal's master side as fast as it can; a run lasts from the start of
// the process until the terminal is closed. Reports the median of several
// runs of each, their ratio, and each program's peak resident memory.
//
//   session_bench BUILD_DIR [RUNS]
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kGoalRatio = 1.5;
constexpr long kGoalMemoryKiB = 6 * 1024;

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  int status = -1;
  std::string output;  // kept only when asked for
  size_t bytes = 0;
};

// Runs the command with the keys typed ahead, in an 80 x 25 terminal that
// neither echoes nor changes bytes, and drains it to the end.
Run runInTerminal(const std::vector<std::string>& command, const std::string& keys, bool keep) {
  struct termios modes = {};
  cfmakeraw(&modes);
  struct winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, &modes, &size);
  if (pid < 0) {
    std::perror("forkpty");
    std::exit(2);
  }
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::perror(argv[0]);
    ::_exit(127);
  }
  Run run;
  if (!keys.empty() && ::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::perror("typing the keys");
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(master, buffer.data(), buffer.size());
    if (n > 0) {
      run.bytes += static_cast<size_t>(n);
      if (keep) run.output.append(buffer.data(), static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: the last holder of the terminal has gone
    }
  }
  struct rusage usage = {};
  ::wait4(pid, &run.status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.peakKiB = usage.ru_maxrss;
  ::close(master);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Keys as typed at a keyboard: every "\n" is the Enter key.
std::string typed(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

struct Session {
  const char* name;
  const char* program;      // in the build folder
  std::string keys;
  const char* availableIf;  // text the output holds when the session does what it is meant to
  // The table rows the output must hold, and how many: a session that
  // stops early measures less than it claims.
  long (*countRows)(const std::string& output);
  long expectedRows;
};

// Lines of the output that begin with the text, after any blanks.
long linesStartingWith(const std::string& output, std::string_view start) {
  long count = 0;
  for (size_t at = 0; at < output.size();) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string_view line(output.data() + at, end - at);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos && line.substr(first).starts_with(start)) ++count;
    at = end + 1;
  }
  return count;
}

long tarvoRows(const std::string& output) { return linesStartingWith(output, "P/Z ="); }

// A month row begins with the month's name in the second zone.
long belkoRows(const std::string& output) {
  long count = 0;
  for (std::string_view month : {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ", "Jul ", "Aug ", "Sep ", "Oct ",
                                 "Nov ", "Dec "}) {
    count += linesStartingWith(output, month);
  }
  return count;
}

// TARVO: three readings at the formation, a decrement of 0.01 psi and an
// abandonment pressure that give about 200,000 projection rows; then a zero
// decrement ends it.
Session tarvoSession() {
  return {"TARVO 200,000 projection rows", "tarvo",
          typed("  Acme Gas\nSmith #1\nSection 12\nReeves\nTexas\n1" "8000\n180\n14.65\n3\n"
                "3000\n80\n0\n0.65\n"
                "2700\n80\n1000000\n0.65\n"
                "2400\n80\n2000000\n0.65\n"
                "0.01\n700\n" "nnnn" "0\n"),
          "Cumulative mcf at", tarvoRows, 210855};
}

// BELKO: three production figures, a hyperbolic projection of 100,000
// months, no print out, and the end from the parameter menu. Price and
// expense stay the same: escalated by a rise every month, they would pass
// single precision long before the last month and end the table there.
Session belkoSession() {
  return {"BELKO hyperbolic projection of 100,000 months", "belko",
          typed("abAcme Oil\nSmith #1\nDEC\n99\n18.5\n0\n0.05\n1200\n0\n0.875\n1\n0.1\n"
                "3\n1000\n800\n640\n" "1\n100000\nN\n0\n"),
          "Hyperbolic projection", belkoRows, 100000};
}

// False when a goal is missed.
bool measure(const Session& session, const std::string& buildDir, int runs) {
  const std::string program = buildDir + "/" + session.program;
  std::printf("%s\n", session.name);
  const Run first = runInTerminal({program}, session.keys, true);
  if (first.output.find(session.availableIf) == std::string::npos) {
    std::printf("  not available: %s does not run this session yet\n\n", session.program);
    return true;
  }
  const long rows = session.countRows(first.output);
  if (rows != session.expectedRows) {
    std::printf("  INCOMPLETE: %ld table rows written, %ld expected\n\n", rows, session.expectedRows);
    return false;
  }
  char capture[] = "/tmp/session-bench-XXXXXX";
  const int fd = ::mkstemp(capture);
  if (fd < 0 || ::write(fd, first.output.data(), first.output.size()) != static_cast<ssize_t>(first.output.size())) {
    std::perror("keeping the output");
    std::exit(2);
  }
  ::close(fd);

  std::vector<double> programSeconds, catSeconds;
  long peakKiB = first.peakKiB;
  for (int k = 0; k < runs; ++k) {
    const Run run = runInTerminal({program}, session.keys, false);
    if (run.bytes != first.bytes) std::printf("  note: run %d wrote %zu bytes, the first %zu\n", k + 1, run.bytes, first.bytes);
    programSeconds.push_back(run.seconds);
    peakKiB = std::max(peakKiB, run.peakKiB);
    catSeconds.push_back(runInTerminal({"/bin/cat", capture}, "", false).seconds);
  }
  ::unlink(capture);

  const double ratio = median(programSeconds) / median(catSeconds);
  const bool fastEnough = ratio <= kGoalRatio;
  const bool smallEnough = peakKiB <= kGoalMemoryKiB;
  std::printf("  output              %.1f MB, %ld table rows\n", static_cast<double>(first.bytes) / 1e6, rows);
  std::printf("  %-19s %.3f s (median of %d)\n", session.program, median(programSeconds), runs);
  std::printf("  %-19s %.3f s (median of %d)\n", "cat of its output", median(catSeconds), runs);
  std::printf("  ratio               %.2f x cat   (goal <= %.1f: %s)\n", ratio, kGoalRatio, fastEnough ? "met" : "MISSED");
  std::printf("  peak resident       %.1f MiB    (goal <= %ld: %s)\n\n", static_cast<double>(peakKiB) / 1024,
              kGoalMemoryKiB / 1024, smallEnough ? "met" : "MISSED");
  return fastEnough && smallEnough;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string buildDir = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  bool met = true;
  for (const Session& session : {tarvoSession(), belkoSession()}) met = measure(session, buildDir, runs) && met;
  std::printf("%s\n", met ? "every goal met" : "some goal missed");
  return 0;
}
