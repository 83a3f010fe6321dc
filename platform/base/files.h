#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/result.h"

// Files named by UTF-8 paths, the same on every system: every file the
// programs open (session, CSV, well and SVG files, a printer path) is opened
// through here. On POSIX the bytes are the name; on Windows the path goes to
// the wide API, so that a name in any language works, whatever the code page.
namespace platform {

// The path as the standard library takes it (std::filesystem, fstreams),
// from its UTF-8 bytes.
std::filesystem::path filePath(std::string_view utf8);
// And back: the path's UTF-8 bytes.
std::string utf8Path(const std::filesystem::path& path);

// True when the path ends in a separator of folders ("/", and on Windows
// "\\" as well): it names a folder, never a file.
bool endsInFolderSeparator(std::string_view path);

// fopen's modes ("rb", "ab", "wb"); null with errno set when it cannot be
// opened.
std::FILE* openFile(const std::string& path, const char* mode);

}  // namespace platform
