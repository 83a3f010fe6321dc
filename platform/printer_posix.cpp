// The POSIX printer jobs: a file or device written as the report comes, and
// a command (or the spooler, lp) fed it on its standard input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/printer_backend.h"

namespace platform {

namespace {

long millisecondsNow() {
  struct timespec now = {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// SIGPIPE ignored while a job is written, so a reader that goes away gives
// EPIPE instead of ending the program.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }

 private:
  struct sigaction saved_ = {};
};

std::string firstLine(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  const size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A file or device, written as the report comes. Opened non-blocking, so a
// FIFO nobody reads or a device that takes nothing cannot hang the dialogue.
class FileJob : public PrintJob {
 public:
  FileJob(const PrinterDestination& destination, int stallSeconds)
      : destination_(destination), stallSeconds_(stallSeconds) {
    fd_ = ::open(destination.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0) problem_ = std::strerror(errno);
  }
  ~FileJob() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size() && problem_.empty()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        struct pollfd waitFor = {fd_, POLLOUT, 0};
        if (::poll(&waitFor, 1, stallSeconds_ * 1000) == 0)
          problem_ = "it took nothing for " + std::to_string(stallSeconds_) + " seconds";
      } else {
        problem_ = std::strerror(errno);
      }
    }
  }

  PrintOutcome finish() override {
    if (fd_ >= 0 && ::close(fd_) != 0 && problem_.empty()) problem_ = std::strerror(errno);
    fd_ = -1;
    if (!problem_.empty()) return printFailure(destination_, problem_);
    return {};
  }

 private:
  PipeSignalIgnored pipeSignalIgnored_;
  PrinterDestination destination_;
  int stallSeconds_;
  int fd_ = -1;
  std::string problem_;
};

// A command (or the spooler) fed the report on its standard input as it
// comes, while what it says on its error output is gathered. A command that
// takes nothing for the stall time, or does not end within it once the
// report is all there, is ended and counts as failed.
class CommandJob : public PrintJob {
 public:
  CommandJob(const PrinterDestination& destination, int stallSeconds)
      : destination_(destination), stallSeconds_(stallSeconds) {
    if (destination.kind == PrinterDestination::Kind::Command && destination.target.empty()) {
      problem_ = "no command is given after the \"|\"";
      return;
    }
    start();
  }
  ~CommandJob() override {
    if (finished_ || child_ <= 0) return;
    // Dropped unfinished: the report is not to be printed in part.
    closeInput();
    if (errors_ >= 0) ::close(errors_);
    stopCommand(SIGTERM);
    waitForEnd();
  }

  void write(std::string_view bytes) override {
    offered_ += bytes.size();
    lastProgress_ = millisecondsNow();
    size_t done = 0;
    while (input_ >= 0 && done < bytes.size()) {
      struct pollfd watch[2] = {{errors_, POLLIN, 0}, {input_, POLLOUT, 0}};
      if (!waitForCommand(watch, "it did not take the report")) break;
      if (watch[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
        const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
          done += static_cast<size_t>(n);
          taken_ += static_cast<size_t>(n);
          lastProgress_ = millisecondsNow();
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
          closeInput();  // it has stopped reading; finish() says how it ended
        }
      }
      if (watch[0].revents & (POLLIN | POLLHUP | POLLERR)) gatherComplaints();
    }
  }

  PrintOutcome finish() override {
    finished_ = true;
    if (child_ <= 0) return printFailure(destination_, problem_);
    closeInput();
    // It has all of the report: wait until it closes its error output,
    // which it does when it ends.
    lastProgress_ = millisecondsNow();
    while (errors_ >= 0 && problem_.empty()) {
      struct pollfd watch[2] = {{errors_, POLLIN, 0}, {-1, 0, 0}};
      if (!waitForCommand(watch, "it did not end")) break;
      if (watch[0].revents & (POLLIN | POLLHUP | POLLERR)) gatherComplaints();
    }
    if (errors_ >= 0) ::close(errors_);
    errors_ = -1;
    return outcome(waitForEnd());
  }

