#pragma once

#include <sys/types.h>

#include <string>

#include "platform/base/result.h"

namespace platform {

// A command run by the shell (/bin/sh -c), or a program found on the PATH,
// in a process group of its own: what it starts ends with it. Its standard
// input is a pipe from us (non-blocking on our side), its error output a
// pipe to us, and its standard output goes nowhere, so it cannot spoil the
// screen.
//
// While it runs its process group is known to the program's ending path
// (endRunningChildGroups), so a signal that ends the program ends the
// command too.
class ChildProcess {
 public:
  enum class Kind { kShellCommand, kProgram };

  ChildProcess() = default;
  ~ChildProcess();  // still running: its input closed, its group ended, reaped
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The reason when it could not be started (no pipe, no fork). A command
  // that the system could not run at all starts, and execError() tells why.
  Status start(Kind kind, const std::string& command);

  bool started() const { return pid_ > 0; }
  // The errno of a failed exec, or 0.
  int execError() const { return execError_; }
  // Our ends of its standard input and error output; -1 once closed.
  int input() const { return input_; }
  int errors() const { return errors_; }
  void closeInput();
  void closeErrors();

  // The signal to every process of its group.
  void signalGroup(int signal) const;
  // Waits up to the time for it to end; when it has not, its whole group is
  // killed (SIGKILL) and false is given. Its wait status in either case.
  bool reap(long milliseconds, int& status);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int input_ = -1;
  int errors_ = -1;
  int execError_ = 0;
};

// Async-signal-safe: ends the process group of every child still running
// (SIGTERM, then SIGCONT in case it was stopped). For the ending path.
void endRunningChildGroups();

}  // namespace platform
