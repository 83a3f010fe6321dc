#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"

// A file that one program adds to at its end, by the system's own calls:
// what a session file being saved needs and a file stream does not say
// (whether a write was whole, whether another program has the file, whether
// the path still names it). The backends (append_file_posix.cpp,
// append_file_windows.cpp) are the only files that call the system for it.

namespace platform {

class AppendFile {
 public:
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // The file of that name opened to add to, made when it is missing; the
  // reason (the system's words) when it cannot be.
  static Result<std::unique_ptr<AppendFile>> open(const std::string& path);

  // Locked for this program alone, without waiting: a failure when another
  // program holds the lock. A file system that has no locks is taken as it is.
  Status lock();

  // Its size now.
  Result<std::uint64_t> size() const;
  // True when it is empty or its last byte is a line end.
  bool endsWithLineEnd() const;
  // Its bytes from the start, as they are now; the reason (the system's
  // words) when they cannot be read.
  Result<std::string> contents() const;

  // The bytes added at the end in one write. A failure says why the
  // system took fewer or none; the file may then end in a part of them
  // (see cutTo). No signal of the system ends the program in the middle.
  Status write(std::string_view bytes);
  // Cut back to that length (the end of the last whole write).
  Status cutTo(std::uint64_t length);

  // Whether the path names this file still (another file may have been put
  // there by an editor's save since it was opened).
  bool stillNamedBy(const std::string& path) const;

 private:
  explicit AppendFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;  // the system's file descriptor or handle
};

}  // namespace platform
