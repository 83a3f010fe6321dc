#include "gas/options.h"

#include <string_view>

#include "tarvo_belko_version.h"

namespace tarvo {

namespace {

constexpr std::string_view kUsage = "Usage: tarvo [-h] [-V] [--save FILE] [--load FILE | FILE] [--csv FILE]";

}  // namespace

std::string helpText() {
  std::string text;
  text += kUsage;
  text += "\n"
          "Gas-well analysis by the P/Z (material-balance) method, typed at the\n"
          "keyboard: bottom-hole pressures, Z factors, a P/Z line and the cumulative\n"
          "production down to the abandonment pressure, with a chart and a report.\n"
          "\n"
          "Options:\n"
          "  -h, --help       show this help and end\n"
          "  -V, --version    show the version and end\n"
          "  --save FILE      append every answer of the dialogue to FILE as it is\n"
          "                   taken (an existing FILE is added to, never emptied)\n"
          "  --load FILE      take the answers in FILE as if typed, then go on from\n"
          "                   the keyboard (or the script) where the file ends\n"
          "  FILE             the same as --load FILE\n"
          "  --csv FILE       write each pass's tables to FILE as CSV\n"
          "A FILE may also follow the option after '=' (--save=FILE); '--' ends the\n"
          "options. With -h or --help anywhere, this help is all that is done; with\n"
          "-V or --version, the version.\n"
          "\n"
          "Example: save a well, correct a pressure in the file by hand, replay it:\n"
          "  tarvo --save well.tarvo\n"
          "  tarvo well.tarvo\n"
          "\n"
          "Settings (environment):\n"
          "  TARVO_PRINTER    where a report goes: unset or empty, the spooler (lp);\n"
          "                   \"|command\", piped to the command; else a file or device\n"
          "  TERM             unset or \"dumb\": the chart is passed over\n"
          "  NO_COLOR         when set, the chart is drawn without colour\n"
          "\n"
          "Standard input that is not a terminal is read as a script: a key is a\n"
          "byte, a typed value a line. Standard output that is not a terminal gets\n"
          "the screens' text as plain lines, without control sequences.\n"
          "\n"
          "Exit status:\n"
          "  0       the dialogue ended by itself\n"
          "  1       standard input ended while the program waited for it, or\n"
          "          standard output could no longer be written\n"
          "  2       the command line was refused, or a file it names cannot be used\n"
          "  3       in a script, a notice that would wait for a key (a report that\n"
          "          could not be printed); its text is written on standard error\n"
          "  128+n   ended by signal n (130 for Ctrl-C)\n";
  return text;
}

std::string versionText() { return std::string("tarvo (tarvo-belko) ") + TARVO_BELKO_VERSION + "\n"; }

std::string usageError(const std::string& error) {
  return "tarvo: " + error + "\n" + std::string(kUsage) + "\nTry 'tarvo --help' for more.\n";
}

}  // namespace tarvo
