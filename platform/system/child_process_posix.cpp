#include "platform/system/child_process_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/clock.h"

namespace platform {

namespace {

// The process groups of the children that run, for the ending path to read
// in a signal handler: a plain array of atomic slots, 0 when free.
constexpr int kGroupSlots = 8;
volatile sig_atomic_t g_runningGroups[kGroupSlots] = {};

void rememberGroup(pid_t group) {
  for (volatile sig_atomic_t& slot : g_runningGroups) {
    if (slot == 0) {
      slot = group;
      return;
    }
  }
}

void forgetGroup(pid_t group) {
  for (volatile sig_atomic_t& slot : g_runningGroups) {
    if (slot == group) slot = 0;
  }
}

// Every signal held back while the child is made and its group noted, so
// that no ending signal can come between the two and leave it unknown.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

// In the child: the command, with the pipes as its input and error output.
[[noreturn]] void runCommand(ChildProcess::Kind kind, const char* command, int input, int errors, int execCheck) {
  ::setpgid(0, 0);
  // The program's handlers are not the command's: a signal that comes
  // before the exec acts as the system has it by default. SIGPIPE and
  // SIGXFSZ, which the program ignores, too; what the program was started
  // ignoring stays ignored.
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction now = {};
    if (signal == SIGKILL || signal == SIGSTOP || ::sigaction(signal, nullptr, &now) != 0) continue;
    if (signal == SIGPIPE || signal == SIGXFSZ || now.sa_handler != SIG_IGN) ::sigaction(signal, &byDefault, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int nowhere = ::open("/dev/null", O_WRONLY);
  ::dup2(input, STDIN_FILENO);
  if (nowhere >= 0) ::dup2(nowhere, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  if (kind == ChildProcess::Kind::kShellCommand) {
    ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  } else {
    ::execlp(command, command, static_cast<char*>(nullptr));
  }
  const int error = errno;
  [[maybe_unused]] const ssize_t told = ::write(execCheck, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

void endRunningChildGroups() {
  for (const volatile sig_atomic_t& slot : g_runningGroups) {
    const pid_t group = slot;
    if (group > 0) {
      ::kill(-group, SIGTERM);
      ::kill(-group, SIGCONT);
    }
  }
}

Status ChildProcess::start(Kind kind, const std::string& command) {
  int input[2], errors[2], execCheck[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return Failure{std::strerror(errno)};
  if (::pipe2(errors, O_CLOEXEC) != 0 || ::pipe2(execCheck, O_CLOEXEC) != 0) {
    const Failure failed{std::strerror(errno)};
    ::close(input[0]);
    ::close(input[1]);
    return failed;
  }
  {
    SignalsHeld held;
    pid_ = ::fork();
    if (pid_ == 0) runCommand(kind, command.c_str(), input[0], errors[1], execCheck[1]);
    if (pid_ > 0) {
      ::setpgid(pid_, pid_);  // as the child does, whichever comes first
      rememberGroup(pid_);
    }
  }
  if (pid_ < 0) {
    const Failure failed{std::strerror(errno)};
    for (int fd : {input[0], input[1], errors[0], errors[1], execCheck[0], execCheck[1]}) ::close(fd);
    return failed;
  }
  ::close(input[0]);
  ::close(errors[1]);
  ::close(execCheck[1]);
  int execError = 0;
  ssize_t told;
  while ((told = ::read(execCheck[0], &execError, sizeof execError)) < 0 && errno == EINTR) {}
  if (told == sizeof execError) execError_ = execError;
  ::close(execCheck[0]);
  input_ = input[1];
  errors_ = errors[0];
  ::fcntl(input_, F_SETFL, O_NONBLOCK);
  if (execError_ != 0) closeInput();
  return {};
}

ChildProcess::~ChildProcess() {
  if (!started() || reaped_) return;
  closeInput();
  closeErrors();
  signalGroup(SIGTERM);
  // A process the shell was forking as the signal came can miss it (the
  // shell holds its signals while it forks). Once the shell has ended, and
  // while it is not yet reaped (so that its number still names this group
  // alone), what is left of the group is killed.
  const long deadline = millisecondsNow() + 1000;
  siginfo_t ended = {};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0 &&
         millisecondsNow() <= deadline) {
    struct timespec pause = {0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(-pid_, SIGKILL);
  int status = 0;
  reap(1000, status);
}

void ChildProcess::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void ChildProcess::closeErrors() {
  if (errors_ >= 0) ::close(errors_);
  errors_ = -1;
}

void ChildProcess::signalGroup(int signal) const {
  if (started() && !reaped_) ::kill(-pid_, signal);
}

bool ChildProcess::reap(long milliseconds, int& status) {
  status = 0;
  if (!started() || reaped_) return true;
  const long deadline = millisecondsNow() + milliseconds;
  bool ended = true;
  for (;;) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (millisecondsNow() > deadline) {
      signalGroup(SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
      ended = false;
      break;
    }
    struct timespec pause = {0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  reaped_ = true;
  forgetGroup(pid_);
  return ended;
}

}  // namespace platform
