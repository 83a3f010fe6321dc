#pragma once

#include <memory>

#include "platform/terminal/terminal.h"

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
// STKFLT and the real-time signals. Every way out goes through one function
// (giveBack in the backend), which ends the process group of a print
// command that still runs (see ChildProcess) and gives the terminal back.
// An ending signal's handler only notes the signal and wakes the main loop,
// which, at its next wait, write of the screen or busy wait, writes what the
// screen holds (the rest of the plain lines, when standard output is not a
// terminal), takes that way out and ends with 128 + the signal number. A
// second ending signal, or a main loop that has not done so within two
// seconds, ends the program from the handler itself. The faults (ILL, TRAP,
// ABRT, BUS, FPE, SEGV, SYS) end it from the handler at once and then take
// their default action, so that a core dump is made where the system makes
// one. The handlers call only async-signal-safe functions; SEGV and BUS run
// on a stack of their own, so a stack overflow gives the terminal back too.
// Once the session has ended (its end, or the input's), these signals take
// their default action: there is nothing left to give back.
// SIGPIPE is ignored: a screen or a printer that goes away is a write that
// fails, and is told as such. SIGKILL cannot be caught.
//
// Job control. Ctrl-Z (SIGTSTP) gives the terminal back from its handler
// (tcsetattr and write, the least that must be done before the stop) and
// stops the program. SIGCONT, after a stop of any kind (an outside SIGSTOP
// too), only sets a flag and wakes the main loop, which takes the terminal
// again whatever it held before (the shell may have put its own modes in
// force) and draws the screen again, wherever the program is: at a prompt
// (a key wait ends at once), in a long table (at its next output), waiting
// for a print command (lookAfterTerminalWhileBusy). A stop that the system
// discards (the program was started by a shell without job control, so its
// process group is orphaned) returns at once, and the terminal is taken
// again the same way, so nothing changes. Sent on with bg, the program
// stops where it takes the terminal again (SIGTTOU) until fg. A change of
// the window's size draws the screen again in the same places.
//
// Standard input that is not a terminal is read as a script (ScriptReader):
// keys as bytes, lines as lines, and no terminal mode is changed. Standard
// output that is not a terminal gets the plain lines (PlainScreen), the
// rows up to the cursor at every wait for input. Input that ends while the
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
