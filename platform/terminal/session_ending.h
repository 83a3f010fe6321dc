#pragma once

#include <atomic>
#include <string_view>

namespace platform {

class Terminal;

// The run ends here with the status, where the dialogue cannot go on (a
// script at a notice that would wait for a key because of the system).
// Thrown through the dialogue to the run (runProgram), which ends as when
// the dialogue returns: the CSV file put in place, the saved session's
// status told, then the one way out.
struct EndOfRun {
  int status;
};

// What the ending policy asks of a backend: the system calls, nothing more.
class EndingCalls {
 public:
  virtual ~EndingCalls() = default;
  // THE one way out: a print command that still runs ended, the
  // temporaries of files not yet in place removed, the terminal or console
  // given back as it was (and, with endLine, the cursor at the start of a
  // line). Safe from a signal handler and more than once.
  virtual void giveBack(bool endLine) = 0;
  // The terminal has been given back for good: from here an ending signal
  // takes its default action, there being nothing left to give back.
  virtual void endingByDefault() {}
  // One line on standard error, written as it is.
  virtual void writeError(std::string_view text) = 0;
  // Ends the process at once with the status, without the exit handlers.
  [[noreturn]] virtual void endNow(int status) = 0;
  // Ends the process with the status through the exit handlers.
  [[noreturn]] virtual void endThroughExitHandlers(int status) = 0;
};

// How long a noted ending (Ctrl-C, a signal, the window closed) waits for
// the main loop to take the way out before the handler takes it itself:
// the main loop may be in a read or a write that does not return.
inline constexpr int kEndingFallbackMilliseconds = 2000;

// What a signal handler (or Windows' Ctrl-C handler) does with an ending.
struct EndingDecision {
  enum class Action {
    kLeftToMainLoop,  // noted: wake the main loop, and end after fallbackMilliseconds
    kEndNow,          // give back and end with status, here and now
  };
  Action action;
  int status;               // what the program ends with
  int fallbackMilliseconds;  // kLeftToMainLoop: how long the main loop has
};

// The ending of a console session, the same on every system: the backend
// makes the system calls, this decides when and in which order.
//
// An ending asked for while the session is open (the first Ctrl-C, an
// ending signal) is only noted and the main loop woken: at its next wait,
// write of the screen or busy wait it writes what the screen holds and
// takes the one way out, ending with the noted status. A second ending, or
// one once the session has ended, ends the program from the handler at
// once, with the first one's status. The end of the input and a screen that
// can no longer be written end the program with status 1 and one line on
// standard error.
class SessionEnding {
 public:
  SessionEnding(EndingCalls& calls) : calls_(calls) {}
  SessionEnding(const SessionEnding&) = delete;
  SessionEnding& operator=(const SessionEnding&) = delete;

  // The session is open from here: the terminal is the program's to hold.
  void open(const char* programName);
  bool isOpen() const { return open_.load(); }
  // The terminal whose screen is written before the way out (null: none).
  void setTerminal(Terminal* terminal) { terminal_ = terminal; }
  const char* programName() const { return programName_; }

  // From a signal handler or a thread of its own: only lock-free atomics.
  EndingDecision request(int status) noexcept;
  // The status a noted ending ends the program with; 0: none noted.
  int requested() const { return requested_.load(); }
  // The main loop is on its way out: what it writes now looks for no
  // ending again.
  bool leaving() const { return leaving_; }

  // What the screen holds goes out once (the gathered bytes, the rest of
  // the plain lines), then the one way out; a noted ending ends the program
  // here with its status. From the main loop only, never from a handler.
  void leave();
  // Where the main loop looks for a noted ending: every wait for input,
  // every write of the screen, every busy wait.
  void endIfRequested() {
    if (requested_.load() != 0 && !leaving_) leave();
  }
  // The input ended while the dialogue waited for it.
  [[noreturn]] void endOfInput();
  // The screen (standard output) can no longer be written; detail says why
  // in the system's words (": Broken pipe", " (error 232)"). Nothing more is
  // written to it.
  [[noreturn]] void screenLost(std::string_view detail);

 private:
  EndingCalls& calls_;
  const char* programName_ = "program";
  Terminal* terminal_ = nullptr;
  std::atomic<bool> open_{false};
  std::atomic<int> requested_{0};
  bool leaving_ = false;
};

}  // namespace platform
