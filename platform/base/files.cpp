#include "platform/base/files.h"

namespace platform {

std::filesystem::path filePath(std::string_view utf8) {
  // A path made from char8_t text is read as UTF-8 on every system.
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace platform
