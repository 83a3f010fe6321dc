/*
 * Drives a terminal program by running one tmux client command per key press, resize or query, all
 * sent to a private server, and waits by polling the results. The constructor writes the
 * configuration, starts the server and puts the session on a list shared by all threads. The shell
 * around the program leaves the terminal modes and then the exit status as files in the session's
 * folder, so the modes are complete once waitForExit has returned a status. The destructor ends
 * the server before it removes the folder, and a check after the last test goes through the list.
 */
#include "tests/e2e/tmux_session.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/support/temp_folder.h"

namespace e2e {

namespace {

// A command that cannot be started gives the same empty string as one that prints nothing; callers
// that pass the result to atoi then get 0.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  ::pclose(pipe);
  return output;
}

// Blank rows stay in the list as empty strings, so an index into it is the row on the screen,
// counted from 0.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> rows;
  std::stringstream in(text);
  for (std::string row; std::getline(in, row);) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// Every session this process started, for the check after its last test.
struct StartedSession {
  std::string folder;
  int server;
  std::string serverStart;  // its start time: the pid alone may be reused
};
struct Started {
  std::mutex lock;
  std::vector<StartedSession> sessions;
};
// The list is built on first use, which the language makes safe when sessions start on several
// threads; its contents still need the lock.
Started& started() {
  static Started all;
  return all;
}

bool exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// When the process started (clock ticks after boot), or "" when there is
// no such process.
std::string processStart(int pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  // The name stands in parentheses and may itself hold blanks or ")", so the fields are counted
  // from the last ")".
  const size_t name = stat.rfind(')');
  if (name == std::string::npos) return {};
  std::istringstream fields(stat.substr(name + 1));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k) {}  // state is field 3, start time 22
  return field;
}

// Fails the test program when a session left its server running or its
// folder (with the socket in it) behind.
class NothingLeftBehind : public ::testing::Environment {
 public:
  void TearDown() override {
    std::lock_guard<std::mutex> hold(started().lock);
    for (const StartedSession& session : started().sessions) {
      EXPECT_FALSE(exists(session.folder)) << "a tmux session left its folder " << session.folder;
      // Another process may have been given the server's pid since it ended,
      // on a busy machine within seconds: it counts only with the same start.
      EXPECT_FALSE(processAlive(session.server) && processStart(session.server) == session.serverStart)
          << "a tmux server is still running: pid " << session.server;
    }
  }
};
// Registered during static initialization, before the tests run; googletest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const kNothingLeftBehind = ::testing::AddGlobalTestEnvironment(new NothingLeftBehind);

}  // namespace

// Signal 0 sends nothing and only asks whether the pid exists. Pids of 0 and below are turned away
// first, because kill would take them as process groups.
bool processAlive(int pid) {
  if (pid <= 0 || ::kill(pid, 0) != 0) return false;
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  // The state letter is two characters after the ")": in "12 (tmux) Z 1" that is the Z of a
  // zombie. If the file cannot be read, the answer from kill stands.
  return name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] != 'Z';
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  // A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string temporaryFolder() { return testing_support::makeTemporaryFolder("e2e"); }

ScratchFolder::~ScratchFolder() { std::system(("rm -rf " + quoted(path)).c_str()); }

std::string readFile(const std::string& path) { return testing_support::readAll(path); }

TmuxSession::TmuxSession(const std::string& command, int columns, int rows) {
  folder_ = temporaryFolder();
  socket_ = folder_ + "/tmux.socket";
  std::ofstream(folder_ + "/tmux.conf") << "set -g status off\nset -g escape-time 0\n"
                                          "set -g default-terminal xterm-256color\nset -g history-limit 100\n";
  // The shell survives Ctrl-C (a trapped signal is back to its default in
  // the program), then records how the program ended.
  const std::string wrapped = "trap : INT; " + command + "; echo $? > " + folder_ + "/status.new; stty -a > " +
                              folder_ + "/stty; mv " + folder_ + "/status.new " + folder_ + "/status; exec sleep 3600";
  // Quoted twice, as two shells read it: the one popen starts removes the outer quotes, and the
  // one tmux starts for the pane removes the inner.
  tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
       quoted("sh -c " + quoted(wrapped)));
  // If the server did not start this is 0, which processAlive reports as not running, so the
  // destructor neither waits for it nor signals it.
  serverPid_ = std::atoi(tmux("display-message -p '#{pid}'").c_str());
  const std::string serverStart = processStart(serverPid_);
  std::lock_guard<std::mutex> hold(started().lock);
  started().sessions.push_back({folder_, serverPid_, serverStart});
}

