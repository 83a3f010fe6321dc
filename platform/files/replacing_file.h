#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

// A file written whole or not at all, the one way every file a user named
// is written whole (the CSV file, the charts' SVG files): written under a
// scratch name of its own in the file's folder and put in place of the old
// file only when complete, so that a run ended by a signal, a full disk, a
// file-size limit or a crash leaves the old file or a complete new one,
// never a half. A scratch name is "NAME.1a2b3c4d.tarvo-belko.tmp"; one that
// a run cut short could not remove is removed by the next run there.

namespace platform {

class ScratchFile;

// Whether a file can be written as a whole new one (the reason, after
// "cannot be written: ", when not): refused for a folder, a FIFO, a device
// or a socket (opening those could block or write elsewhere), for a link to
// nothing, for a file that may not be written, and for a file in a folder
// that is not there. The null device (/dev/null, NUL) is taken, and what is
// written to it thrown away. Nothing of the file changes.
Status checkReplaceable(const std::string& path);

// Whether files can be made in the folder: a scratch file made there,
// written and removed (the system's reason when not).
Status checkScratchFolder(const std::string& folder);

// The scratch files of earlier runs cut short in the folder (by their
// names, held by no run and a few seconds old at least) removed: their
// paths, to be told.
std::vector<std::string> removeLeftBehindIn(const std::string& folder);

// True for a name this program gives its scratch files.
bool isScratchName(std::string_view fileName);

// The scratch files not yet put in place, removed: called on the way out of
// a signal or a Ctrl-C, where nothing else of the program runs.
// Async-signal-safe.
void removeTemporariesOnSignal();

class ReplacingFile {
 public:
  // What a symbolic link at the path is: the user's name for the file it
  // points to, which is replaced (a file the user named), or a name the
  // program made, where the link itself is replaced and what it points to
  // never written (a chart's file).
  enum class Link { Followed, Replaced };
  // A scratch file made beside the file.
  static Result<std::unique_ptr<ReplacingFile>> open(const std::string& path, Link link = Link::Followed);
  // Removes the scratch file unless it was put in place.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::ostream& stream() { return stream_; }
  // The bytes given to the stream so far.
  std::uint64_t bytesGiven() const;

  // Flushed, written through and put in place of the file, with the old
  // file's permissions. When anything of it could not be written, the
  // scratch file is removed and the old file kept; when it could not be
  // put in place (another program holds the file open), the new contents
  // are kept as "NAME (unsaved).EXT" beside it (unless keepUnsaved is
  // false) and the reason says so. Once only.
  Status commit(bool keepUnsaved = true);
  // The old file kept as it was and the scratch file removed.
  void discard();
  // After a failed commit: whether every byte had been written (the
  // failure was in putting it in place).
  bool wholeButNotInPlace() const { return wholeButNotInPlace_; }
  const std::string& path() const { return path_; }
  // The folder the scratch file is in (the file's, a link followed; "."
  // for the current one); empty for the null device.
  std::string scratchFolder() const;

 private:
  class Buffer;
  ReplacingFile(std::string path, std::filesystem::path target, std::unique_ptr<ScratchFile> scratch);
  void forgetScratch();
  Result<std::string> keepUnsaved();

  std::string path_;  // as given, for messages
  std::filesystem::path target_;
  std::unique_ptr<ScratchFile> scratch_;  // none for the null device
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
  bool done_ = false;
  bool wholeButNotInPlace_ = false;
  int slot_ = -1;  // of removeTemporariesOnSignal
};

// Where writing a file whole failed: the scratch file could not be made,
// or written in full, or put in place.
enum class WriteStage { Made, Written, PutInPlace };

// The bytes written to the path whole through a ReplacingFile, a link there
// replaced, not followed (nothing kept as "(unsaved)"): the reason when
// they could not be, and where.
Status replaceWhole(const std::string& path, std::string_view bytes, WriteStage& failedAt);

}  // namespace platform
