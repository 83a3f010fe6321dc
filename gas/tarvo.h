#pragma once

#include <iosfwd>
#include <string>

#include "platform/pictures/picture_files.h"
#include "platform/pictures/plot.h"
#include "platform/printing/printer.h"
#include "platform/tables/well_mapping.h"
#include "platform/terminal/terminal.h"

// TARVO, the gas-well P/Z analysis: the whole dialogue on the terminal, its
// reports to the printer and its charts on a display that can show them.
// Returns the exit status, 0 on each of the program's three ends. With a
// table stream, each pass's tables go to it as CSV as the pass is shown; a
// stream that fails to take them is left failed for the caller to tell.
// With an SVG folder, each pass's P/Z chart is written there as
// <well>-pass-<n>.svg; a file that cannot be written is told once, on the
// projection's screen. Without either the program is as it always was.
int runTarvo(platform::Terminal& terminal, platform::Printer& printer, const platform::Display& display,
             std::ostream* csv = nullptr, const platform::PictureFolder& svgFolder = {},
             const platform::WellKept* kept = nullptr);

namespace tarvo {

class Console;
// The banner, the pause and the two disclaimer screens.
void showStartScreens(Console& console);

}  // namespace tarvo
