// Files on POSIX: the UTF-8 bytes are the name.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/files.h"

namespace platform {

bool endsInFolderSeparator(std::string_view path) { return path.ends_with('/'); }

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

Result<void> replaceFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return Failure{std::strerror(errno)};
  return {};
}

}  // namespace platform
