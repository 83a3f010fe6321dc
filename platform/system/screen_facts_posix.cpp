// The POSIX facts for the screen's abilities: whether standard output is a
// terminal, TERM, NO_COLOR and whether the user's locale is UTF-8.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/screen_abilities.h"

namespace platform {

ScreenFacts gatherScreenFacts() {
  ScreenFacts facts;
  facts.kind = ::isatty(STDOUT_FILENO) ? ScreenFacts::Kind::Terminal : ScreenFacts::Kind::None;
  facts.term = std::getenv("TERM");
  facts.noColour = std::getenv("NO_COLOR");
  // The locale only tells whether the terminal takes UTF-8; numbers are read
  // and written in the C locale, which is put back at once.
  std::setlocale(LC_CTYPE, "");
  facts.unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return facts;
}

}  // namespace platform
