#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A built program run for a test or a storm: its standard input read from a
// file, its output and errors written to files, and killed (SIGKILL) when it
// runs past its time, so that a program that hangs fails the run instead of
// hanging it.

namespace testing_support {

struct ProcessFiles {
  std::string input;   // standard input, read from this file
  std::string output;  // standard output, written to this file (made anew)
  std::string errors;  // standard error, the same
};

class TimedProcess {
 public:
  TimedProcess() = default;
  ~TimedProcess();  // still running: killed and reaped
  TimedProcess(const TimedProcess&) = delete;
  TimedProcess& operator=(const TimedProcess&) = delete;

  // Starts arguments[0] with the arguments and the environment (null: the
  // caller's own); false when it could not be started.
  bool start(const std::vector<std::string>& arguments, const ProcessFiles& files, std::chrono::milliseconds limit,
             char* const* environment = nullptr);
  // False while it still runs; one past its time is killed, and has timed out.
  bool finished();
  // Until it has finished.
  void wait();

  bool started() const { return pid_ > 0; }
  std::chrono::steady_clock::time_point startedAt() const { return started_; }
  bool timedOut() const { return timedOut_; }
  // Its wait status, once finished.
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool timedOut_ = false;
  int status_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::chrono::milliseconds limit_{0};
};

}  // namespace testing_support
