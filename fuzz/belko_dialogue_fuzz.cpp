// BELKO's whole dialogue from arbitrary keys (see fuzz_session.h).
#include "fuzz/fuzz_session.h"
#include "oil/dialogue.h"

namespace {

// The one place that knows how BELKO is started.
int runBelkoSession(platform::Terminal& terminal, platform::Printer& printer) {
  return runBelko(terminal, printer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::runDialogue(runBelkoSession, data, size);
  return 0;
}
