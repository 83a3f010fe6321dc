// The command line, the environment and the standard streams on POSIX: the
// bytes as they are.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/base/system_text.h"

namespace platform {

std::vector<std::string> takeCommandLine(int argc, char** argv) { return {argv, argv + argc}; }

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {

bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

bool writeStandardOutput(std::string_view text) { return writeAll(stdout, text); }
bool writeStandardError(std::string_view text) { return writeAll(stderr, text); }
bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace platform
