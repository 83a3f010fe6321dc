#include "gas/tarvo.h"
#include "platform/console_session.h"

int main() {
  platform::ConsoleSession session("tarvo");
  return runTarvo(session.terminal());
}
