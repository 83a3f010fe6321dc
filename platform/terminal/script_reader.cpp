#include "platform/terminal/script_reader.h"

#include "platform/terminal/keys.h"

namespace platform {

void ScriptReader::dropTaken() {
  // The taken front is dropped only when it has grown, so that a long script
  // costs one move per piece read, not one per byte.
  if (taken_ == bytes_.size()) {
    bytes_.clear();
    taken_ = 0;
  } else if (taken_ > 4096 && taken_ * 2 > bytes_.size()) {
    bytes_.erase(0, taken_);
    taken_ = 0;
  }
}

bool ScriptReader::available() {
  if (taken_ < bytes_.size()) return true;
  if (ended_) return false;
  dropTaken();
  while (taken_ == bytes_.size() && !ended_) {
    if (source_.readMore(bytes_, -1) == ScriptSource::Read::kEnded) ended_ = true;
  }
  return taken_ < bytes_.size();
}

std::optional<int> ScriptReader::readKey() {
  if (!available()) return std::nullopt;
  const int key = static_cast<unsigned char>(bytes_[taken_++]);
  dropTaken();
  return key == '\n' ? kKeyEnter : key;
}

std::optional<std::string> ScriptReader::readLine() {
  // Made where it is returned, not moved there (a line of each month of a
  // long history).
  std::optional<std::string> line;
  for (;;) {
    if (!available()) {
      if (!line) return line;
      break;  // a last line without its line end still counts
    }
    if (!line) line.emplace();
    const size_t end = bytes_.find('\n', taken_);
    if (end == std::string::npos) {
      line->append(bytes_, taken_, std::string::npos);
      taken_ = bytes_.size();
      dropTaken();
      continue;
    }
    line->append(bytes_, taken_, end - taken_);
    taken_ = end + 1;
    dropTaken();
    break;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return line;
}

bool ScriptReader::keyWaiting(int milliseconds) {
  if (taken_ < bytes_.size() || ended_) return true;
  dropTaken();
  if (source_.readMore(bytes_, milliseconds) == ScriptSource::Read::kEnded) ended_ = true;
  return taken_ < bytes_.size();
}

}  // namespace platform
