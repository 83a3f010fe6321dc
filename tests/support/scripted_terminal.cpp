/*
 * Feeds a terminal from a queue of scripted keys and records what is sent to the screen or
 * printer. Single-key and whole-line reads take from the front of the same queue, so they can be
 * mixed and continue where the last one stopped.
 */
#include "tests/support/scripted_terminal.h"

namespace testing_support {

std::vector<int> typed(std::string_view text) {
  std::vector<int> keys;
  for (char32_t c : platform::decodeUtf8(text)) keys.push_back(c == U'\n' ? platform::kKeyEnter : static_cast<int>(c));
  return keys;
}

ScriptedKeys::ScriptedKeys(std::vector<int> keys, bool interactive)
    : keys_(keys.begin(), keys.end()), interactive_(interactive) {}

void ScriptedKeys::add(const std::vector<int>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

int ScriptedKeys::readKey() {
  if (keys_.empty()) throw InputEnded{};
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool ScriptedKeys::keyWaiting(int) { return !keys_.empty(); }

// A last line without Enter is still returned; only a call that finds no keys left throws, so an
// empty line differs from the end of input.
std::string ScriptedKeys::readScriptLine() {
  if (keys_.empty()) throw InputEnded{};
  std::u32string line;
  while (!keys_.empty()) {
    const int key = keys_.front();
    keys_.pop_front();
    if (key == platform::kKeyEnter) break;
    line += static_cast<char32_t>(key);
  }
  return platform::encodeUtf8(line);
}

void CapturedDevice::send(std::string_view data) {
  bytes += data;
  ++sends;
  sendEnds.push_back(bytes.size());
}

bool CapturedDevice::sentEndingWith(std::string_view text) const {
  // A match may span sends: after "ab" and "c" the ends are 2 and 3, and "bc" matches at 3. The
  // size check keeps the unsigned subtraction from wrapping.
  for (size_t end : sendEnds)
    if (end >= text.size() && std::string_view(bytes).substr(end - text.size(), text.size()) == text) return true;
  return false;
}

platform::Status RecordingPrinter::print(std::string_view bytes) {
  if (refuse) return platform::Failure{problem};
  jobs.emplace_back(bytes);
  return {};
}

ScriptedConsole::ScriptedConsole(std::vector<int> script, bool interactive)
    : keys(std::move(script), interactive), terminal(keys, device) {}

}  // namespace testing_support
