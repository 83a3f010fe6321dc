// Files on Windows: the UTF-8 path as UTF-16 to the wide API, so that a
// name outside the code page is the name the user gave.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/files.h"
#include "platform/system/wide_text_windows.h"

namespace platform {

bool endsInFolderSeparator(std::string_view path) { return path.ends_with('/') || path.ends_with('\\'); }

std::FILE* openFile(const std::string& path, const char* mode) {
  return ::_wfopen(wideText(path).c_str(), wideText(mode).c_str());
}

Result<void> replaceFile(const std::string& from, const std::string& to) {
  if (!::MoveFileExW(wideText(from).c_str(), wideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Failure{"error " + std::to_string(::GetLastError())};
  return {};
}

}  // namespace platform
