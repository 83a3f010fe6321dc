#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printing/printer.h"
#include "platform/terminal/terminal.h"

namespace testing_support {

// Thrown when a dialogue asks for more input than its script holds: the
// in-process stand-in for input that ends (the real program exits with 1).
struct InputEnded {};

// Keys for a script: every character of the text is one key, and "\n" is
// the Enter key. Special keys are added with `keys.push_back(platform::kKeyLeft)`.
std::vector<int> typed(std::string_view text);

// A keyboard that plays back a fixed list of keys. Interactive by default
// (lines are edited key by key, as at a real keyboard); as a script, lines
// are read whole up to "\n".
class ScriptedKeys : public platform::KeySource {
 public:
  explicit ScriptedKeys(std::vector<int> keys = {}, bool interactive = true);
  void add(const std::vector<int>& keys);
  int readKey() override;
  bool keyWaiting(int milliseconds) override;
  bool interactive() const override { return interactive_; }
  std::string readScriptLine() override;
  size_t remaining() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
  bool interactive_;
};

// The device side of the screen: keeps every byte and where each send ended.
class CapturedDevice : public platform::ScreenDevice {
 public:
  void send(std::string_view bytes) override;
  // True when some send ended right after the text: it was on the screen
  // before whatever came next.
  bool sentEndingWith(std::string_view text) const;
  std::string bytes;
  int sends = 0;
  std::vector<size_t> sendEnds;
};

// A device that takes the plain lines (as a standard output that is not a
// terminal does), keeping them as CapturedDevice keeps bytes.
class PlainLines : public CapturedDevice {
 public:
  platform::Rendering rendering() const override { return platform::Rendering::kPlain; }
};

// A printer that keeps every job, or refuses them all with a problem line.
class RecordingPrinter : public platform::Printer {
 public:
  platform::Status print(std::string_view bytes) override;
  std::vector<std::string> jobs;
  bool refuse = false;
  std::string problem = "Printing to the file /nowhere failed: Permission denied";
};

// A whole scripted console: keys in, an 80 x 25 screen out.
struct ScriptedConsole {
  explicit ScriptedConsole(std::vector<int> keys = {}, bool interactive = true);
  ScriptedKeys keys;
  CapturedDevice device;
  platform::Terminal terminal;

  // Row r of the screen, trailing blanks removed.
  std::string row(int r) const { return terminal.screen().rowText(r); }
  // The whole screen, one "\n"-ended line per row, for failure messages.
  std::string screen() const { return terminal.screen().text(); }
};

}  // namespace testing_support
