#pragma once

#include <string>

#include "tests/e2e/tmux_session.h"

namespace package {

// Runs a command line under the shell with nothing on its standard input.
e2e::ScriptRun shell(const std::string& command);

// A file of the source tree, by its path from the top.
std::string sourceFile(const std::string& path);
// A fixture of these tests, by its name in tests/package/fixtures.
std::string fixture(const std::string& name);
// A manual page of the source tree as man shows it, its paragraphs each on
// one line.
std::string renderedPage(const std::string& path);

// Every run of blanks and line ends as one blank.
std::string blanksRunTogether(const std::string& text);

// The value that a document's shell line `VARIABLE='...'` or
// `VARIABLE="..."`, ending in the text `end` before its closing quote, gives
// the variable when the shell runs it, blanks run together; empty when the
// document shows no such line.
std::string shownSetting(const std::string& document, const std::string& variable, const std::string& end);

// A document's scripted example of the program: from a line that holds "{"
// alone up to the program's name on the line of the closing "} |", with the
// name there replaced by the path; empty when there is none.
std::string shownScript(const std::string& document, const std::string& program, const std::string& path);

}  // namespace package
