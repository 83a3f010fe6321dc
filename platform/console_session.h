#pragma once

#include <memory>

#include "platform/terminal.h"

namespace platform {

// The program's own terminal for the length of a run. Making it takes over
// the keyboard (single keys, no echo) and the screen (an 80 x 25 grid at the
// top-left of any larger window). The terminal is given back as it was on
// every way out: the end of the session, exit(), a fatal error, and the
// signals SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT, after which the
// program exits with 128 + the signal number.
//
// Standard input that is not a terminal is read as a script: keys as bytes,
// lines as lines, and no terminal mode is changed. Input that ends while the
// program waits for it ends the program with status 1 and one line on
// standard error; so does a screen (standard output) that can no longer be
// written, a closed pipe or a full disk.
//
// A window smaller than 80 x 25 gets a notice in words that fit its width,
// and the program waits until the window is made large enough (Ctrl-C still
// ends it). Keys typed meanwhile are kept for the dialogue, which goes on
// where it was.
class ConsoleSession {
 public:
  explicit ConsoleSession(const char* programName);
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  Terminal& terminal();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform
