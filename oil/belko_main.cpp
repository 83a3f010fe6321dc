#include <cstdlib>

#include "oil/dialogue.h"
#include "platform/console_session.h"
#include "platform/printer.h"

int main() {
  platform::ConsoleSession session("belko");
  platform::SystemPrinter printer(platform::parsePrinterSetting(std::getenv("BELKO_PRINTER")));
  return runBelko(session.terminal(), printer);
}
