// Whole sessions of the built programs through a pseudo-terminal, each
// measured side by side with `cat` writing the same bytes (the program's own
// output) through the same kind of pseudo-terminal. A reader drains the
// terminal's master side as fast as it can; a run lasts from the start of
// the process until the terminal is closed. Reports the median of several
// runs of each, their ratio, and each program's peak resident memory.
//
// Each session is read three ways: the bench reads the terminal itself;
// `script -qfec` reads it and relays it to the bench (as a terminal
// program relays a pseudo-terminal: one more process that must be given
// the processor), free to run anywhere; and the same with the program and
// `script` pinned to one processor (taskset), so that they take turns.
//
// The long sessions run again with --svg and with --csv, each run beside
// the same session without, run just after it: the median of the pairs'
// ratios, and the files checked.
//
// With the folder of the Windows build as well, TARVO's long session runs
// again as tarvo.exe under Wine (inside the Wine session this is run in, see
// tools/wine-run), side by side with Wine's `cmd /c type` of the same text
// (the Linux program's output without its terminal controls) through the
// same kind of pseudo-terminal.
//
//   session_bench BUILD_DIR [RUNS [WINDOWS_DIR]]
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

#include "tests/support/temp_folder.h"

namespace {

constexpr double kGoalRatio = 1.5;
// A long table must go out at the terminal's own speed, whoever reads it.
constexpr double kTableGoalRatio = 1.05;
constexpr long kGoalMemoryKiB = 6 * 1024;
// Writing the session's charts as SVG (--svg) adds at most a tenth to its
// time, and no file reaches a mebibyte.
constexpr double kGoalSvgRatio = 1.10;
constexpr long kGoalSvgBytes = 1024 * 1024;
// Writing the session's well and tables as CSV (--csv) adds at most a tenth
// to its time.
constexpr double kGoalCsvRatio = 1.10;
// The longest a whole session may take before it counts as stopped short.
constexpr int kSessionSeconds = 120;

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  int status = -1;
  size_t bytes = 0;
};

// Who reads the program's terminal.
struct Reader {
  const char* name;
  bool throughScript;  // script -qfec relays it
  int processor;       // pinned to this one processor; -1 for none
};

// The command as the reader runs it; with script -qfec, the program's
// standard input from the file (when one is named) inside it.
std::vector<std::string> readBy(const Reader& reader, const std::vector<std::string>& command,
                                const std::string& input = "") {
  if (!reader.throughScript) return command;
  auto quoted = [](const std::string& part) {
    std::string text = "'";
    for (char c : part) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
  };
  std::string line;
  for (const std::string& part : command) line += (line.empty() ? "" : " ") + quoted(part);
  if (!input.empty()) line += " < " + quoted(input);
  std::vector<std::string> relayed;
  if (reader.processor >= 0) relayed = {"/usr/bin/taskset", "-c", std::to_string(reader.processor)};
  for (const char* part : {"/usr/bin/script", "-qfec"}) relayed.emplace_back(part);
  relayed.push_back(line);
  relayed.emplace_back("/dev/null");
  return relayed;
}

// The processor the pinned runs take: of those the bench may run on, the
// one most idle over a fifth of a second (others may be using the rest).
int idlestProcessor() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  auto idleTimes = [] {
    std::vector<long long> idle;
    std::FILE* stat = std::fopen("/proc/stat", "r");
    char line[512];
    while (stat && std::fgets(line, sizeof line, stat)) {
      int cpu = -1;
      long long user, nice, system, idleTicks;
      if (std::sscanf(line, "cpu%d %lld %lld %lld %lld", &cpu, &user, &nice, &system, &idleTicks) == 5 && cpu >= 0) {
        if (static_cast<size_t>(cpu) >= idle.size()) idle.resize(static_cast<size_t>(cpu) + 1, 0);
        idle[static_cast<size_t>(cpu)] = idleTicks;
      }
    }
    if (stat) std::fclose(stat);
    return idle;
  };
  const std::vector<long long> before = idleTimes();
  ::usleep(200 * 1000);
  const std::vector<long long> after = idleTimes();
  int best = -1;
  long long bestIdle = -1;
  for (int k = 0; k < CPU_SETSIZE; ++k) {
    if (!CPU_ISSET(k, &allowed)) continue;
    const size_t at = static_cast<size_t>(k);
    const long long idle = at < before.size() && at < after.size() ? after[at] - before[at] : 0;
    if (best < 0 || idle > bestIdle) {
      best = k;
      bestIdle = idle;
    }
  }
  return best < 0 ? 0 : best;
}

