/*
 * Starts BELKO by handing its texts, well file reader, field program and a callback to the shared
 * runProgram, whose result is the exit code. The screen's abilities are read once, before the run,
 * and the callback passes them on to runBelko with the pictures asked for.
 */
#include "oil/decline_chart.h"
#include "oil/dialogue.h"
#include "oil/field.h"
#include "oil/options.h"
#include "oil/well_file.h"
#include "platform/terminal/screen_abilities.h"
#include "program/program_run.h"

int main(int argc, char** argv) {
  program::ProgramTexts texts{"belko",           "BELKO_PRINTER",    belko::helpText,
                               belko::versionText, belko::usageError, belko::readWellFile};
  texts.takesChart = true;
  texts.field = &belko::fieldProgram();
  // Whether the screen can draw the chart, from what the program was started with.
  const platform::ScreenAbilities screen = platform::screenAbilities();
  const platform::Display display{screen.graphics, screen.unicode, screen.colour};
  // The display is captured by reference, which holds because main waits here until the run is
  // over.
  return program::runProgram(argc, argv, texts,
                              [&display](platform::Terminal& terminal, platform::Printer& printer, std::ostream* csv,
                                         const platform::WellKept* kept, const program::ProgramPictures& asked) {
                                // Made anew for each call; it outlives runBelko, which gets only
                                // its address.
                                belko::Pictures pictures;
                                pictures.display = display;
                                pictures.onScreen = asked.chart;
                                pictures.svgFolder = asked.svgFolder;
                                // No chart wanted: nothing is kept for one (a long history's months).
                                return runBelko(terminal, printer, csv, pictures.wanted() ? &pictures : nullptr, kept);
                              });
}
