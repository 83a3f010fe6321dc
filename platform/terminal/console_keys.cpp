/*
 * Takes keys from the backend's keyboard or from the script reader, as interactive_ says; lines
 * come from the script alone.
 */
#include "platform/terminal/console_keys.h"

#include <optional>
#include <utility>

namespace platform {

int ConsoleKeys::readKey() {
  if (interactive_) return keyboardKey();
  if (const std::optional<int> key = script_.readKey()) return *key;
  // This call does not return, so the function needs no value here.
  endOfInput();
}

bool ConsoleKeys::keyWaiting(int milliseconds) {
  return interactive_ ? keyboardKeyWaiting(milliseconds) : script_.keyWaiting(milliseconds);
}

std::string ConsoleKeys::readScriptLine() {
  if (std::optional<std::string> line = script_.readLine()) return std::move(*line);
  endOfInput();
}

bool ConsoleKeys::inputWaiting() {
  if (interactive_) return false;
  return script_.holdsInput() || scriptReadyNow();
}

}  // namespace platform
