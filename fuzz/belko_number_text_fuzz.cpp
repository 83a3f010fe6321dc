// BELKO's number text and pictures for any finite single: only digits,
// blanks, a sign, a point and an exponent; the value read back within the
// rounding of the text; a picture's field as wide as the picture unless it
// overflows with "%" in front.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_session.h"
#include "oil/number_text.h"

namespace {

bool onlyNumberCharacters(const std::string& text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

void checkNumberText(float value) {
  const std::string text = belko::numberText(value);
  const std::string shown = "numberText(" + std::to_string(value) + ") = \"" + text + "\"";
  if (text.size() < 3 || text.size() > 15 || text.back() != ' ' || (text[0] != ' ' && text[0] != '-'))
    fuzzing::fail("numberText layout", shown);
  if (!onlyNumberCharacters(text, " -+.0123456789E")) fuzzing::fail("numberText characters", shown);
  const double back = std::strtod(text.c_str(), nullptr);
  if (std::fabs(back - value) > 5.000001e-7 * std::fabs(value)) fuzzing::fail("numberText value", shown);
}

void checkPicture(std::string_view picture, float value) {
  const std::string text = belko::pictureText(picture, value);
  const std::string shown = "pictureText(\"" + std::string(picture) + "\", " + std::to_string(value) + ") = \"" + text + "\"";
  if (!onlyNumberCharacters(text, " -%.0123456789")) fuzzing::fail("picture characters", shown);
  const bool overflow = !text.empty() && text[0] == '%';
  if (!overflow && text.size() != picture.size()) fuzzing::fail("picture width", shown);
  const size_t point = picture.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  const double back = std::strtod(text.c_str() + (overflow ? 1 : 0), nullptr);
  const double rounding = 0.5 * std::pow(10.0, -decimals) + 1e-7 * std::fabs(value);
  if (std::fabs(back - value) > rounding) fuzzing::fail("picture value", shown);
}

}  // namespace

// Four bytes of the value, then the picture: "#" for each byte, "." for the
// first byte with its low bits 0, at most 24 positions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;  // the programs store no such value
  checkNumberText(value);

  std::string picture;
  for (size_t k = 4; k < size && picture.size() < 24; ++k)
    picture += data[k] % 8 == 0 && picture.find('.') == std::string::npos ? '.' : '#';
  if (picture.empty()) picture = "####.##";
  checkPicture(picture, value);
  return 0;
}
