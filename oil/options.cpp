/*
 * Builds the texts belko gives about its command line, namely the help, the version line and the
 * message for a usage error, by joining its own wording to parts from the shared program helpers
 * and returning each as a string.
 */
#include "oil/options.h"

#include <string_view>

#include "program/command_line.h"

namespace belko {

namespace {

// One wording for both helpText and usageError. It has no line end of its own, so helpText adds
// one; the 13 blanks set the second line under the first option.
constexpr std::string_view kUsage = "Usage: belko [-h] [-V] [--save FILE] [--load FILE | --well FILE | FILE]\n"
                                 "             [--csv FILE] [--svg DIR] [--chart]";

}  // namespace

std::string helpText() {
  std::string text;
  text += kUsage;
  text += "\n"
          "Oil-well decline curves, typed at the keyboard: a hyperbolic and an\n"
          "exponential curve fitted to monthly production, projected month by month\n"
          "with net cash flow and discounted value, with printed reports.\n"
          "\n";
  // The picture options' help is built first and passed in as text. The 19 blanks after its line
  // break match the column where the NO_COLOR description starts.
  text += program::optionsHelp(
      "each projection's table",
      program::pictureOptionsHelp("each projection's decline chart", "the decline chart on the screen after the fits and\n"
                                   "                   after each projection's totals; a key goes on"));
  text += "\n"
          "Example: save a well, correct a figure in the file by hand, replay it:\n"
          "  belko --save well.belko\n"
          "  belko well.belko\n"
          "\n"
          "Settings (environment):\n";
  text += program::printerSettingHelp("BELKO_PRINTER");
  text += program::terminalTypeHelp();
  text += "  NO_COLOR         when set, the chart is drawn without colour\n"
          "\n";
  text += program::scriptAndStatusHelp();
  return text;
}

std::string versionText() { return program::versionLine("belko"); }

std::string usageError(const std::string& error) { return program::usageError("belko", kUsage, error); }

}  // namespace belko
