#include "oil/dialogue.h"
#include "platform/console_session.h"

int main() {
  platform::ConsoleSession session("belko");
  return runBelko(session.terminal());
}
