/*
 * Runs a child process with its standard streams on files and follows it by polling. The start
 * notes the clock and the limit; each later poll reaps the child if it has ended, or kills it once
 * the limit has passed. A reaped child is not waited for or signalled again, since the system may
 * give its pid to another process.
 */
#include "tests/support/timed_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace testing_support {

bool TimedProcess::start(const std::vector<std::string>& arguments, const ProcessFiles& files,
                         std::chrono::milliseconds limit, char* const* environment) {
  // The argv pointers must be writable and point into this copy, which outlives the spawn.
  std::vector<std::string> kept(arguments);
  std::vector<char*> argv;
  for (std::string& argument : kept) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, files.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, files.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, files.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  limit_ = limit;
  started_ = std::chrono::steady_clock::now();
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment ? environment : environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid_ > 0;
}

bool TimedProcess::finished() {
  if (pid_ <= 0 || reaped_) return true;
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
    reaped_ = true;
    return true;
  }
  // The limit is checked after the reaping, so a child found ended late still counts as finished
  // by itself.
  if (std::chrono::steady_clock::now() - started_ > limit_) {
    timedOut_ = true;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    reaped_ = true;
    return true;
  }
  return false;
}

void TimedProcess::wait() {
  while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TimedProcess::~TimedProcess() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status_, 0);
}

}  // namespace testing_support
