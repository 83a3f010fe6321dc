// Files on POSIX: the UTF-8 bytes are the name. Scratch files made with
// O_CREAT|O_EXCL|O_NOFOLLOW, held with flock while written, renamed in place.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/base/files.h"
#include "platform/files/scratch_file.h"

namespace platform {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

int descriptorOf(std::intptr_t handle) { return static_cast<int>(handle); }

#ifdef __linux__
// A long file's bytes sent on their way to the disk a mebibyte at a time as
// they are written, without waiting for them: the sync before the file is
// put in place then waits for the last of them only. `count` bytes were
// written last.
void startWriteBack(int fd, std::size_t count) {
  constexpr off_t kPiece = 1 << 20;
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end < 0 || end / kPiece == (end - static_cast<off_t>(count)) / kPiece) return;
  ::sync_file_range(fd, end / kPiece * kPiece - kPiece, kPiece, SYNC_FILE_RANGE_WRITE);
}
#endif

}  // namespace

bool endsInFolderSeparator(std::string_view path) { return path.ends_with('/'); }

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

Result<std::unique_ptr<ScratchFile>> ScratchFile::make(const std::string& path, bool& nameTaken) {
  nameTaken = false;
  int fd;
  do {
    // O_NONBLOCK too: nothing that is not a new regular file can ever block.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    nameTaken = errno == EEXIST;
    return Failure{systemReason(errno)};
  }
  // Held while this run has it open: a later run passes it over. A file
  // system without locks is taken as it is (the scratch file's age guards it).
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
  }
  return std::unique_ptr<ScratchFile>(new ScratchFile(fd, path));
}

ScratchFile::~ScratchFile() {
  if (!gone_) ::unlink(path_.c_str());
  close();
}

void ScratchFile::close() {
  if (handle_ < 0) return;
  ::close(descriptorOf(handle_));
  handle_ = -1;
}

Status ScratchFile::write(std::string_view bytes) {
  if (handle_ < 0) return Failure{systemReason(EBADF)};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(descriptorOf(handle_), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that takes nothing without an error is a full disk.
      return Failure{systemReason(n < 0 ? errno : ENOSPC)};
    }
  }
#ifdef __linux__
  startWriteBack(descriptorOf(handle_), bytes.size());
#endif
  return {};
}

Status ScratchFile::putInPlace(const std::string& target, bool& heldOpen) {
  heldOpen = false;
  if (handle_ < 0) return Failure{systemReason(EBADF)};
  const int fd = descriptorOf(handle_);
  // Through to the disk before the old file goes: a crash just after the
  // rename leaves the new file whole. (A file system that cannot sync says
  // EINVAL; there is nothing more to do for it.)
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int error = errno;
    close();
    return Failure{systemReason(error)};
  }
  struct stat old = {};
  mode_t mode;
  if (::stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // A new file's permissions, as any other file made here would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  // Renamed while still held, so that no sweeping run takes it meanwhile.
  const bool renamed = ::rename(path_.c_str(), target.c_str()) == 0;
  const int error = errno;
  close();
  if (!renamed) return Failure{systemReason(error)};
  gone_ = true;
  return {};
}

Status ScratchFile::keepAs(const std::string& name, bool& nameTaken) {
  nameTaken = false;
  close();
  // A hard link is made only where no file has the name.
  if (::link(path_.c_str(), name.c_str()) == 0) {
    ::unlink(path_.c_str());
    gone_ = true;
    return {};
  }
  if (errno == EEXIST) {
    nameTaken = true;
    return Failure{systemReason(EEXIST)};
  }
  // A file system without hard links: renamed where nothing is seen.
  struct stat there = {};
  if (::lstat(name.c_str(), &there) == 0) {
    nameTaken = true;
    return Failure{systemReason(EEXIST)};
  }
  if (::rename(path_.c_str(), name.c_str()) != 0) return Failure{systemReason(errno)};
  gone_ = true;
  return {};
}

bool removeLeftBehind(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened = {}, named = {};
  bool removed = false;
  // Only a regular file that no run holds, and still the file of that name.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

Status checkWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failure{systemReason(errno)};
  ::close(fd);
  return {};
}

void removeFileAtOnce(const std::filesystem::path::value_type* name) { ::unlink(name); }

bool isNullDevice(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(filePath(path), error);
  return !error && resolved == "/dev/null";
}

bool sameNameHere(const std::filesystem::path& first, const std::filesystem::path& second) { return first == second; }

void failWritesPastSizeLimit() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
