#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "gas/tarvo.h"
#include "platform/console_session.h"

int main() {
  // The locale only tells whether the terminal takes UTF-8 (braille dots
  // in the chart); numbers are read and written in the C locale.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  const plot::Display display =
      plot::displayFor(::isatty(STDOUT_FILENO), std::getenv("TERM"), std::getenv("NO_COLOR"), utf8);
  platform::SystemPrinter printer(platform::parsePrinterSetting(std::getenv("TARVO_PRINTER")));
  platform::ConsoleSession session("tarvo");
  return runTarvo(session.terminal(), printer, display);
}
