#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/pictures/picture_files.h"
#include "platform/printing/printer.h"
#include "platform/terminal/terminal.h"
#include "platform/files/well_answers.h"
#include "program/field_run.h"

// A program's run from its command line to its exit status, as both
// programs take it: the command line read (help, version and refusals
// before any screen), a well file read and its values tried on the
// dialogue, the session files and the CSV file opened, the console taken,
// the dialogue run, and the CSV file put in place at the end.
namespace program {

struct ProgramTexts {
  const char* name;                                 // "tarvo"
  const char* printerVariable;                      // "TARVO_PRINTER"
  std::string (*helpText)();                        // --help
  std::string (*versionText)();                     // --version
  std::string (*usageError)(const std::string&);   // a refused command line
  // A well file's answers, or its faults (read from bytes kept while they
  // are used); the well named (--well-name) of a file of several, or none.
  platform::WellAnswers (*readWellFile)(std::string_view bytes, std::string_view wellName);
  bool takesChart = false;                          // --chart is one of its options
  const FieldProgram* field = nullptr;              // --field: the program's figures of a well
};

// The pictures asked for on the command line: the chart on the screen
// (--chart), and the folder the charts are written to as SVG (--svg DIR;
// empty without), checked before any screen.
struct ProgramPictures {
  bool chart = false;
  platform::PictureFolder svgFolder;  // with the run's other files, which no chart may take the place of
};

// The dialogue on the console, its reports to the printer, its tables to
// csv (null without --csv) with a well file's columns it does not read
// kept beside its own (null without), its pictures as asked; returns the
// exit status.
using ProgramDialogue = std::function<int(platform::Terminal&, platform::Printer&, std::ostream* csv,
                                          const platform::WellKept* kept, const ProgramPictures&)>;

int runProgram(int argc, char** argv, const ProgramTexts& texts, const ProgramDialogue& dialogue);

}  // namespace program
