// Reads keys and lines through the console session and says what it got, so
// the end-to-end tests can check the terminal layer without either program.
//   l  read a line     q  end with status 0     x  end through exit(3)
//   any other key: its code
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console_session.h"

int main() {
  platform::ConsoleSession session("probe");
  platform::Terminal& terminal = session.terminal();
  terminal.clear();
  terminal.moveCursor(0, 0);
  terminal.write("probe ready\n");
  for (;;) {
    terminal.write("key? ");
    const int key = terminal.readKey();
    if (key == 'q') return 0;
    if (key == 'x') std::exit(3);
    if (key == 'l') {
      terminal.write("line? ");
      const std::string line = terminal.readLine();
      terminal.write("line=[" + line + "]\n");
    } else {
      terminal.write("key=" + std::to_string(key) + "\n");
    }
  }
}
