/*
 * Builds the texts a command line can ask for or be refused with: help, version and usage error.
 * The wording specific to this program stands here, while the option list and the lines on
 * printer, terminal, scripts and status come from the shared program helpers.
 */
#include "gas/options.h"

#include <string_view>

#include "program/command_line.h"

namespace tarvo {

namespace {

// Carries no line end of its own: helpText adds one, and usageError hands the text on as it
// stands.
constexpr std::string_view kUsage = "Usage: tarvo [-h] [-V] [--save FILE] [--load FILE | --well FILE | FILE]\n"
                                 "             [--csv FILE] [--svg DIR]";

}  // namespace

std::string helpText() {
  std::string text;
  text += kUsage;
  text += "\n"
          "Gas-well analysis by the P/Z (material-balance) method, typed at the\n"
          "keyboard: bottom-hole pressures, Z factors, a P/Z line and the cumulative\n"
          "production down to the abandonment pressure, with a chart and a report.\n"
          "\n";
  // The inner call's text is an argument of the outer one, so the picture options come out as part
  // of the option list.
  text += program::optionsHelp("each pass's tables",
                                program::pictureOptionsHelp("each pass's P/Z chart"));
  text += "\n"
          "Example: save a well, correct a pressure in the file by hand, replay it:\n"
          "  tarvo --save well.tarvo\n"
          "  tarvo well.tarvo\n"
          "\n"
          "Settings (environment):\n";
  text += program::printerSettingHelp("TARVO_PRINTER");
  text += program::terminalTypeHelp();
  text += "  NO_COLOR         when set, the chart is drawn without colour\n"
          "\n";
  text += program::scriptAndStatusHelp();
  return text;
}

std::string versionText() { return program::versionLine("tarvo"); }

std::string usageError(const std::string& error) { return program::usageError("tarvo", kUsage, error); }

}  // namespace tarvo
