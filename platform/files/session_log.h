#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/files/session_format.h"

// A session file being saved: the answers added to it as they are taken,
// each in one whole write, so that the file always reads as a whole
// session, whatever happens to the program or the disk.

namespace platform {

class AppendFile;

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

  // Whole lines added in one write; the reason, after the file's name, once
  // writing failed (and every time after). Before each write the path is
  // looked at: a file put in the place of this one (an editor's save) is
  // opened and added to from then on. A write the system takes only in
  // part, or that would make the file larger than a session file may be,
  // is undone: the file ends with the last whole lines, and nothing is
  // written after.
  Status append(std::string_view lines);
  // The lines of the last append taken off again, when they still end the
  // file as they were written; false (and the file as it was) when another
  // file has taken its place or the file was changed since, or when
  // writing has failed. The file ends with whole lines all the while.
  bool takeBackLast();
  bool failed() const { return !failure_.empty(); }
  // Why writing failed, after the file's name ("" while it has not).
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return path_; }

  // Told once, at the moment writing fails, with the reason.
  void onFailure(std::function<void(const SessionLog&)> tell) { tell_ = std::move(tell); }

 private:
  SessionLog(std::unique_ptr<AppendFile> file, std::string path, std::string header, std::uint64_t length);
  Status fail(std::string reason);
  // The file at the path again, when it is another than the one open.
  Status followPath(std::string& before);

  std::unique_ptr<AppendFile> file_;
  std::string path_;
  std::string header_;        // the first line, for a new file put in the place of this one
  std::uint64_t length_ = 0;  // the file's length after the last whole write
  // Where the lines of the last append start, while they can be taken back.
  std::optional<std::uint64_t> lastStart_;
  std::string failure_;
  std::function<void(const SessionLog&)> tell_;
};

}  // namespace platform
