// BELKO's whole dialogue from arbitrary keys (see fuzz_session.h).
#include "fuzz/fuzz_session.h"
#include "oil/dialogue.h"

namespace {

// Every line BELKO writes, on the screen and on paper, is at most 80
// columns: a longer text goes on on the next line.
constexpr fuzzing::ReportLayout kReportLayout{80, fuzzing::Figures::Counted};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::runDialogue([](platform::Terminal& terminal, platform::Printer& printer) { return runBelko(terminal, printer); },
                       kReportLayout, data, size);
  return 0;
}
