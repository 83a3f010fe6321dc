/*
 * Runs shell commands for the package tests and pulls out of documents the settings and scripts a
 * user would paste. Pages are rendered 1000 columns wide so that shownSetting and shownScript can
 * find them by plain text search, as in a source file. Both return an empty string when nothing
 * matches, so callers must check for it.
 */
#include "tests/package/package_support.h"

#include <algorithm>

namespace package {

std::string blanksRunTogether(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n';
    if (blank && !out.empty() && out.back() == ' ') continue;
    out += blank ? ' ' : c;
  }
  return out;
}

e2e::ScriptRun shell(const std::string& command) { return e2e::runWithInput(command, ""); }

std::string sourceFile(const std::string& path) { return e2e::readFile(std::string(SOURCE_DIR) + "/" + path); }

std::string fixture(const std::string& name) { return sourceFile("tests/package/fixtures/" + name); }

std::string renderedPage(const std::string& path) {
  return shell("LC_ALL=C.UTF-8 MANWIDTH=1000 man -l " + e2e::quoted(std::string(SOURCE_DIR) + "/" + path)).output;
}

std::string shownSetting(const std::string& document, const std::string& variable, const std::string& end) {
  for (size_t at = document.find(variable + "="); at != std::string::npos;
       at = document.find(variable + "=", at + 1)) {
    const size_t quoteAt = at + variable.size() + 1;
    if (quoteAt >= document.size()) break;
    const char quote = document[quoteAt];
    if (quote != '\'' && quote != '"') continue;
    const size_t close = document.find(quote, quoteAt + 1);
    // With end ".pdf", a setting 'lp' is passed over and the search goes on to the next one.
    if (close == std::string::npos || document.compare(close - end.size(), end.size(), end) != 0) continue;
    const std::string assignment = document.substr(at, close + 1 - at);
    // The shell resolves the quoting itself, and printf %s adds no line end.
    return blanksRunTogether(shell(assignment + "; printf %s \"$" + variable + "\"").output);
  }
  return "";
}

std::string shownScript(const std::string& document, const std::string& program, const std::string& path) {
  for (size_t lineStart = 0; lineStart < document.size();) {
    const size_t lineEnd = std::min(document.find('\n', lineStart), document.size());
    const size_t first = document.find_first_not_of(' ', lineStart);
    lineStart = lineEnd + 1;
    // For "  {" at the start, first is 2 and lineEnd 3, so the line is taken.
    if (first + 1 != lineEnd || document[first] != '{') continue;  // the opening line holds "{" alone
    const size_t close = document.find("} |", first);
    if (close == std::string::npos) break;
    const size_t closeEnd = std::min(document.find('\n', close), document.size());
    const size_t name = document.find(" " + program, close);
    // A block whose closing line names another program is skipped; npos also fails this test.
    if (name < closeEnd) return document.substr(first, name + 1 - first) + path;
  }
  return "";
}

}  // namespace package
