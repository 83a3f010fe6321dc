/*
 * Keeps an open, locked session file and adds lines to its end, so that what is on disk stays a
 * readable session. Opening checks the path, locks the file, parses what it holds and then makes a
 * first append, which puts the header or the continuation comment in place. Each later append
 * first finds the file now at the path and its present length, then writes or cuts back to that
 * length. The first failure is remembered and stops all further writing and taking back.
 */
#include "platform/files/session_log.h"

#include <filesystem>
#include <utility>

#include "platform/base/files.h"
#include "platform/files/append_file.h"

namespace platform {

SessionLog::SessionLog(std::unique_ptr<AppendFile> file, std::string path, std::string header, std::uint64_t length)
    : file_(std::move(file)), path_(std::move(path)), header_(std::move(header)), length_(length) {}

// Defined here, where AppendFile is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SessionLog::~SessionLog() = default;

Result<std::unique_ptr<SessionLog>> SessionLog::open(const std::string& path, std::string_view program,
                                                     std::string_view version) {
  std::error_code code;
  // With the error code given, a missing path throws nothing: it is neither a folder nor an
  // existing file of another kind, so it passes the checks below and goes on to be opened.
  const std::filesystem::file_status status = std::filesystem::status(filePath(path), code);
  if (std::filesystem::is_directory(status)) return Failure{"is a folder, not a file"};
  if (endsInFolderSeparator(path)) {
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
    // Read through the file locked, so that what is read is what is added to.
    const Result<std::string> bytes = file->contents();
    if (!bytes) return Failure{"cannot be read: " + bytes.reason()};
    const Result<SessionScript> read = parseSession(*bytes, program);
    if (!read) return Failure{"cannot be added to: it " + read.reason()};
    // Lines in UTF-8 after UTF-16 would make it neither.
    if (bytes->starts_with("\xFF\xFE") || bytes->starts_with("\xFE\xFF")) {
      return Failure{"cannot be added to: it is UTF-16 text, and answers are saved as UTF-8; save to another file"};
    }
    fileFormat = read->format;
  }
  const std::string date = sessionDate();
  const std::string header = sessionHeader(program, version, date);
  std::unique_ptr<SessionLog> log(new SessionLog(std::move(file), path, header, *size));
  // For an empty file the lines are empty too, yet the header is written, because followPath puts
  // it before them.
  if (const Status added = log->append(*size == 0 ? std::string() : continuedComment(program, version, date, fileFormat));
      !added) {
    return added.failure();
  }
  return log;
}

// The reason must not be empty, since failed() tests just that. Failures during open reach the
// caller as its result, as no listener can be set yet.
Status SessionLog::fail(std::string reason) {
  failure_ = std::move(reason);
  lastStart_.reset();
  if (tell_) tell_(*this);
  return Failure{failure_};
}

Status SessionLog::followPath(std::string& before) {
  if (!file_->stillNamedBy(path_)) {
    Result<std::unique_ptr<AppendFile>> opened = AppendFile::open(path_);
    if (!opened) return fail("could not be opened again after it was replaced: " + opened.reason());
    if (!(*opened)->lock()) return fail("was replaced by a file that another program is saving");
    file_ = std::move(*opened);
    // The offset was counted in the replaced file and would cut the new one at a wrong place.
    lastStart_.reset();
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
  return {};
}

Status SessionLog::append(std::string_view lines) {
  if (failed()) return Failure{failure_};
  std::string before;
  if (const Status followed = followPath(before); !followed) return followed;
  std::string bytes = before;
  bytes.append(lines);
  // The header or line end put before the lines counts too; a file of exactly 16 MiB is still
  // accepted.
  if (length_ + bytes.size() > kLargestSessionFile) {
    return fail("is full: a session file may hold no more than " + std::string(kLargestSessionFileText));
  }
  if (const Status written = file_->write(bytes); !written) {
    // Undone, so that the file ends with a whole line.
    const Status cut = file_->cutTo(length_);
    return fail("could not be written: " + written.reason() +
                (cut ? std::string() : "; the part written could not be taken back: " + cut.reason()));
  }
  // With 120 bytes lacking a line end and 30 bytes added, this is 121 and the length becomes 151;
  // taking back cuts to 121, so the added line end stays.
  lastStart_ = length_ + before.size();
  length_ += bytes.size();
  return {};
}

bool SessionLog::takeBackLast() {
  if (failed() || !lastStart_ || !file_->stillNamedBy(path_)) return false;
  const Result<std::uint64_t> size = file_->size();
  if (!size || *size != length_) return false;
  const std::uint64_t start = *lastStart_;
  // Cleared before the cut, so a second call without an append between returns false.
  lastStart_.reset();
  if (const Status cut = file_->cutTo(start); !cut) {
    (void)fail("could not be written: " + cut.reason());
    return false;
  }
  length_ = start;
  return true;
}

}  // namespace platform
