#include "program/well_bytes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/terminal/script_encoding.h"

namespace program {

platform::Result<std::string> readWellBytes(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(platform::filePath(path), error);
  if (status.type() == std::filesystem::file_type::not_found) return platform::Failure{"there is no such file"};
  if (error) return platform::Failure{error.message()};
  if (status.type() == std::filesystem::file_type::directory) return platform::Failure{"it is a folder, not a well file"};
  if (status.type() != std::filesystem::file_type::regular) {
    return platform::Failure{"it is not a regular file (a FIFO, a device or a socket)"};
  }
  const std::uintmax_t size = std::filesystem::file_size(platform::filePath(path), error);
  if (!error && size > kLargestWellBytes) return platform::Failure{"it is larger than the 64 MiB a well file may be"};
  std::FILE* file = platform::openFile(path, "rb");
  if (!file) return platform::Failure{std::strerror(errno)};
  // Read in one piece of the size the file has, without a string that
  // grows by doubling (the bytes are kept while the dialogue reads them); a
  // file that grows meanwhile is read to its end all the same.
  std::string bytes;
  bytes.resize(error ? 0 : static_cast<std::size_t>(size));
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(got);
  char more[4096];
  while (!std::ferror(file) && (got = std::fread(more, 1, sizeof more, file)) > 0) {
    if (bytes.size() + got > kLargestWellBytes) break;
    bytes.append(more, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return platform::Failure{"it could not be read"};
  // Notepad's "Unicode" and PowerShell's own files are UTF-16 with a mark:
  // read as the UTF-8 they hold.
  const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                            (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  if (utf16) {
    platform::ScriptEncoding encoding;
    std::string text = encoding.take(bytes);
    text += encoding.finish();
    return text;
  }
  return bytes;
}

}  // namespace program
