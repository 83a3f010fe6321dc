// TARVO's whole dialogue from arbitrary keys (see fuzz_session.h).
#include "fuzz/fuzz_session.h"
#include "gas/tarvo.h"

namespace {

// The one place that knows how TARVO is started.
// The chart is drawn too, in braille and colour.
int runTarvoSession(platform::Terminal& terminal, platform::Printer& printer) {
  return runTarvo(terminal, printer, plot::Display{true, true, true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::runDialogue(runTarvoSession, data, size);
  return 0;
}
