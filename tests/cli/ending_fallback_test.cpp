// An ending signal that the program cannot take where it is: its screen (a
// pipe nobody reads) takes nothing, so the write of a long table never
// returns. The handler ends the program itself two seconds later, with the
// first signal's status, and a second signal ends it at once with that
// same status.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

// A hyperbolic projection of 100,000 months: far more than a pipe holds.
const std::string kLongTable =
    "abAcme Oil\nSmith #1\nDEC\n99\n18.5\n0\n0.05\n1200\n0\n0.875\n1\n0.1\n3\n1000\n800\n640\n1\n100000\nN\n0\n";

// BELKO with its keys from a file and its screen a pipe that is never read;
// the wait status, or -1 when it has not ended within the time.
int endedBy(const std::vector<int>& signals, std::chrono::seconds within) {
  const testing_support::TempFolder folder("ending-fallback");
  const std::string keys = folder.file("keys");
  std::ofstream(keys, std::ios::binary) << kLongTable;
  int screen[2];
  if (::pipe(screen) != 0) return -2;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, keys.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, screen[1], 1);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&files, screen[0]);
  posix_spawn_file_actions_addclose(&files, screen[1]);
  char* argv[] = {const_cast<char*>(BELKO_PROGRAM), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, BELKO_PROGRAM, &files, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  ::close(screen[1]);
  if (pid < 0) return -2;
  // Until the pipe is full and the program's write waits on it.
  for (int k = 0; k < 200; ++k) {
    int available = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::fcntl(screen[0], F_GETPIPE_SZ) > 0 && ::ioctl(screen[0], FIONREAD, &available) == 0 &&
        available + 16 * 1024 >= ::fcntl(screen[0], F_GETPIPE_SZ))
      break;
  }
  for (int signal : signals) {
    ::kill(pid, signal);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const auto limit = std::chrono::steady_clock::now() + within;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > limit) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ::close(screen[0]);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(screen[0]);
  return status;
}

TEST(EndingFallback, AProgramStuckOnItsScreenEndsWithTheFirstSignalsStatus) {
  struct Case {
    const char* what;
    std::vector<int> signals;
    int status;
  };
  const Case cases[] = {
      {"one SIGTERM, taken by the handler after two seconds", {SIGTERM}, 128 + SIGTERM},
      {"Ctrl-C twice: the second ends it", {SIGINT, SIGINT}, 128 + SIGINT},
      {"a hang-up, then a SIGTERM: the hang-up's status", {SIGHUP, SIGTERM}, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    const int status = endedBy(c.signals, std::chrono::seconds(15));
    ASSERT_NE(status, -1) << c.what << ": it did not end";
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
  }
}

}  // namespace
