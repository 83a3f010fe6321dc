#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

// The command line both programs take: help, version, the session files and
// the table file. Each program's own help and usage texts are its own.
namespace program {

struct CommandLine {
  bool help = false;     // -h, --help
  bool version = false;  // -V, --version
  std::string saveFile;  // --save FILE: every answer appended to FILE
  std::string loadFile;  // --load FILE, or a bare FILE: answers replayed
  bool loadIsBare = false;  // loadFile was a bare FILE: a session or a well file
  std::string wellFile;  // --well FILE: the well's values read from FILE
  std::string wellName;  // --well-name NAME: the well of a file of several
  std::string csvFile;   // --csv FILE: the tables written as CSV
  std::string svgFolder; // --svg DIR: every chart written as an SVG file there
  bool chart = false;    // --chart (BELKO): the decline chart on the screen
  // --field FILE...: every well of the files at once, into one table.
  bool field = false;
  std::vector<std::string> fieldFiles;
  std::string economicsFile;  // --economics DECK: the values a well lacks
  int jobs = 0;               // -j N: threads; 0, the processors available
};

// The options, or why the command line was refused: one line, without the
// program name.
using ParsedCommandLine = platform::Result<CommandLine>;

// Reads the arguments after the program name. An option that takes a file
// takes it as "--save FILE" or "--save=FILE"; in the first form a FILE that
// begins with "-" (other than "-" itself) is taken for a forgotten file name
// and refused: "--save=-x" or "--save ./-x" names such a file. "--" ends
// the options: what follows is the file to load. An unknown option, an
// option without its file, an option given twice (a bare FILE counts as
// --load) and a second bare argument are refused, and so is --well with a
// session file to load: the answers come from one of them. -h or --help
// anywhere before "--" (on Windows "/?" too) wins over everything else on
// the line, refused or not, and
// then -V or --version: asking for help or the version always gets it.
// With --field every bare argument is a well file or an export, at least
// one, and --economics DECK and -j N (1 to 1024) may be given; --save,
// --load, --well, --well-name and --chart are refused with it, and
// --economics and -j without it.
// --svg takes a folder and --well-name a well's name as the others take a
// file; --well-name goes with a well file (a bare FILE may be one, which is
// told only when it is looked at); --chart is taken only
// where `takesChart` is set, and is unknown otherwise.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv, bool takesChart = false);

// The help's paragraph on these options; csvWhat says what --csv writes
// ("each pass's tables").
std::string optionsHelp(std::string_view csvWhat, std::string_view moreOptions = {});
// The help's lines on --svg (svgWhat: "each pass's P/Z chart") and, where
// chartWhat is not empty, on --chart.
std::string pictureOptionsHelp(std::string_view svgWhat, std::string_view chartWhat = {});
// The help's paragraphs on scripts, plain output and the exit statuses.
std::string_view scriptAndStatusHelp();

// A program's printer setting named `variable`, and the terminal type's
// effect on the chart: the lines of the settings' help that differ between
// the systems, chosen when the program is built.
std::string printerSettingHelp(std::string_view variable);
std::string_view terminalTypeHelp();
// "<program> (tarvo-belko) X.Y.Z" and a line end.
std::string versionLine(std::string_view program);
// The lines written on standard error for a refused command line.
std::string usageError(std::string_view program, std::string_view usage, const std::string& error);

}  // namespace program
