#pragma once

namespace platform {

// What the program was started with, as far as drawing goes.
struct ScreenFacts {
  enum class Kind {
    None,      // standard output is not a screen (a file or a pipe)
    Terminal,  // a terminal that takes VT/xterm sequences, known by TERM
    Console,   // a Windows console, drawn cell by cell with colour attributes
  };
  Kind kind = Kind::None;
  const char* term = nullptr;      // TERM, null when unset
  const char* noColour = nullptr;  // NO_COLOR, null when unset
  // The screen shows braille and box characters: a UTF-8 locale on a
  // terminal, Windows Terminal on Windows.
  bool unicode = false;
};

struct ScreenAbilities {
  bool graphics = false;  // a screen that can take the graphics screen
  bool unicode = false;   // braille dots; otherwise ASCII
  bool colour = false;
};

// Pure: what a screen with these facts can draw.
ScreenAbilities screenAbilitiesFor(const ScreenFacts& facts);

// The facts of this run's standard output and environment, gathered by the
// system's console backend.
ScreenFacts gatherScreenFacts();

// Both at once, for a program's start.
inline ScreenAbilities screenAbilities() { return screenAbilitiesFor(gatherScreenFacts()); }

}  // namespace platform
