#pragma once

#include <string>
#include <string_view>

namespace platform {

// A script's bytes on standard input as the UTF-8 the dialogue reads, for
// Windows, where editors mark what they save: a script that begins with a
// UTF-16 byte-order mark (little- or big-endian, Notepad's "Unicode") is
// read as UTF-16 and converted, one that begins with UTF-8's mark has the
// mark taken off, and any other passes as it is. Bytes come in pieces as
// they are read; a character split between pieces is kept until its end.
class ScriptEncoding {
 public:
  // The UTF-8 of the bytes so far (less what waits for its other half).
  std::string take(std::string_view bytes);
  // At the end of the input: what was still waiting (the start of a
  // script shorter than a mark; half a UTF-16 unit or a surrogate alone
  // becomes U+FFFD).
  std::string finish();

 private:
  enum class Form { Unknown, Bytes, Utf16Little, Utf16Big };
  std::string convert(std::string_view bytes);
  Form form_ = Form::Unknown;
  std::string waiting_;
  char16_t highSurrogate_ = 0;
};

}  // namespace platform
