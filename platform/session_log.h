#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// A session file being saved: the answers added to it as they are taken.

namespace platform {

// A file the answers are added to, each written through at once.
class SessionLog {
 public:
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Opens the file to add to (making it when it is missing, and writing the
  // header when it is empty). A file that holds anything but a session of
  // the program is refused and left as it was: nothing, and the reason.
  static std::unique_ptr<SessionLog> open(const std::string& path, std::string_view program,
                                          std::string_view version, std::string& error);

  // Lines written and flushed in one piece; false once writing failed.
  bool append(std::string_view lines);
  bool failed() const { return failed_; }
  const std::string& path() const { return path_; }

 private:
  SessionLog(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_;
  std::string path_;
  bool failed_ = false;
};

// Whether two paths name the same file.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace platform
