/*
 * Turns a program's arguments into a CommandLine or a Failure, and makes the texts for help,
 * version and refusals. The arguments are read once, from left to right, each filling its option;
 * conflicts between options are looked for after the loop, when their order no longer matters. The
 * first error found is the one reported, and a request for help or the version drops it. The help
 * functions only build text, so a change to the parser has to be made in their words too.
 */
#include "program/command_line.h"

#include <string_view>

#include "tarvo_belko_version.h"

namespace program {

namespace {

// Windows' own way of asking a program for its help.
#ifdef _WIN32
constexpr bool kWindowsHelpSwitch = true;
#else
// Elsewhere "/?" reads as a path from the root, so it is taken as a file name.
constexpr bool kWindowsHelpSwitch = false;
#endif

// Windows' rules for a command line make the backslash before a closing
// quote a quote of the name: --svg "C:\My wells\José\" gives the folder
// C:\My wells\José" (and a double quote is in no name Windows takes). Such
// a folder argument (with the blanks after it that cmd leaves in the quote
// still open) is taken as the folder it was meant to be.
#ifdef _WIN32
constexpr bool kFolderLosesAStrayQuote = true;
#else
// A quote can be part of a folder's name here, so it stays.
constexpr bool kFolderLosesAStrayQuote = false;
#endif

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, bool takesChart) {
  CommandLine options;
  std::string error;
  // Keeps the first reason and drops later ones, which may only follow from it. The loop goes on
  // after a refusal, so that a help or version option further along is still seen.
  auto refuse = [&error](std::string why) {
    if (error.empty()) error = std::move(why);
  };
  // True while loadFile holds a file named without an option. It chooses the words of a refusal,
  // lets a later --field claim the file, and goes out with the result.
  bool loadIsBare = false;
  bool afterOptions = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (!afterOptions && argument == "--") {
      afterOptions = true;
      continue;
    }
    if (!afterOptions && kWindowsHelpSwitch && argument == "/?") {
      options.help = true;
      continue;
    }
    // A lone "-" is too short to be an option and counts as a file name, as does whatever follows
    // "--", dash or not. The empty argument comes here too and is refused.
    if (afterOptions || argument.size() < 2 || argument[0] != '-') {
      if (argument.empty()) {
        refuse("an empty file name");
      } else if (options.field) {
        options.fieldFiles.emplace_back(argument);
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
    if (argument == "--field") {
      if (options.field) refuse("option '--field' given twice");
      options.field = true;
      // The files before it were taken as one to load.
      if (loadIsBare) {
        options.fieldFiles.push_back(std::move(options.loadFile));
        // Cleared by hand, since a string moved from has no promised value, and a name left here
        // would be refused below as --load with --field.
        options.loadFile.clear();
        loadIsBare = false;
      }
      continue;
    }
    if (argument.substr(0, 2) == "-j") {
      std::string_view count = argument.substr(2);
      // Both "-j8" and "-j 8" are taken; in the second form the next argument is used up as the
      // count.
      if (count.empty() && k + 1 < argc) count = argv[++k];
      int jobs = 0;
      for (const char digit : count) {
        // The test on jobs comes before the next digit is added, so a long number cannot overflow
        // the int: "20000" has reached 2000 when its last digit is met, and becomes -1. "1025"
        // runs to its end and is refused by the range check below.
        if (digit < '0' || digit > '9' || jobs > 1024) {
          jobs = -1;
          break;
        }
        jobs = jobs * 10 + (digit - '0');
      }
      if (count.empty() || jobs < 1 || jobs > 1024) {
        refuse("option '-j' needs a number of threads from 1 to 1024");
      } else if (options.jobs != 0) {
        refuse("option '-j' given twice");
      } else {
        options.jobs = jobs;
      }
      continue;
    }
    if (takesChart && argument == "--chart") {
      options.chart = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    // Points at the field that the option fills, so that the reading of the value and the checks
    // for a missing or repeated one are written once for all of these options.
    std::string* file = name == "--save" ? &options.saveFile
                        : name == "--load" ? &options.loadFile
                        : name == "--csv"  ? &options.csvFile
                        : name == "--svg"  ? &options.svgFolder
                        : name == "--well" ? &options.wellFile
                        : name == "--well-name" ? &options.wellName
                        : name == "--economics" ? &options.economicsFile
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
      // What begins with a dash is left to be read as an option: "--save --csv a" refuses --save
      // for want of a name and still reads --csv. A lone "-" is taken as a name, and "--save=-x"
      // gives one that begins with a dash.
      if (!next.empty() && (next[0] != '-' || next == "-")) {
        value = next;
        ++k;
      }
    }
    if (kFolderLosesAStrayQuote && file == &options.svgFolder) {
      // cmd leaves the blanks before a redirection in the quote still open.
      const size_t last = value.find_last_not_of(' ');
      // Cuts from the quote to the end and puts the lost backslash back: C:\w" with two blanks
      // after it becomes C:\w\. A value that is nothing but a quote, with or without blanks after
      // it, is left alone.
      if (last != std::string::npos && last > 0 && value[last] == '"') value.replace(last, std::string::npos, "\\");
    }
    if (value.empty()) {
      refuse("option '" + std::string(name) + "' needs a " +
             (file == &options.svgFolder ? "folder" : file == &options.wellName ? "well's" : "file") + " name");
    } else if (!file->empty()) {
      refuse(file == &options.loadFile && loadIsBare ? "option '--load' as well as a file '" + *file + "'"
                                                      : "option '" + std::string(name) + "' given twice");
    } else {
      *file = std::move(value);
      if (file == &options.loadFile) loadIsBare = false;
    }
  }
  // Help, then the version, whatever else the line holds.
  if (options.help || options.version) {
    // A fresh CommandLine, so that no file or other option goes along with the request. Help wins
    // when both are asked for, and at most one of the two flags is set.
    CommandLine asked;
    asked.help = options.help;
    asked.version = options.version && !options.help;
    return asked;
  }
  if (error.empty() && !options.wellFile.empty() && !options.loadFile.empty()) {
    refuse("option '--well' as well as " +
           (loadIsBare ? "a file '" + options.loadFile + "'" : std::string("option '--load'")) +
           ": the answers come from one file");
  }
  if (error.empty() && options.field) {
    // These belong to a dialogue, which a field run does not have; --csv, --svg, --economics and
    // -j stay allowed. With several given, the first in this list is named, not the first on the
    // line.
    for (const auto& [given, option] : {std::pair{!options.saveFile.empty(), "--save"},
                                        std::pair{!options.loadFile.empty(), "--load"},
                                        std::pair{!options.wellFile.empty(), "--well"},
                                        std::pair{!options.wellName.empty(), "--well-name"},
                                        std::pair{options.chart, "--chart"}}) {
      if (given) {
        refuse("option '" + std::string(option) + "' with '--field': a field is run without a dialogue");
        break;
      }
    }
    if (error.empty() && options.fieldFiles.empty()) refuse("option '--field' without a well file");
  }
  if (error.empty() && !options.field && (!options.economicsFile.empty() || options.jobs != 0)) {
    // When both are given without --field, -j is the one named.
    refuse(std::string("option '") + (options.jobs != 0 ? "-j" : "--economics") + "' without '--field'");
  }
  // A bare file is enough here, because its name does not tell whether it is a session or a well
  // file; that depends on how its contents begin.
  if (error.empty() && !options.wellName.empty() && options.wellFile.empty() && !loadIsBare && !options.field) {
    refuse("option '--well-name' without a well file to pick the well from");
  }
  if (!error.empty()) return platform::Failure{std::move(error)};
  options.loadIsBare = loadIsBare && !options.loadFile.empty();
  return options;
}

std::string optionsHelp(std::string_view csvWhat, std::string_view moreOptions) {
  // csvWhat is set into the middle of a sentence, while moreOptions goes in as whole lines: each
  // has to bring its own line break and keep to the columns, as the text from pictureOptionsHelp
  // does.
  return "Options:\n"
         "  -h, --help       show this help and end\n"
         "  -V, --version    show the version and end\n"
         "  --save FILE      append every answer of the dialogue to FILE as it is\n"
         "                   taken (an existing FILE is added to, never emptied)\n"
         "  --load FILE      take the answers in FILE as if typed, then go on from\n"
         "                   the keyboard (or the script) where the file ends\n"
         "  --well FILE      take the well's values from the well file FILE (CSV, as\n"
         "                   a spreadsheet saves it), then go on from the keyboard\n"
         "  --well-name NAME take the well NAME (case and blanks aside) of a well file\n"
         "                   of several wells (a column Well, Well Name, Lease, API,\n"
         "                   UWI or Entity naming each row's well)\n"
         "  FILE             --load FILE when FILE begins as a session file does,\n"
         "                   --well FILE otherwise\n"
         "  --csv FILE       write the well and " + std::string(csvWhat) + " to FILE as a\n"
         "                   well file, put in place when the program ends by itself\n" +
         std::string(moreOptions) +
         "  --field FILE...  every well of the FILEs (exports of many wells, or well\n"
         "                   files) at once, without a screen: a reserves table, a row\n"
         "                   a well and a Total row, on standard output or in the\n"
         "                   --csv FILE (status 1 when a well cannot be computed)\n"
         "  --economics DECK with --field, the named values a well lacks, from DECK\n"
         "  -j N             with --field, N threads (the processors available);\n"
         "                   --svg DIR writes each well's charts there\n"
         "A FILE may also follow the option after '=' (--save=FILE); '--' ends the\n"
         "options. With -h or --help anywhere, this help is all that is done; with\n"
         "-V or --version, the version.\n";
}

std::string pictureOptionsHelp(std::string_view svgWhat, std::string_view chartWhat) {
  std::string text = "  --svg DIR        write " + std::string(svgWhat) +
                     " as an SVG file\n"
                     "                   in the folder DIR (which must exist)\n";
  // An empty chartWhat leaves the line out, which suits a program that parses with takesChart
  // false, where --chart is refused as unknown.
  if (!chartWhat.empty()) text += "  --chart          draw " + std::string(chartWhat) + "\n";
  return text;
}

namespace {

// How a program ended from outside shows in its status, each system's own.
#ifdef _WIN32
#define TARVO_BELKO_ENDING_STATUSES \
  "  129     the console window was closed, or Windows shut down or signed out\n" \
  "  130     Ctrl-C or Ctrl-Break\n"
#else
// A macro and not a constant, because only string literals side by side are joined into one.
// Ctrl-C is signal 2, hence 128 + 2 = 130.
#define TARVO_BELKO_ENDING_STATUSES "  128+n   ended by signal n (130 for Ctrl-C)\n"
#endif

}  // namespace

std::string_view scriptAndStatusHelp() {
  // One literal from end to end, so the view returned stays valid for as long as the program runs.
  return "Standard input that is not a terminal is read as a script: a key is a\n"
         "byte, a typed value a line. Standard output that is not a terminal gets\n"
         "the screens' text as plain lines, without control sequences.\n"
         "\n"
         "Exit status:\n"
         "  0       the dialogue ended by itself\n"
         "  1       standard input ended while the program waited for it, or\n"
         "          standard output could no longer be written, or a session file\n"
         "          or the CSV file could not be written in full\n"
         "  2       the command line was refused, or a file it names cannot be used\n"
         "  3       in a script, a notice that would wait for a key (a report that\n"
         "          could not be printed); its text is written on standard error\n"
         TARVO_BELKO_ENDING_STATUSES;
}

// The platform's parts of each program's settings, chosen when it is built.
std::string printerSettingHelp(std::string_view variable) {
  // The lines that follow are indented by 19 columns, so the first lines up with them when the
  // variable's name has 13 characters: 2 + 13 + 4.
  const std::string name = "  " + std::string(variable) + "    ";
#ifdef _WIN32
  return name + "where a report goes: unset or empty, Windows' default\n"
                "                   printer, the text drawn by Windows; raw:NAME, that printer,\n"
                "                   the bytes as they are; \"|command\", piped to the command\n"
                "                   run by cmd.exe; else a file\n";
#else
  return name + "where a report goes: unset or empty, the spooler (lp);\n"
                "                   \"|command\", piped to the command; else a file or device\n";
#endif
}

std::string_view terminalTypeHelp() {
#ifdef _WIN32
  return "";  // the console's own cells: no terminal type
#else
  return "  TERM             unset or \"dumb\": the chart is passed over\n";
#endif
}

std::string versionLine(std::string_view program) {
  return std::string(program) + " (tarvo-belko) " + TARVO_BELKO_VERSION + "\n";
}

std::string usageError(std::string_view program, std::string_view usage, const std::string& error) {
  const std::string name(program);
  // The line break after the usage is added here, so the usage text needs none at its end.
  return name + ": " + error + "\n" + std::string(usage) + "\nTry '" + name + " --help' for more.\n";
}

}  // namespace program
