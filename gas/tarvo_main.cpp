/*
 * Starts the gas-well program: it describes the program to the shared runner, finds out what the
 * screen can show, and lets the runner call runTarvo with the terminal, printer and files it has
 * set up.
 */
#include "gas/field.h"
#include "gas/options.h"
#include "gas/tarvo.h"
#include "gas/well_file.h"
#include "program/program_run.h"
#include "platform/terminal/screen_abilities.h"

int main(int argc, char** argv) {
  program::ProgramTexts texts{"tarvo",           "TARVO_PRINTER",    tarvo::helpText,
                              tarvo::versionText, tarvo::usageError, tarvo::readWellFile};
  texts.field = &tarvo::fieldProgram();
  // Whether the screen can draw the chart, from what the program was started with.
  const platform::ScreenAbilities screen = platform::screenAbilities();
  const platform::Display display{screen.graphics, screen.unicode, screen.colour};
  // The lambda borrows display, which lives until main returns. Of the pictures it passes on just
  // the SVG folder, and runTarvo's status goes back to the runner.
  return program::runProgram(argc, argv, texts,
                              [&display](platform::Terminal& terminal, platform::Printer& printer, std::ostream* csv,
                                         const platform::WellKept* kept, const program::ProgramPictures& pictures) {
                                return runTarvo(terminal, printer, display, csv, pictures.svgFolder, kept);
                              });
}
