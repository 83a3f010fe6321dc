// The POSIX printer jobs: a file or device written as the report comes, and
// a command (or the spooler, lp) fed it on its standard input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system/child_process_posix.h"
#include "platform/base/clock.h"
#include "platform/system/console_posix.h"
#include "platform/printing/printer_backend.h"

namespace platform {

namespace {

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
          problem_ = tookNothingFor(stallSeconds_);
      } else {
        problem_ = std::strerror(errno);
      }
    }
  }

  Status finish() override {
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
      problem_ = noCommandGiven();
      return;
    }
    const Status started = destination.kind == PrinterDestination::Kind::Command
                               ? child_.start(ChildProcess::Kind::kShellCommand, destination.target)
                               : child_.start(ChildProcess::Kind::kProgram, "lp");
    if (!started) problem_ = started.reason();
  }
  ~CommandJob() override {
    if (finished_ || !child_.started()) return;
    // Dropped unfinished: the report is not to be printed in part.
    child_.closeInput();
    child_.closeErrors();
    child_.signalGroup(SIGTERM);
    int status = 0;
    child_.reap(stallMilliseconds(), status);
  }

  void write(std::string_view bytes) override {
    offered_ += bytes.size();
    lastProgress_ = millisecondsNow();
    size_t done = 0;
    while (child_.input() >= 0 && done < bytes.size()) {
      struct pollfd watch[2] = {{child_.errors(), POLLIN, 0}, {child_.input(), POLLOUT, 0}};
      if (!waitForCommand(watch, didNotTakeTheReportWithin(stallSeconds_))) break;
      if (watch[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
        const ssize_t n = ::write(child_.input(), bytes.data() + done, bytes.size() - done);
        if (n > 0) {
          done += static_cast<size_t>(n);
          taken_ += static_cast<size_t>(n);
          lastProgress_ = millisecondsNow();
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
          child_.closeInput();  // it has stopped reading; finish() says how it ended
        }
      }
      if (watch[0].revents & (POLLIN | POLLHUP | POLLERR)) gatherComplaints();
    }
  }

  Status finish() override {
    finished_ = true;
    if (!child_.started()) return printFailure(destination_, problem_);
    child_.closeInput();
    // It has all of the report: wait until it closes its error output,
    // which it does when it ends.
    lastProgress_ = millisecondsNow();
    while (child_.errors() >= 0 && problem_.empty()) {
      struct pollfd watch[2] = {{child_.errors(), POLLIN, 0}, {-1, 0, 0}};
      if (!waitForCommand(watch, didNotEndWithin(stallSeconds_))) break;
      if (watch[0].revents & (POLLIN | POLLHUP | POLLERR)) gatherComplaints();
    }
    child_.closeErrors();
    int status = 0;
    if (!child_.reap(stallMilliseconds(), status) && problem_.empty())
      problem_ = didNotEndWithin(stallSeconds_);
    return outcome(status);
  }

 private:
  long stallMilliseconds() const { return stallSeconds_ * 1000L; }

  // Polls until something is ready; false (and the command ended) once it
  // has been quiet for the stall time.
  bool waitForCommand(struct pollfd (&watch)[2], const std::string& stalled) {
    for (;;) {
      const long waited = millisecondsNow() - lastProgress_;
      if (waited > stallMilliseconds()) {
        if (problem_.empty()) problem_ = stalled;
        child_.signalGroup(SIGTERM);
        child_.closeInput();
        return false;
      }
      const int ready = ::poll(watch, 2, static_cast<int>(stallMilliseconds() - waited));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
      if (ready < 0) lookAfterTerminalWhileBusy();  // resized, or back from Ctrl-Z, meanwhile
    }
  }

  void gatherComplaints() {
    char said[512];
    const ssize_t n = ::read(child_.errors(), said, sizeof said);
    if (n > 0) {
      if (complaints_.size() < 4096) complaints_.append(said, static_cast<size_t>(n));
      lastProgress_ = millisecondsNow();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      child_.closeErrors();
    }
  }

  Status outcome(int status) const {
    if (child_.execError() != 0)
      return printFailure(destination_, couldNotBeRun(std::strerror(child_.execError())));
    if (!problem_.empty()) return printFailure(destination_, problem_);
    const std::string said = firstLine(complaints_);
    if (WIFSIGNALED(status)) return printFailure(destination_, "it was ended by signal " + std::to_string(WTERMSIG(status)));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      // The shell's status for a command it could not find.
      const bool notFound = WEXITSTATUS(status) == 127 && said.empty();
      return printFailure(destination_, endedWithStatus(static_cast<unsigned long>(WEXITSTATUS(status)), notFound, said));
    }
    if (taken_ < offered_) return printFailure(destination_, stoppedReadingAfter(taken_, offered_));
    return {};
  }

  PipeSignalIgnored pipeSignalIgnored_;
  PrinterDestination destination_;
  int stallSeconds_;
  ChildProcess child_;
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
