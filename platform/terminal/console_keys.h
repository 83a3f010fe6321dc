#pragma once

#include <string>

#include "platform/terminal/script_reader.h"
#include "platform/terminal/session_ending.h"
#include "platform/terminal/terminal.h"

namespace platform {

// The keys of a console session, the same on every system: a person's at
// the keyboard, which the backend reads and decodes, or standard input read
// as a script (ScriptReader, through the backend's readMore). The end of a
// script ends the session as the input's end (SessionEnding::endOfInput).
class ConsoleKeys : public KeySource, protected ScriptSource {
 public:
  ConsoleKeys(bool interactive, SessionEnding& ending) : interactive_(interactive), ending_(ending) {}

  bool interactive() const final { return interactive_; }
  int readKey() final;
  bool keyWaiting(int milliseconds) final;
  std::string readScriptLine() final;
  // A script's bytes already read, or standard input ready to be read (its
  // bytes, or its end) at once.
  bool inputWaiting() final;

 protected:
  // The backend's keyboard (interactive only): the next key, and whether
  // one is there or comes within the time (-1: without limit).
  virtual int keyboardKey() = 0;
  virtual bool keyboardKeyWaiting(int milliseconds) = 0;
  // A script's standard input can be read at once, its bytes or its end.
  virtual bool scriptReadyNow() = 0;

  [[noreturn]] void endOfInput() { ending_.endOfInput(); }

  const bool interactive_;
  ScriptReader script_{*this};

 private:
  SessionEnding& ending_;
};

}  // namespace platform
