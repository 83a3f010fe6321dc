/*
 * Opens a session file to add to and writes the lines that follow. What the path names is checked
 * first: a file with content must parse as a session of the same program before it is opened for
 * appending. A header or continuation comment goes in next, through the same append that later
 * answers use.
 */
#include "platform/session_log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/session_file.h"

namespace platform {

SessionLog::~SessionLog() {
  if (file_) std::fclose(file_);
}

std::unique_ptr<SessionLog> SessionLog::open(const std::string& path, std::string_view program,
                                             std::string_view version, std::string& error) {
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  bool empty = true;
  if (std::filesystem::exists(status)) {
    if (std::filesystem::is_directory(status)) {
      error = "is a folder, not a file";
      return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
      error = "is not a regular file";
      return nullptr;
    }
    // When the size cannot be read, this gives false, so the file must pass the parse below.
    empty = std::filesystem::file_size(path, code) == 0 && !code;
    if (!empty) {
      const SessionRead read = readSessionFile(path, program);
      if (!read.script) {
        error = "cannot be added to: it " + read.error;
        return nullptr;
      }
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) {
    error = std::string("cannot be written: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SessionLog> log(new SessionLog(file, path));
  const std::string date = sessionDate();
  if (!log->append(empty ? sessionHeader(program, version, date) : continuedComment(program, version, date))) {
    // Read before the return destroys log, since closing the file can change errno.
    error = std::string("cannot be written: ") + std::strerror(errno);
    return nullptr;
  }
  return log;
}

bool SessionLog::append(std::string_view lines) {
  if (failed_) return false;
  // A failed write may leave part of a piece behind, so the failure sticks and later calls stop at
  // the check above.
  if (std::fwrite(lines.data(), 1, lines.size(), file_) != lines.size() || std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

bool sameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  // Links are followed; paths that do not exist give false, even when spelled alike.
  return std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace platform
