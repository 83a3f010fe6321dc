// BELKO's numeric and text inputs: a number taken is a finite single, blanks
// around a line change nothing, and a text item is the typed line's own text.
#include <cmath>
#include <string>

#include "fuzz/fuzz_session.h"
#include "oil/typed_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);

  const std::optional<float> number = belko::parseNumber(line);
  if (number && !std::isfinite(*number)) fuzzing::fail("parseNumber took a number without a value", line);
  const std::optional<float> padded = belko::parseNumber(" " + line + " ");
  if (number.has_value() != padded.has_value() || (number && *number != *padded))
    fuzzing::fail("blanks around the line changed the number", line);

  const std::optional<std::string> item = belko::parseTextItem(line);
  if (item) {
    if (line.find(*item) == std::string::npos) fuzzing::fail("the text item is not in the line", line);
    if (line.find('"') == std::string::npos && item->find(',') != std::string::npos)
      fuzzing::fail("an unquoted text item holds a comma", line);
  }
  const std::optional<std::string> paddedItem = belko::parseTextItem(" " + line + " ");
  if (item.has_value() != paddedItem.has_value() || (item && *item != *paddedItem))
    fuzzing::fail("blanks around the line changed the text item", line);
  return 0;
}
