/*
 * Turns the file names of a command line into a dialogue hook ready to replay and record. The file
 * to load is checked, read into memory and parsed; the file to save to is then compared with it,
 * looked into for a session that has ended, and opened as a log. The hook is given the script and
 * the log last, after both files have passed, so a failure leaves it as it was. Reasons start
 * after the file's name, which startSessionFiles puts before them.
 */
#include "platform/files/session_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <utility>

#include "platform/base/files.h"
#include "platform/files/file_identity.h"

namespace platform {

namespace {

Failure failure(std::string reason) { return Failure{std::move(reason)}; }

// A regular file, by its UTF-8 name; false for anything else or nothing.
bool isRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(filePath(path), error);
}

}  // namespace

Result<SessionScript> readSessionFile(const std::string& path, std::string_view program) {
  std::error_code error;
  // Asked before the open, since opening a FIFO to read it could wait for a writer.
  const std::filesystem::file_status status = std::filesystem::status(filePath(path), error);
  if (error) return failure("cannot be read: " + error.message());
  if (std::filesystem::is_directory(status)) return failure("is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) return failure("is not a regular file");
  std::ifstream in(filePath(path), std::ios::binary);
  if (!in) return failure(std::string("cannot be read: ") + std::strerror(errno));
  std::string bytes;
  try {
    char buffer[64 * 1024];
    // The last read comes up short and fails, but its bytes still count: 100,000 bytes arrive as
    // 65,536 and then 34,464, which the gcount test keeps.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      bytes.append(buffer, static_cast<size_t>(in.gcount()));
      if (bytes.size() > kLargestSessionFile) return failure(tooLargeReason());
    }
  } catch (const std::bad_alloc&) {
    return failure("is too large to read in the memory there is");
  }
  // The loop ends alike at the end of the file and at a read error; without this test a file read
  // in part would be parsed as a shorter session.
  if (in.bad()) return failure("cannot be read");
  return parseSession(bytes, program);
}

bool beginsAsSessionFile(const std::string& path) {
  if (!isRegularFile(path)) return true;
  std::FILE* file = openFile(path, "rb");
  if (!file) return true;
  // The first line, as far as it tells; an empty file is no session: it is
  // told as a well file without rows.
  char start[4096];
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  if (got == 0) return false;
  return beginsAsSession(sessionText(std::string_view(start, got)));
}

Status startSessionFiles(SessionAnswers& answers, std::string_view program, std::string_view version,
                         const std::string& loadFile, const std::string& saveFile,
                         const std::function<void(const SessionLog&)>& tellWriteFailure) {
  std::optional<SessionScript> script;
  if (!loadFile.empty()) {
    Result<SessionScript> read = readSessionFile(loadFile, program);
    if (!read) return failure("the session file '" + loadFile + "' " + read.reason());
    script = std::move(*read);
  }
  std::unique_ptr<SessionLog> log;
  if (!saveFile.empty()) {
    const bool continued = !loadFile.empty() && sameFile(loadFile, saveFile);
    std::error_code error;
    // file_size returns the largest number there is when it fails, which is above 0, so the error
    // is looked at after it. A file that is new, empty or not readable as a session goes on to the
    // open below.
    if (!continued && isRegularFile(saveFile) && std::filesystem::file_size(filePath(saveFile), error) > 0 && !error) {
      const Result<SessionScript> saved = readSessionFile(saveFile, program);
      if (saved && saved->finished()) {
        return failure("the session file '" + saveFile + "' holds a session that has ended: to go on with it, " +
                       "give --load " + saveFile + " --save " + saveFile + "; to save another, name a new file");
      }
    }
    Result<std::unique_ptr<SessionLog>> opened = SessionLog::open(saveFile, program, version);
    if (!opened) return failure("the session file '" + saveFile + "' " + opened.reason());
    log = std::move(*opened);
    log->onFailure(tellWriteFailure);
  }
  if (script) answers.replay(std::move(*script), loadFile);
  if (log) answers.record(std::move(log), !loadFile.empty() && sameFile(loadFile, saveFile));
  return {};
}

}  // namespace platform
