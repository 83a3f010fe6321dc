/*
 * Works out what a screen can draw from the facts passed in alone. Colour on a terminal needs
 * graphics, a name that passes colourTerminal() and no objection from NO_COLOR; a console skips
 * the test of the name. The unicode fact is handed on for each kind, even when there is no screen.
 */
#include "platform/terminal/screen_abilities.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace platform {

namespace {

// Terminals known to show colours, by the start of TERM.
constexpr const char* kColourTerminals[] = {"xterm", "screen", "tmux", "rxvt", "linux", "konsole", "alacritty",
                                            "kitty", "foot", "putty", "cygwin", "wezterm", "vte", "gnome", "st-"};

bool startsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool colourTerminal(const char* term) {
  const std::string name(term);
  // A monochrome name wins over a known one: xterm-mono starts with xterm but gets no colour.
  const bool monochrome = name.find("mono") != std::string::npos || endsWith(name, "-m");
  const bool known = name.find("color") != std::string::npos ||
                     std::any_of(std::begin(kColourTerminals), std::end(kColourTerminals),
                                 [&](const char* start) { return startsWith(term, start); });
  return known && !monochrome;
}

}  // namespace

ScreenAbilities screenAbilitiesFor(const ScreenFacts& facts) {
  ScreenAbilities abilities;
  abilities.unicode = facts.unicode;
  // An empty NO_COLOR counts as unset; any other value, even 0, turns colour off.
  const bool colourWanted = facts.noColour == nullptr || *facts.noColour == '\0';
  switch (facts.kind) {
    case ScreenFacts::Kind::None:
      break;
    case ScreenFacts::Kind::Terminal:
      abilities.graphics = facts.term != nullptr && *facts.term != '\0' && std::strcmp(facts.term, "dumb") != 0;
      // graphics is tested first because it proves term is not null, which colourTerminal() needs
      // to build its string.
      abilities.colour = abilities.graphics && colourWanted && colourTerminal(facts.term);
      break;
    case ScreenFacts::Kind::Console:
      // Every Windows console has cells with colour attributes, whatever TERM
      // an outer shell may have left in the environment.
      abilities.graphics = true;
      abilities.colour = colourWanted;
      break;
  }
  return abilities;
}

}  // namespace platform
