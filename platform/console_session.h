#pragma once

#include <memory>

#include "platform/terminal.h"

namespace platform {

// The program's own terminal for the length of a run. Making it takes over
// the keyboard (single keys, no echo) and the screen (an 80 x 25 grid at the
// top-left of any larger window).
//
// The ending path. The terminal is given back as it was (its modes, the
// cursor shown, the whole window scrolling, line wrap on, the normal screen
// if the chart's alternate one was shown) on every way out: the end of the
// session, exit(), an uncaught exception, and every signal whose default
// action ends the process: HUP, INT (Ctrl-C), QUIT, ILL, TRAP, ABRT, BUS,
// FPE, SEGV, ALRM, TERM, USR1, USR2, XCPU, XFSZ, SYS, VTALRM, PROF, IO, PWR,
// STKFLT and the real-time signals. Such a signal first ends the process
// group of a print command that still runs (see ChildProcess), then gives
// the terminal back, and the program ends with 128 + the signal number. The
// faults (ILL, TRAP, ABRT, BUS, FPE, SEGV, SYS) then take their default
// action, so that a core dump is made where the system makes one; the
// others end with _exit. The handlers call only async-signal-safe functions;
// SEGV and BUS run on a stack of their own, so a stack overflow gives the
// terminal back too. Once the session has ended (its end, or the input's),
// these signals take their default action: there is nothing left to give
// back.
// SIGPIPE is ignored: a screen or a printer that goes away is a write that
// fails, and is told as such. SIGKILL cannot be caught.
//
// Job control. Ctrl-Z (SIGTSTP) gives the terminal back and stops the
// program; the moment it runs again (fg) the terminal is taken again, from
// the handler itself, wherever the program is: at a prompt, in a long
// table, waiting for a print command. A stop that the system discards (the
// program was started by a shell without job control, so its process group
// is orphaned) returns at once and takes the terminal again the same way,
// so nothing changes. A stop of another kind (SIGSTOP) is followed by
// SIGCONT, which takes the terminal again too. A handler takes it only when
// the program's process group has the terminal: sent on with bg, the
// program takes it where it next waits for a key, which stops it until fg.
// After a return from a stop, or a change of the window's size, the screen
// is drawn again at once: at a key wait (which a resize or SIGCONT ends at
// once), in place of the next output while the program writes, and from a
// print command's wait (lookAfterTerminalWhileBusy).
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
// where it was. While a print command runs, the notice is shown at once and
// the wait comes where the program next writes or waits for a key.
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
