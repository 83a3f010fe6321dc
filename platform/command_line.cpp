/*
 * Turns the program's arguments into a set of options or one error, in a single pass from left to
 * right. The pass goes on after a mistake, so a later request for help or the version still wins
 * over it, while the first mistake is the one kept. In both cases the options are reset, so a
 * caller does not get a half-read set.
 */
#include "platform/command_line.h"

#include <string_view>

namespace platform {

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  std::string error;
  auto refuse = [&error](std::string why) {
    if (error.empty()) error = std::move(why);
  };
  bool loadIsBare = false;
  bool afterOptions = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (!afterOptions && argument == "--") {
      afterOptions = true;
      continue;
    }
    // A lone "-" is too short to be an option and counts as a file name, as does everything after
    // "--".
    if (afterOptions || argument.size() < 2 || argument[0] != '-') {
      if (argument.empty()) {
        refuse("an empty file name");
      } else if (!options.loadFile.empty()) {
        refuse(loadIsBare ? "a second file '" + std::string(argument) + "': only one session file can be loaded"
                          : "a file '" + std::string(argument) + "' as well as --load");
      } else {
        options.loadFile = argument;
        loadIsBare = true;
      }
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      options.help = true;
      continue;
    }
    if (argument == "-V" || argument == "--version") {
      options.version = true;
      continue;
    }
    const size_t equals = argument.find('=');
    // Without a '=' the position is npos, and substr then gives the whole argument as the name.
    const std::string_view name = argument.substr(0, equals);
    std::string* file = name == "--save" ? &options.saveFile
                        : name == "--load" ? &options.loadFile
                        : name == "--csv"  ? &options.csvFile
                                           : nullptr;
    if (!file) {
      refuse("unknown option '" + std::string(argument) + "'");
      continue;
    }
    std::string value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (k + 1 < argc) {
      const std::string_view next = argv[k + 1];
      // For "--save --csv x" the next argument looks like an option, so it is not taken: --save is
      // refused for want of a name and --csv is still read in its turn. A name that begins with
      // '-' can be given as --save=-x.
      if (!next.empty() && (next[0] != '-' || next == "-")) {
        value = next;
        ++k;
      }
    }
    if (value.empty()) {
      refuse("option '" + std::string(name) + "' needs a file name");
    } else if (!file->empty()) {
      refuse(file == &options.loadFile && loadIsBare ? "option '--load' as well as a file '" + *file + "'"
                                                      : "option '" + std::string(name) + "' given twice");
    } else {
      *file = std::move(value);
      // Keeps the wording of a later refusal right: it depends on how the file was given.
      if (file == &options.loadFile) loadIsBare = false;
    }
  }
  // Help, then the version, whatever else the line holds.
  if (options.help || options.version) {
    const bool help = options.help;
    const bool version = options.version;
    parsed.options = CommandLine{};
    parsed.options.help = help;
    parsed.options.version = version && !help;
    return parsed;
  }
  parsed.error = std::move(error);
  if (!parsed.error.empty()) parsed.options = CommandLine{};
  return parsed;
}

}  // namespace platform
