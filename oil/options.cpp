#include "oil/options.h"

#include <string_view>

#include "tarvo_belko_version.h"

namespace belko {

namespace {

constexpr std::string_view kUsage = "Usage: belko [-h] [-V] [--save FILE] [--load FILE | FILE] [--csv FILE]";

}  // namespace

std::string helpText() {
  std::string text;
  text += kUsage;
  text += "\n"
          "Oil-well decline curves, typed at the keyboard: a hyperbolic and an\n"
          "exponential curve fitted to monthly production, projected month by month\n"
          "with net cash flow and discounted value, with printed reports.\n"
          "\n"
          "Options:\n"
          "  -h, --help       show this help and end\n"
          "  -V, --version    show the version and end\n"
          "  --save FILE      append every answer of the dialogue to FILE as it is\n"
          "                   taken (an existing FILE is added to, never emptied)\n"
          "  --load FILE      take the answers in FILE as if typed, then go on from\n"
          "                   the keyboard (or the script) where the file ends\n"
          "  FILE             the same as --load FILE\n"
          "  --csv FILE       write each projection's table to FILE as CSV\n"
          "A FILE may also follow the option after '=' (--save=FILE); '--' ends the\n"
          "options. With -h or --help anywhere, this help is all that is done; with\n"
          "-V or --version, the version.\n"
          "\n"
          "Example: save a well, correct a figure in the file by hand, replay it:\n"
          "  belko --save well.belko\n"
          "  belko well.belko\n"
          "\n"
          "Settings (environment):\n"
          "  BELKO_PRINTER    where a report goes: unset or empty, the spooler (lp);\n"
          "                   \"|command\", piped to the command; else a file or device\n"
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

std::string versionText() { return std::string("belko (tarvo-belko) ") + TARVO_BELKO_VERSION + "\n"; }

std::string usageError(const std::string& error) {
  return "belko: " + error + "\n" + std::string(kUsage) + "\nTry 'belko --help' for more.\n";
}

}  // namespace belko
