#include "oil/dialogue.h"
#include "oil/options.h"
#include "oil/well_file.h"
#include "program/program_run.h"

int main(int argc, char** argv) {
  const platform::ProgramTexts texts{"belko",           "BELKO_PRINTER",    belko::helpText,
                                     belko::versionText, belko::usageError, belko::readWellFile};
  return platform::runProgram(argc, argv, texts, [](platform::Terminal& terminal, platform::Printer& printer,
                                                    std::ostream* csv) { return runBelko(terminal, printer, csv); });
}
