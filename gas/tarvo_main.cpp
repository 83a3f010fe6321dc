#include <cstdlib>

#include "gas/tarvo.h"
#include "platform/console_session.h"
#include "platform/screen_abilities.h"

int main() {
  const platform::ScreenAbilities screen = platform::screenAbilities();
  const plot::Display display{screen.graphics, screen.unicode, screen.colour};
  platform::SystemPrinter printer(platform::parsePrinterSetting(std::getenv("TARVO_PRINTER")));
  platform::ConsoleSession session("tarvo");
  return runTarvo(session.terminal(), printer, display);
}
