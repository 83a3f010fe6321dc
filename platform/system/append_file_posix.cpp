// The POSIX file that a session is saved to: open, flock, fstat, write,
// ftruncate.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/append_file.h"

namespace platform {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

// Every signal held back while the file is changed, so that none ends the
// program between the part of a write and its undoing; SIGXFSZ ignored, so
// that a write past a file-size limit fails (EFBIG) instead of ending it.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    // POSIX leaves a fault raised while its signal is blocked undefined, so the fault signals stay
    // deliverable. SIGXFSZ needs no blocking, as it is ignored below.
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGXFSZ}) sigdelset(&all, fault);
    ::sigprocmask(SIG_BLOCK, &all, &saved_);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &savedSize_);
  }
  // The SIGXFSZ action goes back before the mask, so signals that waited are delivered with the
  // program's own settings in force.
  ~SignalsHeld() {
    ::sigaction(SIGXFSZ, &savedSize_, nullptr);
    ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_ = {};
  struct sigaction savedSize_ = {};
};

// The one place a session file is opened by its name.
int openByName(const std::string& path) {
  int fd;
  do {
    // O_APPEND puts each write at the current end, whatever was read before. O_CLOEXEC keeps the
    // descriptor, and the flock that lives as long as any copy of it, out of commands the program
    // runs.
    fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

AppendFile::~AppendFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result<std::unique_ptr<AppendFile>> AppendFile::open(const std::string& path) {
  const int fd = openByName(path);
  if (fd < 0) return Failure{systemReason(errno)};
  return std::unique_ptr<AppendFile>(new AppendFile(fd));
}

Status AppendFile::lock() {
  int done;
  do {
    done = ::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB);
  } while (done != 0 && errno == EINTR);
  // Only a lock held elsewhere is a failure. Any other flock error falls through to success, so
  // success does not prove that the lock is held.
  if (done != 0 && errno == EWOULDBLOCK) return Failure{"another program holds it"};
  return {};
}

Result<std::uint64_t> AppendFile::size() const {
  struct stat status = {};
  if (::fstat(static_cast<int>(handle_), &status) != 0) return Failure{systemReason(errno)};
  return static_cast<std::uint64_t>(status.st_size);
}

bool AppendFile::endsWithLineEnd() const {
  struct stat status = {};
  // An empty file counts as ended, and so does one whose size or last byte cannot be read.
  if (::fstat(static_cast<int>(handle_), &status) != 0 || status.st_size == 0) return true;
  char last = '\n';
  const bool read = ::pread(static_cast<int>(handle_), &last, 1, status.st_size - 1) == 1;
  return !read || last == '\n';
}

Result<std::string> AppendFile::contents() const {
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    // The bytes gathered so far are the next offset: a file of 100,000 bytes gives 65,536 at 0,
    // then 34,464 at 65,536, then 0, which ends the loop.
    const ssize_t n = ::pread(static_cast<int>(handle_), buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure{systemReason(errno)};
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// Not all or nothing: if 60 of 100 bytes fit, the first call takes 60, the next fails, and those
// 60 stay in the file. To undo that, note size() beforehand and pass it to cutTo().
Status AppendFile::write(std::string_view bytes) {
  const SignalsHeld held;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that returns 0 sets no errno, so EIO stands in for the reason.
      return Failure{systemReason(n < 0 ? errno : EIO)};
    }
  }
  return {};
}

Status AppendFile::cutTo(std::uint64_t length) {
  const SignalsHeld held;
  int done;
  do {
    // A length beyond the end would extend the file with zero bytes. No seek is needed afterwards,
    // as O_APPEND finds the new end.
    done = ::ftruncate(static_cast<int>(handle_), static_cast<off_t>(length));
  } while (done != 0 && errno == EINTR);
  if (done != 0) return Failure{systemReason(errno)};
  return {};
}

bool AppendFile::stillNamedBy(const std::string& path) const {
  struct stat named = {};
  struct stat open = {};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(static_cast<int>(handle_), &open) != 0) return false;
  // An inode number is unique only within its device, so both must match. A file replaced by
  // rename fails this even with equal contents.
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace platform