 private:
  void start() {
    int input[2], errors[2], execCheck[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
      problem_ = std::strerror(errno);
      return;
    }
    if (::pipe2(errors, O_CLOEXEC) != 0 || ::pipe2(execCheck, O_CLOEXEC) != 0) {
      problem_ = std::strerror(errno);
      ::close(input[0]);
      ::close(input[1]);
      return;
    }
    child_ = ::fork();
    if (child_ < 0) {
      problem_ = std::strerror(errno);
      for (int fd : {input[0], input[1], errors[0], errors[1], execCheck[0], execCheck[1]}) ::close(fd);
      return;
    }
    if (child_ == 0) runCommand(input[0], errors[1], execCheck[1]);
    ::setpgid(child_, child_);  // as the child does, whichever comes first
    ::close(input[0]);
    ::close(errors[1]);
    ::close(execCheck[1]);
    int execError = 0;
    if (::read(execCheck[0], &execError, sizeof execError) == sizeof execError) execError_ = execError;
    ::close(execCheck[0]);
    input_ = input[1];
    errors_ = errors[0];
    ::fcntl(input_, F_SETFL, O_NONBLOCK);
    if (execError_ != 0) closeInput();
  }

  // In the child: the command, or the spooler, with the report on its input.
  [[noreturn]] void runCommand(int input, int errors, int execCheck) {
    // The command's own output would spoil the screen: it goes nowhere, and
    // its complaints come back to us.
    ::setpgid(0, 0);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(input, STDIN_FILENO);
    if (nowhere >= 0) ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (destination_.kind == PrinterDestination::Kind::Command) {
      ::execl("/bin/sh", "sh", "-c", destination_.target.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execlp("lp", "lp", static_cast<char*>(nullptr));
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(execCheck, &error, sizeof error);
    ::_exit(127);
  }

  // Polls until something is ready; false (and the command ended) once it
  // has been quiet for the stall time.
  bool waitForCommand(struct pollfd (&watch)[2], const char* stalled) {
    for (;;) {
      const long waited = millisecondsNow() - lastProgress_;
      if (waited > stallSeconds_ * 1000L) {
        if (problem_.empty()) problem_ = std::string(stalled) + " within " + std::to_string(stallSeconds_) + " seconds";
        stopCommand(SIGTERM);
        closeInput();
        return false;
      }
      const int ready = ::poll(watch, 2, static_cast<int>(stallSeconds_ * 1000L - waited));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  void gatherComplaints() {
    char said[512];
    const ssize_t n = ::read(errors_, said, sizeof said);
    if (n > 0) {
      if (complaints_.size() < 4096) complaints_.append(said, static_cast<size_t>(n));
      lastProgress_ = millisecondsNow();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      ::close(errors_);
      errors_ = -1;
    }
  }

  // The command runs in a process group of its own, so what it has started
  // ends with it.
  void stopCommand(int signal) { ::kill(-child_, signal); }

  void closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  int waitForEnd() {
    int status = 0;
    const long deadline = millisecondsNow() + stallSeconds_ * 1000L;
    while (::waitpid(child_, &status, WNOHANG) == 0) {
      if (millisecondsNow() > deadline) {
        stopCommand(SIGKILL);
        ::waitpid(child_, &status, 0);
        if (problem_.empty()) problem_ = "it did not end within " + std::to_string(stallSeconds_) + " seconds";
        break;
      }
      struct timespec pause = {0, 10 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
    return status;
  }

  PrintOutcome outcome(int status) const {
    if (execError_ != 0) return printFailure(destination_, std::string("it could not be run: ") + std::strerror(execError_));
    if (!problem_.empty()) return printFailure(destination_, problem_);
    const std::string said = firstLine(complaints_);
    if (WIFSIGNALED(status)) return printFailure(destination_, "it was ended by signal " + std::to_string(WTERMSIG(status)));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      std::string reason = "it ended with status " + std::to_string(WEXITSTATUS(status));
      if (WEXITSTATUS(status) == 127 && said.empty()) reason += " (command not found)";
      if (!said.empty()) reason += " (" + said + ")";
      return printFailure(destination_, reason);
    }
    if (taken_ < offered_)
      return printFailure(destination_, "it stopped reading after " + std::to_string(taken_) + " of " + std::to_string(offered_) + " bytes");
    return {};
  }

  PipeSignalIgnored pipeSignalIgnored_;
  PrinterDestination destination_;
  int stallSeconds_;
  pid_t child_ = -1;
  int input_ = -1;
  int errors_ = -1;
  int execError_ = 0;
  bool finished_ = false;
  size_t offered_ = 0;
  size_t taken_ = 0;
  long lastProgress_ = 0;
  std::string complaints_;
  std::string problem_;
};

}  // namespace

std::unique_ptr<PrintJob> startSystemJob(const PrinterDestination& destination, int stallSeconds) {
  if (destination.kind == PrinterDestination::Kind::File) return std::make_unique<FileJob>(destination, stallSeconds);
  return std::make_unique<CommandJob>(destination, stallSeconds);
}

}  // namespace platform
