#pragma once

#include <string>

#include "program/command_line.h"

// TARVO's command line.
namespace tarvo {

using Options = program::CommandLine;
using ParsedOptions = program::ParsedCommandLine;

// The command line read (see program/command_line.h).
inline ParsedOptions parseOptions(int argc, const char* const* argv) { return program::parseCommandLine(argc, argv); }

// The --help text, ending with a line end.
std::string helpText();
// "tarvo (tarvo-belko) X.Y.Z" and a line end.
std::string versionText();
// The two lines written on standard error for a refused command line.
std::string usageError(const std::string& error);

}  // namespace tarvo
