/*
 * Puts together the texts for help, version and wrong usage. The help joins fixed wording written
 * here with sections from the platform helpers, in the order they are appended. The usage synopsis
 * is one constant shared by the help and the usage error, so both list the same options.
 */
#include "gas/options.h"

#include <string_view>

#include "program/command_line.h"

namespace tarvo {

namespace {

// The second line is indented 13 columns, the width of "Usage: tarvo ", to stand under the first
// option. No line end closes the text; helpText() adds its own.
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
  text += platform::optionsHelp("each pass's tables",
                                platform::pictureOptionsHelp("each pass's P/Z chart"));
  text += "\n"
          "Example: save a well, correct a pressure in the file by hand, replay it:\n"
          "  tarvo --save well.tarvo\n"
          "  tarvo well.tarvo\n"
          "\n"
          "Settings (environment):\n";
  text += platform::printerSettingHelp("TARVO_PRINTER");
  text += platform::terminalTypeHelp();
  text += "  NO_COLOR         when set, the chart is drawn without colour\n"
          "\n";
  text += platform::scriptAndStatusHelp();
  return text;
}

std::string versionText() { return platform::versionLine("tarvo"); }

std::string usageError(const std::string& error) { return platform::usageError("tarvo", kUsage, error); }

}  // namespace tarvo
