#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where a script's bytes come from: the backend's read of standard input.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  enum class Read { kSome, kNothingYet, kEnded };
  // Appends what is there to the bytes, waiting up to the time (-1: without
  // limit): some bytes, nothing in time, or the input's end.
  virtual Read readMore(std::string& bytes, int milliseconds) = 0;
};

// Standard input that is not a keyboard, read as a script: keys as bytes
// (a line end is Enter), lines as lines. The same on every system; the
// backend gives only the reading.
class ScriptReader {
 public:
  explicit ScriptReader(ScriptSource& source) : source_(source) {}

  // The next byte as a key, "\n" as Enter; nothing once the input has ended.
  std::optional<int> readKey();
  // The next line without its line end ("\n", or "\r\n"); a last line
  // without one still counts. Nothing once the input has ended before it.
  std::optional<std::string> readLine();
  // True when a byte is there or comes within the time, or the input was
  // found ended before (the next read then says so at once).
  bool keyWaiting(int milliseconds);
  // True when bytes read are still to be taken, or the input's end is
  // known: the next read takes them at once.
  bool holdsInput() const { return taken_ < bytes_.size() || ended_; }
  // Bytes the backend took meanwhile (while a window was too small), for
  // the dialogue to take in order.
  void keep(std::string_view bytes) { bytes_.append(bytes); }

 private:
  // Bytes are there, reading (without limit) when none are.
  bool available();
  void dropTaken();

  ScriptSource& source_;
  std::string bytes_;
  size_t taken_ = 0;  // bytes at the front of bytes_ already taken
  bool ended_ = false;
};

}  // namespace platform
