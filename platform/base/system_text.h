#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text the system hands a program and takes from it, always as UTF-8:
// the command line, the environment, and messages on standard output and
// standard error. On POSIX the bytes are passed as they are. On Windows the
// command line and the environment come through the wide API, a console
// gets the text as UTF-16 (WriteConsoleW) and a file or pipe gets UTF-8;
// line ends are LF alone there too, as in everything the programs write.
namespace platform {

// The arguments, argv[0] included, in UTF-8 (on Windows from the wide
// command line, whatever argv holds). Called once, at the start: on Windows
// it also sets standard output and error to pass bytes as they are.
std::vector<std::string> takeCommandLine(int argc, char** argv);

// An environment variable's value in UTF-8; nothing when it is not set.
std::optional<std::string> environmentValue(const char* name);

// Writes the text on standard output or standard error: false when it
// could not be written.
bool writeStandardOutput(std::string_view text);
bool writeStandardError(std::string_view text);
// Whether standard error is a terminal (a console on Windows), where a
// progress line may be written again in place.
bool standardErrorIsTerminal();

}  // namespace platform
