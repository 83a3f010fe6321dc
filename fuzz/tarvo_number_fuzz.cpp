// TARVO's reading of a typed number: never a value-less number, and only the
// number at the front of the line counts.
#include <cmath>
#include <string>

#include "fuzz/fuzz_session.h"
#include "gas/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const double value = tarvo::leadingNumber(line);
  if (std::isnan(value)) fuzzing::fail("leadingNumber gave NaN", line);
  // Blanks before the number and a letter after the line change nothing.
  const double blanked = tarvo::leadingNumber(" \t" + line);
  const double followed = tarvo::leadingNumber(line + "x");
  if (!(blanked == value && std::signbit(blanked) == std::signbit(value)))
    fuzzing::fail("leading blanks changed the number", line);
  if (!(followed == value && std::signbit(followed) == std::signbit(value)))
    fuzzing::fail("a letter after the number changed it", line);
  return 0;
}