// tmux leaves its socket file when its server ends: the folder goes with it.
TmuxSession::~TmuxSession() {
  // The server may outlive this command for a moment, hence the wait before the folder is removed.
  tmux("kill-server");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (processAlive(serverPid_) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (processAlive(serverPid_)) {
    ::kill(serverPid_, SIGKILL);
    const auto killed = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (processAlive(serverPid_) && std::chrono::steady_clock::now() < killed)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::system(("rm -rf " + e2e::quoted(folder_)).c_str());
}

// The arguments become part of a shell line, so callers quote text and formats; a bare "#{pid}"
// would begin a shell comment.
std::string TmuxSession::tmux(const std::string& arguments) {
  return run("tmux -S " + socket_ + " -f " + folder_ + "/tmux.conf " + arguments + " 2>/dev/null");
}

std::string TmuxSession::paneFormat(const std::string& format) {
  std::string value = tmux("display-message -p -t main " + quoted(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// With -l the text "Enter" is typed as five letters, not pressed as a key, and "--" lets the text
// begin with "-".
void TmuxSession::type(const std::string& text) { tmux("send-keys -t main -l -- " + quoted(text)); }
void TmuxSession::press(const std::string& keyName) { tmux("send-keys -t main " + keyName); }
void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxSession::screen() { return lines(tmux("capture-pane -p -t main")); }

std::string TmuxSession::screenText() {
  std::string all;
  int r = 0;
  for (const std::string& row : screen()) {
    // Pads one-digit row numbers so the rows line up.
    if (r < 10) all += ' ';
    all += std::to_string(r) + "|" + row + "\n";
    ++r;
  }
  return all;
}

int TmuxSession::panePid() { return std::atoi(tmux("display-message -p -t main '#{pane_pid}'").c_str()); }

int TmuxSession::cursorRow() { return std::atoi(tmux("display-message -p -t main '#{cursor_y}'").c_str()); }
int TmuxSession::cursorColumn() { return std::atoi(tmux("display-message -p -t main '#{cursor_x}'").c_str()); }

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& test,
                          std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The screen is tested before the clock, so even a limit of 0 looks once.
    if (test(screen())) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor(
      [&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
          if (row.find(text) != std::string::npos) return true;
        return false;
      },
      limit);
}

int TmuxSession::waitForExit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The shell renames the finished file to this name, so a status that is not empty is whole. A
    // program ended by SIGTERM (15) reads as 143; with a limit of 0, -1 means it still runs.
    const std::string status = readFile(folder_ + "/status");
    if (!status.empty()) return std::atoi(status.c_str());
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

::testing::AssertionResult rowReads(TmuxSession& session, int r, const std::string& text) {
  // Trimmed as the captured rows are, or a text ending in blanks could never match.
  std::string expected = text;
  while (!expected.empty() && expected.back() == ' ') expected.pop_back();
  if (session.waitFor([&](const std::vector<std::string>& rows) { return static_cast<int>(rows.size()) > r && rows[r] == expected; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << r << " should read [" << expected << "]; the screen:\n"
                                       << session.screenText();
}

void typeLine(TmuxSession& session, const std::string& text) {
  session.type(text);
  session.press("Enter");
}

std::string TmuxSession::terminalModesAfterExit() { return readFile(folder_ + "/stty"); }

ScriptRun runWithInput(const std::string& command, const std::string& input) {
  const std::string folder = temporaryFolder();
  std::ofstream(folder + "/in", std::ios::binary) << input;
  ScriptRun result;
  // The parentheses make the redirections cover the whole command, even several joined by ";". It
  // runs inside the temporary folder, so its relative paths start there.
  const int raw = std::system(("cd " + folder + " && ( " + command + " ) < in > out 2> err").c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.output = readFile(folder + "/out");
  result.errors = readFile(folder + "/err");
  std::system(("rm -rf " + folder).c_str());
  return result;
}

}  // namespace e2e
