#include "platform/files/session_log.h"

#include <filesystem>
#include <utility>

#include "platform/files/append_file.h"
#include "platform/base/files.h"
#include "platform/files/session_file.h"

namespace platform {

namespace {

bool endsInSeparator(const std::string& path) {
  if (path.empty()) return false;
#ifdef _WIN32
  return path.back() == '/' || path.back() == '\\';
#else
  return path.back() == '/';
#endif
}

}  // namespace

std::string tooLargeReason() {
  return "is larger than the " + std::string(kLargestSessionFileText) + " a session file may hold";
}

SessionLog::SessionLog(std::unique_ptr<AppendFile> file, std::string path, std::string header, std::uint64_t length)
    : file_(std::move(file)), path_(std::move(path)), header_(std::move(header)), length_(length) {}

SessionLog::~SessionLog() = default;

Result<std::unique_ptr<SessionLog>> SessionLog::open(const std::string& path, std::string_view program,
                                                     std::string_view version) {
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(filePath(path), code);
  if (std::filesystem::is_directory(status)) return Failure{"is a folder, not a file"};
  if (endsInSeparator(path)) {
    std::string reason = "names a folder (it ends in \"";
    reason += path.back();
    reason += "\"), not a file: give the name of the file to save to";
    return Failure{reason};
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return Failure{"is not a regular file"};
  }
  Result<std::unique_ptr<AppendFile>> opened = AppendFile::open(path);
  if (!opened) return Failure{"cannot be written: " + opened.reason()};
  std::unique_ptr<AppendFile> file = std::move(*opened);
  // Locked before it is looked at, so that what is read is what is added to.
  if (!file->lock()) {
    return Failure{"is being saved by another program now; let that one end, or save to another file"};
  }
  const Result<std::uint64_t> size = file->size();
  if (!size) return Failure{"cannot be read: " + size.reason()};
  if (*size > kLargestSessionFile) return Failure{"cannot be added to: it " + tooLargeReason()};
  int fileFormat = kSessionFormat;
  if (*size > 0) {
    const Result<SessionScript> read = readSessionFile(path, program);
    if (!read) return Failure{"cannot be added to: it " + read.reason()};
    fileFormat = read->format;
  }
  const std::string date = sessionDate();
  const std::string header = sessionHeader(program, version, date);
  std::unique_ptr<SessionLog> log(new SessionLog(std::move(file), path, header, *size));
  if (!log->append(*size == 0 ? std::string() : continuedComment(program, version, date, fileFormat))) {
    return Failure{log->failure()};
  }
  return log;
}

bool SessionLog::fail(std::string reason) {
  failure_ = std::move(reason);
  if (tell_) tell_(*this);
  return false;
}

bool SessionLog::followPath(std::string& before) {
  if (!file_->stillNamedBy(path_)) {
    Result<std::unique_ptr<AppendFile>> opened = AppendFile::open(path_);
    if (!opened) return fail("could not be opened again after it was replaced: " + opened.reason());
    if (!(*opened)->lock()) return fail("was replaced by a file that another program is saving");
    file_ = std::move(*opened);
  }
  // Its length now: it may have been changed in place since.
  const Result<std::uint64_t> size = file_->size();
  if (!size) return fail("could not be read: " + size.reason());
  length_ = *size;
  if (length_ == 0) {
    before = header_;
  } else if (!file_->endsWithLineEnd()) {
    before.assign(1, '\n');  // not a literal: GCC 12's -O3 -Wrestrict misreads that
  }
  return true;
}

bool SessionLog::append(std::string_view lines) {
  if (failed()) return false;
  std::string before;
  if (!followPath(before)) return false;
  std::string bytes = before;
  bytes.append(lines);
  if (length_ + bytes.size() > kLargestSessionFile) {
    return fail("is full: a session file may hold no more than " + std::string(kLargestSessionFileText));
  }
  if (const Status written = file_->write(bytes); !written) {
    // Undone, so that the file ends with a whole line.
    const Status cut = file_->cutTo(length_);
    return fail("could not be written: " + written.reason() +
                (cut ? std::string() : "; the part written could not be taken back: " + cut.reason()));
  }
  length_ += bytes.size();
  return true;
}

}  // namespace platform
