#pragma once

#include <functional>
#include <vector>

#include "platform/files/well_answers.h"
#include "platform/terminal/terminal.h"

// The run that tries a well file's values before any screen.

namespace platform {

// The dialogue run once on a terminal without a screen or keys, with the
// well's answers, up to the first wait they do not answer: the answers it
// refuses, each at its place with the reason the dialogue gives for it (a
// value, never read back from the screen, whose bytes are not kept). From
// that wait on the terminal's input has ended (Terminal::inputEnded): the
// dialogue must then return, which its loops do by looking at it.
std::vector<WellFault> dryRunRefusals(const WellAnswers& well, const std::function<void(Terminal&)>& dialogue);

}  // namespace platform