// Runs the command with the keys typed ahead, in an 80 x 25 terminal that
// neither echoes nor changes bytes, and drains it to the end; what it
// writes goes on to the file descriptor when there is one.
// With a file for standard input, the program reads it as a script of
// piped keys and lines instead.
Run runInTerminal(const std::vector<std::string>& command, const std::string& keys, int keepIn = -1,
                  const char* input = nullptr) {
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
    if (input != nullptr) {
      const int in = ::open(input, O_RDONLY);
      if (in < 0 || ::dup2(in, 0) < 0) {
        std::perror(input);
        ::_exit(127);
      }
      ::close(in);
    }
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
  // A session that stops short waits for keys that never come: after the
  // time limit the program is ended (status -1), and the terminal let go a
  // little later if something of it still holds it.
  const auto limit = started + std::chrono::seconds(kSessionSeconds);
  bool ended = false;
  for (;;) {
    struct pollfd ready = {master, POLLIN, 0};
    const auto now = std::chrono::steady_clock::now();
    if (now > limit + std::chrono::seconds(5)) break;
    if (now > limit && !ended) {
      ::kill(pid, SIGKILL);
      ended = true;
    }
    if (::poll(&ready, 1, 1000) == 0) continue;
    const ssize_t n = ::read(master, buffer.data(), buffer.size());
    if (n > 0) {
      run.bytes += static_cast<size_t>(n);
      if (keepIn >= 0 && ::write(keepIn, buffer.data(), static_cast<size_t>(n)) != n) {
        std::perror("keeping the output");
        std::exit(2);
      }
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: the last holder of the terminal has gone
    }
  }
  struct rusage usage = {};
  ::wait4(pid, &run.status, 0, &usage);
  if (ended) run.status = -1;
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
  long (*countRows)(std::string_view output);
  long expectedRows;
  // The name row of the table in its CSV file (--csv) that holds those rows.
  const char* csvTable;
  // The same session with a table of about ten rows, whose memory the long
  // one should not exceed.
  const char* shortName;
  std::string shortKeys;
};

// Lines of the output that begin with the text, after any blanks.
long linesStartingWith(std::string_view output, std::string_view start) {
  long count = 0;
  for (size_t at = 0; at < output.size();) {
    size_t end = output.find('\n', at);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line(output.data() + at, end - at);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos && line.substr(first).starts_with(start)) ++count;
    at = end + 1;
  }
  return count;
}

long tarvoRows(std::string_view output) { return linesStartingWith(output, "P/Z ="); }

