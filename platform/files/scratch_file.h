#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"

// A file of the program's own, made beside one it is to take the place of,
// by the system's own calls: made new under a name no file has (never over
// a file, never through a link planted there), for its owner's eyes only
// until it is put in place, and held for the run that writes it, so that a
// later run can tell one left behind by a run that was cut short from one
// still being written. The backends (files_posix.cpp, files_windows.cpp)
// are the only files that call the system for it.

namespace platform {

class ScratchFile {
 public:
  ~ScratchFile();  // closed; removed unless put in place
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Made new at the path (O_CREAT|O_EXCL and no link followed; CREATE_NEW
  // on Windows), readable and writable by its owner alone. `nameTaken` says
  // whether a failure was a file (or a link) of that name already there.
  static Result<std::unique_ptr<ScratchFile>> make(const std::string& path, bool& nameTaken);

  // All the bytes, or the reason the system took fewer (a full disk, a
  // file-size limit).
  Status write(std::string_view bytes);

  // Written through to the disk, given the permissions of the file it
  // replaces (or of a new file, when there is none), and renamed to the
  // target, replacing it; `heldOpen` says whether another program holding
  // the target open kept it from being replaced (Windows' sharing rules).
  // Closed either way; on a failure the scratch file stays for keepAs.
  Status putInPlace(const std::string& target, bool& heldOpen);

  // Renamed to a name no file has (never replacing one): the bytes kept
  // where a user finds them; `nameTaken` as for make.
  Status keepAs(const std::string& name, bool& nameTaken);

  const std::string& path() const { return path_; }

 private:
  ScratchFile(std::intptr_t handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void close();

  std::intptr_t handle_;  // the system's file descriptor or handle; -1 once closed
  std::string path_;
  bool gone_ = false;  // renamed away: nothing to remove
};

// A scratch file that a run left behind (it was cut short before it could
// remove it) removed: true when it was; false when a run still holds it, or
// it is not a regular file, or it could not be removed.
bool removeLeftBehind(const std::string& path);

// A file removed, from a signal handler or the way out, where nothing else
// of the program may run: async-signal-safe.
void removeFileAtOnce(const std::filesystem::path::value_type* name);

// Whether the file that is there may be written (opened to add to, and
// closed at once: nothing of it changes): the system's reason when not, or
// "it is held open by another program" where another program's sharing
// keeps it from being written (Windows; Excel holds a workbook's file so).
Status checkWritable(const std::string& path);

// True when the path names the null device (/dev/null, NUL), which takes
// bytes to throw them away.
bool isNullDevice(const std::string& path);

// True when the two names are one name on this system (without regard to
// letter case on Windows).
bool sameNameHere(const std::filesystem::path& first, const std::filesystem::path& second);

// A write past a file-size limit fails like one to a full disk (EFBIG)
// instead of ending the program (SIGXFSZ ignored; nothing on Windows).
void failWritesPastSizeLimit();

}  // namespace platform
