#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"

// A session file being saved: the answers added to it as they are taken,
// each in one whole write, so that the file always reads as a whole
// session, whatever happens to the program or the disk.

namespace platform {

class AppendFile;

// The most a session file may hold, saving and reading alike (a session of
// a thousand answers is some 50 KiB), and its size in words.
inline constexpr std::uint64_t kLargestSessionFile = 16 * 1024 * 1024;
inline constexpr std::string_view kLargestSessionFileText = "16 MiB";
// "is larger than the 16 MiB a session file may hold"
std::string tooLargeReason();

// A file the answers are added to, each written through at once.
class SessionLog {
 public:
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Opens the file to add to (making it when it is missing, and writing the
  // header when it is empty) and locks it for this program. A file that
  // holds anything but a session of the program, or that another program is
  // saving, is refused and left as it was: the reason, after the file's name.
  static Result<std::unique_ptr<SessionLog>> open(const std::string& path, std::string_view program,
                                                  std::string_view version);

  // Whole lines added in one write; false once writing failed. Before each
  // write the path is looked at: a file put in the place of this one (an
  // editor's save) is opened and added to from then on. A write the system
  // takes only in part, or that would make the file larger than a session
  // file may be, is undone: the file ends with the last whole lines, and
  // nothing is written after.
  bool append(std::string_view lines);
  bool failed() const { return !failure_.empty(); }
  // Why writing failed, after the file's name ("" while it has not).
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return path_; }

  // Told once, at the moment writing fails, with the reason.
  void onFailure(std::function<void(const SessionLog&)> tell) { tell_ = std::move(tell); }

 private:
  SessionLog(std::unique_ptr<AppendFile> file, std::string path, std::string header, std::uint64_t length);
  bool fail(std::string reason);
  // The file at the path again, when it is another than the one open.
  bool followPath(std::string& before);

  std::unique_ptr<AppendFile> file_;
  std::string path_;
  std::string header_;        // the first line, for a new file put in the place of this one
  std::uint64_t length_ = 0;  // the file's length after the last whole write
  std::string failure_;
  std::function<void(const SessionLog&)> tell_;
};

}  // namespace platform
