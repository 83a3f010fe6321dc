#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/terminal.h"

namespace platform {

void showPrintProblem(Terminal& terminal, const std::string& problem) {
  terminal.clear();
  terminal.moveCursor(10, 0);
  terminal.write(problem + "\n\nNothing was printed. Press any key to continue.");
  terminal.readKey();
}

PrinterDestination parsePrinterSetting(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  std::string setting(value);
  if (setting.front() == '|') {
    const size_t start = setting.find_first_not_of(" \t", 1);
    return {PrinterDestination::Kind::Command, start == std::string::npos ? std::string() : setting.substr(start)};
  }
  return {PrinterDestination::Kind::File, setting};
}

std::string describeDestination(const PrinterDestination& destination) {
  switch (destination.kind) {
    case PrinterDestination::Kind::Spooler: return "the spooler (lp)";
    case PrinterDestination::Kind::File: return destination.target;
    case PrinterDestination::Kind::Command: return "the command \"" + destination.target + "\"";
  }
  return {};
}

namespace {

PrintOutcome failed(const PrinterDestination& destination, const std::string& reason) {
  return {false, "The report could not be printed to " + describeDestination(destination) + ": " + reason};
}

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

PrintOutcome printToFile(const PrinterDestination& destination, std::string_view bytes, int stallSeconds) {
  // Non-blocking, so a FIFO nobody reads or a device that takes nothing
  // cannot hang the dialogue.
  const int fd = ::open(destination.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return failed(destination, std::strerror(errno));
  size_t done = 0;
  std::string problem;
  while (done < bytes.size() && problem.empty()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd waitFor = {fd, POLLOUT, 0};
      if (::poll(&waitFor, 1, stallSeconds * 1000) == 0)
        problem = "it took nothing for " + std::to_string(stallSeconds) + " seconds";
    } else {
      problem = std::strerror(errno);
    }
  }
  if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
  if (!problem.empty()) return failed(destination, problem);
  return {};
}

PrintOutcome printToCommand(const PrinterDestination& destination, std::string_view bytes, int stallSeconds) {
  if (destination.kind == PrinterDestination::Kind::Command && destination.target.empty())
    return failed(destination, "no command is given after the \"|\"");

  int input[2], errors[2], execCheck[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return failed(destination, std::strerror(errno));
  if (::pipe2(errors, O_CLOEXEC) != 0 || ::pipe2(execCheck, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    return failed(destination, std::strerror(errno));
  }
  const pid_t child = ::fork();
  if (child < 0) {
    for (int fd : {input[0], input[1], errors[0], errors[1], execCheck[0], execCheck[1]}) ::close(fd);
    return failed(destination, std::strerror(errno));
  }
  if (child == 0) {
    // The command's own output would spoil the screen: it goes nowhere, and
    // its complaints come back to us.
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(input[0], STDIN_FILENO);
    if (nowhere >= 0) ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    if (destination.kind == PrinterDestination::Kind::Command) {
      ::execl("/bin/sh", "sh", "-c", destination.target.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execlp("lp", "lp", static_cast<char*>(nullptr));
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(execCheck[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(errors[1]);
  ::close(execCheck[1]);

  int execError = 0;
  const bool execFailed = ::read(execCheck[0], &execError, sizeof execError) == sizeof execError;
  ::close(execCheck[0]);

  ::fcntl(input[1], F_SETFL, O_NONBLOCK);
  size_t done = 0;
  bool inputOpen = true;
  std::string complaints;
  std::string problem;
  long lastProgress = millisecondsNow();
  bool errorsOpen = true;
  if (execFailed) {
    ::close(input[1]);
    inputOpen = false;
  } else if (bytes.empty()) {
    ::close(input[1]);
    inputOpen = false;
  }
  // Feed the command and gather what it says until it closes its error
  // output, which it does when it ends.
  while (errorsOpen) {
    struct pollfd watch[2] = {{errors[0], POLLIN, 0}, {inputOpen ? input[1] : -1, POLLOUT, 0}};
    const long waited = millisecondsNow() - lastProgress;
    if (waited > stallSeconds * 1000L) {
      problem = std::string(inputOpen ? "it did not take the report" : "it did not end") + " within " +
                std::to_string(stallSeconds) + " seconds";
      ::kill(child, SIGTERM);
      break;
    }
    const int ready = ::poll(watch, 2, static_cast<int>(stallSeconds * 1000L - waited));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (watch[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = ::write(input[1], bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        lastProgress = millisecondsNow();
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        ::close(input[1]);
        inputOpen = false;
      }
      if (inputOpen && done == bytes.size()) {
        ::close(input[1]);
        inputOpen = false;
      }
    }
    if (watch[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char said[512];
      const ssize_t n = ::read(errors[0], said, sizeof said);
      if (n > 0) {
        if (complaints.size() < 4096) complaints.append(said, static_cast<size_t>(n));
        lastProgress = millisecondsNow();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        errorsOpen = false;
      }
    }
  }
  if (inputOpen) ::close(input[1]);
  ::close(errors[0]);

  int status = 0;
  const long deadline = millisecondsNow() + stallSeconds * 1000L;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (millisecondsNow() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      if (problem.empty()) problem = "it did not end within " + std::to_string(stallSeconds) + " seconds";
      break;
    }
    struct timespec pause = {0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }

  if (execFailed) return failed(destination, std::string("it could not be run: ") + std::strerror(execError));
  if (!problem.empty()) return failed(destination, problem);
  const std::string said = firstLine(complaints);
  if (WIFSIGNALED(status)) return failed(destination, "it was ended by signal " + std::to_string(WTERMSIG(status)));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    std::string reason = "it ended with status " + std::to_string(WEXITSTATUS(status));
    if (WEXITSTATUS(status) == 127 && said.empty()) reason += " (command not found)";
    if (!said.empty()) reason += " (" + said + ")";
    return failed(destination, reason);
  }
  if (done < bytes.size())
    return failed(destination, "it stopped reading after " + std::to_string(done) + " of " + std::to_string(bytes.size()) + " bytes");
  return {};
}

// Gathers the report for a printer that takes it whole.
class GatheredJob : public PrintJob {
 public:
  explicit GatheredJob(Printer& printer) : printer_(printer) {}
  void write(std::string_view bytes) override { bytes_ += bytes; }
  PrintOutcome finish() override { return printer_.print(bytes_); }

 private:
  Printer& printer_;
  std::string bytes_;
};

}  // namespace

std::unique_ptr<PrintJob> Printer::startJob() { return std::make_unique<GatheredJob>(*this); }

SystemPrinter::SystemPrinter(PrinterDestination destination, int stallSeconds)
    : destination_(std::move(destination)), stallSeconds_(stallSeconds > 0 ? stallSeconds : 1) {}

PrintOutcome SystemPrinter::print(std::string_view bytes) {
  PipeSignalIgnored pipeSignalIgnored;
  if (destination_.kind == PrinterDestination::Kind::File) return printToFile(destination_, bytes, stallSeconds_);
  return printToCommand(destination_, bytes, stallSeconds_);
}

}  // namespace platform
