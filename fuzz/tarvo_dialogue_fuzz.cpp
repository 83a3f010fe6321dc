// TARVO's whole dialogue from arbitrary keys (see fuzz_session.h).
#include <array>

#include "fuzz/fuzz_session.h"
#include "gas/tarvo.h"
#include "platform/terminal/screen_abilities.h"

namespace {

// The widest line of the report's layout: a header line, ten blanks and a
// header of at most 61 columns. A figure too wide for its field widens its
// line.
constexpr fuzzing::ReportLayout kReportLayout{10 + 61, fuzzing::Figures::AsOneColumn};

// The display the chart is drawn on, from the first input byte's upper bits:
// none, braille in colour (as at a colour terminal in a UTF-8 locale);
// otherwise as the program finds it from the kind of screen (none, a
// terminal, a Windows console), TERM, NO_COLOR and whether it shows UTF-8.
platform::Display displayOf(const uint8_t* data, size_t size) {
  const unsigned choice = size == 0 ? 0 : data[0] >> 1;
  if (choice == 0) return platform::Display{true, true, true};
  static constexpr std::array<const char*, 4> kTerms = {"xterm-256color", "dumb", "linux", nullptr};
  static constexpr std::array<const char*, 4> kNoColour = {nullptr, "1", "", nullptr};
  using Kind = platform::ScreenFacts::Kind;
  static constexpr std::array<Kind, 4> kKinds = {Kind::None, Kind::Terminal, Kind::Console, Kind::Terminal};
  const platform::ScreenFacts facts{kKinds[choice & 3], kTerms[(choice >> 2) & 3], kNoColour[(choice >> 4) & 3],
                                    (choice & 0x40) != 0};
  const platform::ScreenAbilities screen = platform::screenAbilitiesFor(facts);
  return platform::Display{screen.graphics, screen.unicode, screen.colour};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::Display display = displayOf(data, size);
  fuzzing::runDialogue(
      [&display](platform::Terminal& terminal, platform::Printer& printer) {
        return runTarvo(terminal, printer, display);
      },
      kReportLayout, data, size);
  return 0;
}