// A month row begins with the month's name in the second zone.
long belkoRows(std::string_view output) {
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
std::string tarvoKeys(const char* decrement) {
  return typed(std::string("  Acme Gas\nSmith #1\nSection 12\nReeves\nTexas\n1" "8000\n180\n14.65\n3\n"
                           "3000\n80\n0\n0.65\n"
                           "2700\n80\n1000000\n0.65\n"
                           "2400\n80\n2000000\n0.65\n") +
               decrement + "\n700\n" "nnnn" "0\n");
}

Session tarvoSession() {
  return {"TARVO 200,000 projection rows", "tarvo", tarvoKeys("0.01"), "Cumulative mcf at", tarvoRows, 210855,
          "projection pass 1", "10 rows", tarvoKeys("200")};
}

// BELKO: three production figures, a hyperbolic projection of 100,000
// months, no print out, and the end from the parameter menu. Price and
// expense stay the same: escalated by a rise every month, they would pass
// single precision long before the last month and end the table there.
std::string belkoKeys(const char* months) {
  return typed(std::string("abAcme Oil\nSmith #1\nDEC\n99\n18.5\n0\n0.05\n1200\n0\n0.875\n1\n0.1\n"
                           "3\n1000\n800\n640\n" "1\n") +
               months + "\nN\n0\n");
}

Session belkoSession() {
  return {"BELKO hyperbolic projection of 100,000 months", "belko", belkoKeys("100000"), "Hyperbolic projection",
          belkoRows, 100000, "projection 1 hyperbolic", "10 months", belkoKeys("10")};
}

// A program and the reference writing its text, run in turn; the medians.
struct SideBySide {
  std::vector<double> programSeconds, referenceSeconds;
  long peakKiB = 0;
  // Prints the times and the ratio; false when the ratio misses the goal.
  bool report(const char* programName, const char* referenceName, const char* shortName, int runs,
              double goal = kGoalRatio) const {
    // Each run beside its reference, run just after it: on a machine that
    // others use too, the two of a pair meet the same load, so the median
    // of the pairs' ratios says more than the ratio of the medians.
    std::vector<double> ratios;
    for (size_t k = 0; k < programSeconds.size(); ++k) ratios.push_back(programSeconds[k] / referenceSeconds[k]);
    const double ratio = median(ratios);
    const bool fastEnough = ratio <= goal;
    std::printf("  %-19s %.3f s (median of %d)\n", programName, median(programSeconds), runs);
    std::printf("  %-19s %.3f s (median of %d)\n", referenceName, median(referenceSeconds), runs);
    std::printf("  ratio               %.2f x %-5s (median of the runs' own; goal <= %.2f: %s)\n", ratio, shortName, goal,
                fastEnough ? "met" : "MISSED");
    return fastEnough;
  }
};

// With the bytes of a first run, each run that writes other than those is noted.
SideBySide sideBySide(const std::vector<std::string>& program, const std::string& keys,
                      const std::vector<std::string>& reference, int runs, size_t firstBytes) {
  SideBySide timed;
  for (int k = 0; k < runs; ++k) {
    const Run run = runInTerminal(program, keys);
    if (firstBytes != 0 && run.bytes != firstBytes) {
      std::printf("  note: run %d wrote %zu bytes, the first %zu\n", k + 1, run.bytes, firstBytes);
    }
    timed.programSeconds.push_back(run.seconds);
    timed.peakKiB = std::max(timed.peakKiB, run.peakKiB);
    timed.referenceSeconds.push_back(runInTerminal(reference, "").seconds);
  }
  return timed;
}

// The first run of a session, which keeps the output: the bytes for `cat`
// to write, and whether the session did what it is meant to.
struct Capture {
  int status = -1;
  bool available = false;
  long rows = 0;
  size_t bytes = 0;
  long peakKiB = 0;
};

// The output goes straight to the file and is looked at there: a child
// forked while the bench holds megabytes of heap would count them in its
// peak resident memory, which keeps the highest mark of the process from
// before its exec.
Capture capture(const Session& session, const std::vector<std::string>& command, const char* file) {
  const int fd = ::open(file, O_RDWR | O_TRUNC);
  const Run run = runInTerminal(command, session.keys, fd);
  Capture result;
  result.status = run.status;
  result.bytes = run.bytes;
  result.peakKiB = run.peakKiB;
  void* mapped = run.bytes == 0 ? MAP_FAILED : ::mmap(nullptr, run.bytes, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return result;
  const std::string_view output(static_cast<const char*>(mapped), run.bytes);
  result.available = output.find(session.availableIf) != std::string_view::npos;
  result.rows = session.countRows(output);
  ::munmap(mapped, run.bytes);
  return result;
}

// False when a goal is missed.
bool measure(const Session& session, const std::string& buildDir, int runs) {
  const std::string program = buildDir + "/" + session.program;
  std::printf("%s\n", session.name);
  char file[] = "/tmp/session-bench-XXXXXX";
  const int fd = ::mkstemp(file);
  if (fd < 0) {
    std::perror("a file for the output");
    std::exit(2);
  }
  ::close(fd);
  const Capture first = capture(session, {program}, file);
  if (!first.available) {
    ::unlink(file);
    std::printf("  not available: %s does not run this session yet\n\n", session.program);
    return true;
  }
  const long rows = first.rows;
  if (rows != session.expectedRows) {
    ::unlink(file);
    std::printf("  INCOMPLETE: %ld table rows written, %ld expected\n\n", rows, session.expectedRows);
    return false;
  }

  std::printf("  output              %.1f MB, %ld table rows\n", static_cast<double>(first.bytes) / 1e6, rows);
  // The three readers side by side in one run, each against cat read the same way.
  const int processor = idlestProcessor();
  bool fastEnough = true;
  long peakKiB = first.peakKiB;
  for (const Reader& reader : {Reader{"the pty read by the bench", false, -1},
                               Reader{"read by script -qfec", true, -1},
                               Reader{"read by script -qfec, both on one processor", true, processor}}) {
    std::printf("  %s%s\n", reader.name,
                reader.processor >= 0 ? (" (" + std::to_string(reader.processor) + ")").c_str() : "");
    const SideBySide timed =
        sideBySide(readBy(reader, {program}), session.keys, readBy(reader, {"/bin/cat", file}), runs,
                   reader.throughScript ? 0 : first.bytes);
    if (!reader.throughScript) peakKiB = std::max(peakKiB, timed.peakKiB);
    fastEnough = timed.report(session.program, "cat of its output", "cat", runs, kTableGoalRatio) && fastEnough;
  }
  ::unlink(file);
  const long shortPeakKiB = runInTerminal({program}, session.shortKeys).peakKiB;

  const bool smallEnough = peakKiB <= kGoalMemoryKiB;
  std::printf("  peak resident       %.1f MiB    (goal <= %ld: %s)\n", static_cast<double>(peakKiB) / 1024,
              kGoalMemoryKiB / 1024, smallEnough ? "met" : "MISSED");
  std::printf("  the same, %-9s %.1f MiB\n\n", session.shortName, static_cast<double>(shortPeakKiB) / 1024);
  return fastEnough && smallEnough;
}

// The same session with --svg into a folder of its own, against it without:
// the time the charts add, and the largest file. False when a goal is missed.
bool measurePictures(const Session& session, const std::string& buildDir, int runs) {
  const std::string program = buildDir + "/" + session.program;
  std::printf("%s, with --svg\n", session.name);
  const std::string folder = testing_support::makeTemporaryFolder("session-bench-svg");
  if (folder.empty()) {
    std::perror("a folder for the charts");
    std::exit(2);
  }
  // Each run with the charts beside one without, run just after it: the
  // median of the pairs' ratios, as for the tables.
  std::vector<double> with, without, ratios;
  for (int k = 0; k < runs; ++k) {
    with.push_back(runInTerminal({program, "--svg", folder}, session.keys).seconds);
    without.push_back(runInTerminal({program}, session.keys).seconds);
    ratios.push_back(with.back() / without.back());
  }
  long largest = 0, files = 0;
  if (DIR* entries = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(entries)) {
      if (entry->d_name[0] == '.') continue;
      const std::string path = folder + "/" + entry->d_name;
      struct stat facts = {};
      if (::stat(path.c_str(), &facts) == 0) largest = std::max<long>(largest, facts.st_size);
      ++files;
      ::unlink(path.c_str());
    }
    ::closedir(entries);
  }
  ::rmdir(folder.c_str());
  const double ratio = median(ratios);
  const bool fastEnough = ratio <= kGoalSvgRatio, smallEnough = files > 0 && largest < kGoalSvgBytes;
  std::printf("  with --svg          %.3f s (median of %d)\n", median(with), runs);
  std::printf("  without             %.3f s (median of %d)\n", median(without), runs);
  std::printf("  ratio               %.2f x       (median of the pairs' own; goal <= %.2f: %s)\n", ratio,
              kGoalSvgRatio, fastEnough ? "met" : "MISSED");
  std::printf("  largest of %ld file%s %.1f KiB  (goal < %ld KiB: %s)\n\n", files, files == 1 ? " " : "s",
              static_cast<double>(largest) / 1024, kGoalSvgBytes / 1024, smallEnough ? "met" : "MISSED");
  return fastEnough && smallEnough;
}

// The rows of the CSV table named by its name row: the records after the
// name row and its header row whose second field holds something (a row's
// number or month; a note, a total or an equation leaves it empty), up to
// the next table's name row, a record of one field.
long csvTableRows(std::string_view csv, std::string_view table) {
  const std::string nameRow = "\r\n" + std::string(table) + "\r\n";
  size_t at = csv.find(nameRow);
  if (at == std::string_view::npos) return 0;
  at = csv.find("\r\n", at + nameRow.size());  // the header row's end
  long rows = 0;
  while (at != std::string_view::npos && at + 2 < csv.size()) {
    at += 2;
    size_t end = csv.find("\r\n", at);
    if (end == std::string_view::npos) end = csv.size();
    const std::string_view record = csv.substr(at, end - at);
    const size_t comma = record.find(',');
    if (comma == std::string_view::npos) break;
    if (comma + 1 < record.size() && record[comma + 1] != ',') ++rows;
    at = end;
  }
  return rows;
}

// The table rows of the CSV file; -1 when there is no such file.
long csvFileRows(const std::string& path, std::string_view table, long& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  struct stat facts = {};
  bytes = ::fstat(fd, &facts) == 0 ? static_cast<long>(facts.st_size) : 0;
  void* mapped = bytes == 0 ? MAP_FAILED : ::mmap(nullptr, static_cast<size_t>(bytes), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return 0;
  const long rows = csvTableRows(std::string_view(static_cast<const char*>(mapped), static_cast<size_t>(bytes)), table);
  ::munmap(mapped, static_cast<size_t>(bytes));
  return rows;
}

// The same session with --csv into a file of a folder of its own, against
// it without, each run with the file beside one without, run just after it:
// the median of the pairs' ratios. Every run's file must be there, new, and
// hold the table's rows. False when the goal is missed or a file is not
// whole.
bool measureCsv(const Session& session, const std::string& buildDir, int runs) {
  const std::string program = buildDir + "/" + session.program;
  std::printf("%s, with --csv\n", session.name);
  const std::string folder = testing_support::makeTemporaryFolder("session-bench-csv");
  if (folder.empty()) {
    std::perror("a folder for the CSV file");
    std::exit(2);
  }
  const std::string file = folder + "/session.csv";
  std::vector<double> with, without, ratios;
  long bytes = 0, rows = 0;
  bool whole = true;
  for (int k = 0; k < runs && whole; ++k) {
    ::unlink(file.c_str());
    const Run run = runInTerminal({program, "--csv", file}, session.keys);
    long runBytes = 0;
    const long runRows = csvFileRows(file, session.csvTable, runBytes);
    if (run.status != 0 || runRows != session.expectedRows || (k > 0 && runBytes != bytes)) {
      std::printf("  INCOMPLETE: run %d ended with status %d, its file %s", k + 1,
                  WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1,
                  runRows < 0 ? "missing\n" : "");
      if (runRows >= 0) {
        std::printf("of %ld bytes holding %ld table rows (%ld expected)\n", runBytes, runRows, session.expectedRows);
      }
      whole = false;
      break;
    }
    bytes = runBytes;
    rows = runRows;
    with.push_back(run.seconds);
    without.push_back(runInTerminal({program}, session.keys).seconds);
    ratios.push_back(with.back() / without.back());
  }
  ::unlink(file.c_str());
  ::rmdir(folder.c_str());
  if (!whole) {
    std::printf("\n");
    return false;
  }
  const double ratio = median(ratios);
  const bool fastEnough = ratio <= kGoalCsvRatio;
  std::printf("  the file            %.1f MB, %ld table rows\n", static_cast<double>(bytes) / 1e6, rows);
  std::printf("  with --csv          %.3f s (median of %d)\n", median(with), runs);
  std::printf("  without             %.3f s (median of %d)\n", median(without), runs);
  std::printf("  ratio               %.2f x       (median of the pairs' own; goal <= %.2f: %s)\n\n", ratio,
              kGoalCsvRatio, fastEnough ? "met" : "MISSED");
  return fastEnough;
}

// The output as plain text: the terminal's control sequences (CSI and the
// two-byte escapes) taken out, every other byte kept.
std::string plainText(std::string_view output) {
  std::string text;
  text.reserve(output.size());
  for (size_t at = 0; at < output.size(); ++at) {
    if (output[at] != '\x1b') {
      text += output[at];
      continue;
    }
    if (at + 1 < output.size() && output[at + 1] == '[') {
      at += 2;
      while (at < output.size() && !(output[at] >= 0x40 && output[at] <= 0x7e)) ++at;
    } else {
      ++at;
    }
  }
  return text;
}

// A Unix path as a Windows program names it: Wine's drive Z: is the root.
std::string windowsPath(const std::string& path) {
  std::string out = "Z:";
  for (char c : path) out += c == '/' ? '\\' : c;
  return out;
}

// TARVO's long session as tarvo.exe under Wine, against `cmd /c type` of the
// same text under Wine. False when the goal is missed or the session does
// not run to its end.
bool measureUnderWine(const Session& session, const std::string& buildDir, const std::string& windowsDir, int runs) {
  std::printf("%s, under Wine\n", session.name);
  char file[] = "/tmp/session-bench-XXXXXX";
  const int fd = ::mkstemp(file);
  if (fd < 0) {
    std::perror("a file for the output");
    std::exit(2);
  }
  ::close(fd);
  // The text: what the Linux program shows, as plain text.
  const Capture linux = capture(session, {buildDir + "/" + session.program}, file);
  {
    std::FILE* in = std::fopen(file, "rb");
    std::string output(linux.bytes, '\0');
    const size_t got = in ? std::fread(output.data(), 1, output.size(), in) : 0;
    if (in) std::fclose(in);
    output.resize(got);
    const std::string text = plainText(output);
    std::FILE* out = std::fopen(file, "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
      std::perror("writing the text");
      std::exit(2);
    }
    std::printf("  text                %.1f MB, %ld table rows\n", static_cast<double>(text.size()) / 1e6,
                session.countRows(text));
  }
  const std::vector<std::string> program = {WINE_RUN, windowsDir + "/" + session.program + ".exe"};
  const std::vector<std::string> reference = {WINE_RUN, "cmd", "/c", "type", windowsPath(file)};

  // The first run must reach the end of the session (its last screen
  // shows) and end well.
  char wineFile[] = "/tmp/session-bench-XXXXXX";
  const int wineFd = ::mkstemp(wineFile);
  if (wineFd < 0) {
    std::perror("a file for the output");
    std::exit(2);
  }
  ::close(wineFd);
  const Capture first = capture(session, program, wineFile);
  ::unlink(wineFile);
  if (!WIFEXITED(first.status) || WEXITSTATUS(first.status) != 0 || !first.available) {
    ::unlink(file);
    std::printf("  FAILED: %s.exe under Wine ended with status %d after %zu bytes%s\n\n", session.program,
                WIFEXITED(first.status) ? WEXITSTATUS(first.status) : -1, first.bytes,
                first.available ? "" : ", its last screen never shown");
    return false;
  }
  const SideBySide timed = sideBySide(program, session.keys, reference, runs, 0);
  ::unlink(file);
  const bool fastEnough = timed.report((std::string(session.program) + ".exe").c_str(), "cmd /c type of it",
                                       "type", runs);
  std::printf("\n");
  return fastEnough;
}

// BELKO's well file of 100,000 months loaded to the main menu, and the same
// figures piped in as keys and lines: each within 1.2 x `cat` of the very
// bytes it writes, read by the bench and by script -qfec, side by side in
// one run; and a peak memory that grows with the months by no more than the
// file's own bytes. The file holds the named values and the oil column
// alone (100,000 months from 1999 pass the year 9999 that a month column can
// hold); both runs end at the main menu.
constexpr long kWellMonths = 100000;
constexpr double kGoalWellRatio = 1.2;
// Besides the bytes, some code and heap pages that any long history touches
// once (the same at 10,000 months as at 200,000).
constexpr long kWellSlackKiB = 512;

// The month's figure: a slow decline that never reaches zero.
void writeFigure(std::FILE* out, long month) { std::fprintf(out, "%.2f\n", 1000.0 / (1.0 + month * 1e-4)); }

// The well file, the script of the same figures and the script that only
// ends the program at the main menu, written as they go: the bench holds no
// large heap when it forks (its peak memory would count in the child's).
bool writeWellFiles(const std::string& well, const std::string& keys, const std::string& menuKeys, long months) {
  std::FILE* file = std::fopen(well.c_str(), "w");
  std::FILE* script = std::fopen(keys.c_str(), "w");
  std::FILE* menu = std::fopen(menuKeys.c_str(), "w");
  if (!file || !script || !menu) return false;
  std::fputs("operator,Acme Oil\nwell,Smith #1\nfirst month,Dec\nfirst year,99\noil price ($/bbl),18.5\n"
             "annual price change,0\nseverance tax,0.05\nmonthly expense ($),1200\nannual expense change,0\n"
             "division order interest,0.875\nworking interest,1\ndiscount rate,0.1\noil (bbl)\n",
             file);
  std::fprintf(script, "abAcme Oil\nSmith #1\nDEC\n99\n18.5\n0\n0.05\n1200\n0\n0.875\n1\n0.1\n%ld\n", months);
  for (long month = 1; month <= months; ++month) {
    writeFigure(file, month);
    writeFigure(script, month);
  }
  std::fputs("0\n", script);
  std::fputs("0\n", menu);
  const bool written = std::fclose(file) == 0;
  return std::fclose(script) == 0 && std::fclose(menu) == 0 && written;
}

// False when a goal is missed.
bool measureWellFile(const std::string& buildDir, int runs) {
  const std::string program = buildDir + "/belko";
  std::printf("BELKO well file of %ld months to the main menu\n", kWellMonths);
  const std::string folder = testing_support::makeTemporaryFolder("session-bench-well");
  if (folder.empty()) {
    std::perror("a folder for the well file");
    std::exit(2);
  }
  const std::string well = folder + "/well.csv", keys = folder + "/keys", menuKeys = folder + "/menu",
                    shortWell = folder + "/short.csv", shortKeys = folder + "/short", output = folder + "/output";
  auto cleanUp = [&] {
    for (const std::string& path : {well, keys, menuKeys, shortWell, shortKeys, output}) ::unlink(path.c_str());
    ::rmdir(folder.c_str());
  };
  if (!writeWellFiles(shortWell, shortKeys, menuKeys, 10) || !writeWellFiles(well, keys, menuKeys, kWellMonths)) {
    std::perror("writing the well file");
    cleanUp();
    std::exit(2);
  }
  struct Input {
    const char* name;
    std::vector<std::string> command;
    std::string keys;  // standard input, a file
  };
  const Input inputs[] = {{"the well file", {program, well}, menuKeys}, {"piped keys", {program}, keys}};
  const int processor = idlestProcessor();
  bool fastEnough = true;
  long wellPeakKiB = 0, keysPeakKiB = 0;
  for (const Input& input : inputs) {
    // The first run keeps its output, for cat to write; it must reach the menu.
    const int fd = ::open(output.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const Run first = runInTerminal(input.command, "", fd, input.keys.c_str());
    void* mapped = first.bytes == 0 ? MAP_FAILED : ::mmap(nullptr, first.bytes, PROT_READ, MAP_PRIVATE, fd, 0);
    const bool menuShown = mapped != MAP_FAILED && std::string_view(static_cast<const char*>(mapped), first.bytes)
                                                           .find("Selection Menu") != std::string_view::npos;
    if (mapped != MAP_FAILED) ::munmap(mapped, first.bytes);
    ::close(fd);
    if (first.status != 0 || !menuShown) {
      cleanUp();
      std::printf("  FAILED: %s did not reach the main menu or did not end with status 0\n\n", input.name);
      return false;
    }
    std::printf("  %s: %.1f MB written\n", input.name, static_cast<double>(first.bytes) / 1e6);
    long& peakKiB = &input == &inputs[0] ? wellPeakKiB : keysPeakKiB;
    peakKiB = first.peakKiB;
    for (const Reader& reader : {Reader{"the pty read by the bench", false, -1},
                                 Reader{"read by script -qfec", true, -1},
                                 Reader{"read by script -qfec, both on one processor", true, processor}}) {
      std::printf("   %s%s\n", reader.name,
                  reader.processor >= 0 ? (" (" + std::to_string(reader.processor) + ")").c_str() : "");
      SideBySide timed;
      for (int k = 0; k < runs; ++k) {
        const Run run = runInTerminal(readBy(reader, input.command, input.keys), "", -1,
                                      reader.throughScript ? nullptr : input.keys.c_str());
        if (!reader.throughScript && run.bytes != first.bytes)
          std::printf("  note: run %d wrote %zu bytes, the first %zu\n", k + 1, run.bytes, first.bytes);
        if (!reader.throughScript) peakKiB = std::max(peakKiB, run.peakKiB);
        timed.programSeconds.push_back(run.seconds);
        timed.referenceSeconds.push_back(runInTerminal(readBy(reader, {"/bin/cat", output}), "").seconds);
      }
      fastEnough = timed.report(input.name, "cat of its output", "cat", runs, kGoalWellRatio) && fastEnough;
    }
  }
  // The same with a well file of ten months: what the months add.
  const long shortPeakKiB = runInTerminal({program, shortWell}, "", -1, menuKeys.c_str()).peakKiB;
  // The months may cost their file's own bytes, kept while the dialogue
  // reads them, and nothing more per month. The whole peak is what the
  // program and its libraries take besides, measured, not a goal.
  struct stat facts = {};
  const long fileKiB = ::stat(well.c_str(), &facts) == 0 ? static_cast<long>(facts.st_size / 1024) : 0;
  std::printf("  peak resident       %.1f MiB    (measured; piped keys %.1f MiB)\n",
              static_cast<double>(wellPeakKiB) / 1024, static_cast<double>(keysPeakKiB) / 1024);
  const long addedKiB = wellPeakKiB - shortPeakKiB;
  const bool perMonth = addedKiB <= fileKiB + kWellSlackKiB;
  std::printf("  the same, 10 months %.1f MiB    (the months add %ld KiB; goal <= the file's %ld + %ld: %s)\n\n",
              static_cast<double>(shortPeakKiB) / 1024, addedKiB, fileKiB, kWellSlackKiB, perMonth ? "met" : "MISSED");
  cleanUp();
  return fastEnough && perMonth;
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
  // SESSION_BENCH_ONLY=tarvo or belko measures that program's sessions
  // alone, and =well the well file alone.
  const char* only = std::getenv("SESSION_BENCH_ONLY");
  const bool wellOnly = only && std::string_view(only) == "well";
  auto wanted = [only, wellOnly](const Session& session) {
    return !wellOnly && (!only || !*only || std::string_view(only) == session.program);
  };
  for (const Session& session : {tarvoSession(), belkoSession()}) {
    if (wanted(session)) met = measure(session, buildDir, runs) && met;
  }
  for (const Session& session : {tarvoSession(), belkoSession()}) {
    if (wanted(session)) met = measurePictures(session, buildDir, runs) && met;
  }
  for (const Session& session : {tarvoSession(), belkoSession()}) {
    if (wanted(session)) met = measureCsv(session, buildDir, runs) && met;
  }
  if (wellOnly || wanted(belkoSession())) met = measureWellFile(buildDir, runs) && met;
  if (argc > 3 && !wellOnly) met = measureUnderWine(tarvoSession(), buildDir, argv[3], runs) && met;
  std::printf("%s\n", met ? "every goal met" : "some goal missed");
  return 0;
}
