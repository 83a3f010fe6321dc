#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/base/result.h"

// A file written whole or not at all: written under a temporary name in its
// own folder and put in place of the old file only when complete, so that a
// run ended by a signal, a full disk or a crash leaves the old file or a
// complete new one, never a half.

namespace platform {

// Whether a file can be written as a whole new one (the reason, after
// "cannot be written: ", when not): refused for a folder,
// a FIFO, a device or a socket (opening those could block or write
// elsewhere), and for a file in a folder that is not there. The null device
// (/dev/null, NUL) is taken, and written to as it is.
Status checkReplaceable(const std::string& path);

// The temporaries of files not yet put in place, removed: called on the
// way out of a signal or a Ctrl-C, where nothing else of the program runs.
// Async-signal-safe.
void removeTemporariesOnSignal();

class ReplacingFile {
 public:
  // The temporary beside the file (the file a symlink points to).
  static Result<std::unique_ptr<ReplacingFile>> open(const std::string& path);
  // Removes the temporary unless it was put in place.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::ostream& stream() { return stream_; }
  // Flushed, closed and put in place of the file, with the old file's
  // permissions; when anything of it could not be written, the temporary
  // is removed and the old file kept. Once only.
  Status commit();
  const std::string& path() const { return path_; }

 private:
  ReplacingFile(std::string path, std::filesystem::path target, std::filesystem::path temporary);

  std::string path_;  // as given, for messages
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::ofstream stream_;
  bool done_ = false;
  bool direct_ = false;  // the null device, written to as it is
  int slot_ = -1;  // of removeTemporariesOnSignal
};

}  // namespace platform
