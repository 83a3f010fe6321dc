// Reads keys and lines through the console session and says what it got, so
// the end-to-end tests can check the terminal layer without either program.
//   l  read a line     q  end with status 0     x  end through exit(3)
//   h  hide the cursor, as a graphics screen may
//   p  print a three-piece report to the printer that PROBE_PRINTER names
//      (as in parsePrinterSetting); a problem is shown until a key is pressed
//   any other key: its code
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal/console_session.h"
#include "platform/printing/printer.h"

namespace {

void printReport(platform::Terminal& terminal) {
  platform::SystemPrinter printer(platform::parsePrinterSetting(std::getenv("PROBE_PRINTER")), 5);
  const std::unique_ptr<platform::PrintJob> job = printer.startJob();
  for (const char* piece : {"\x1b@first line\r\n", "second line\r\n", "\f"}) job->write(piece);
  const platform::Status outcome = job->finish();
  if (outcome.ok()) {
    terminal.write("printed\n");
  } else {
    platform::showPrintProblem(terminal, outcome.reason());
    terminal.clear();
    terminal.moveCursor(0, 0);
    terminal.write("back from the problem\n");
  }
}

}  // namespace

int main() {
  platform::ConsoleSession session("probe");
  platform::Terminal& terminal = session.terminal();
  terminal.clear();
  terminal.moveCursor(0, 0);
  terminal.write("probe ready\n");
  for (;;) {
    terminal.write("key? ");
    const int key = terminal.readKey({"key"});
    if (key == 'q') return 0;
    if (key == 'x') std::exit(3);
    if (key == 'l') {
      terminal.write("line? ");
      const std::string line = terminal.readLine({"line"});
      terminal.write("line=[" + line + "]\n");
    } else if (key == 'h') {
      constexpr char kHideCursor[] = "\x1b[?25l";
      [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, kHideCursor, sizeof kHideCursor - 1);
      terminal.write("hidden\n");
    } else if (key == 'p') {
      printReport(terminal);
    } else {
      terminal.write("key=" + std::to_string(key) + "\n");
    }
  }
}
