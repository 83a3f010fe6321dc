// The Windows file that a session is saved to: CreateFile, LockFileEx,
// GetFileInformationByHandle, WriteFile, SetEndOfFile.
#include <windows.h>

#include "platform/files/append_file.h"
#include "platform/system/system_reason_windows.h"
#include "platform/system/wide_text_windows.h"

namespace platform {

namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The one place a session file is opened by its name. Others may read it,
// write it and put another file in its place while it is open.
HANDLE openByName(const std::string& path, DWORD access, DWORD disposition) {
  return CreateFileW(wideText(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool identityOf(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) {
  return GetFileInformationByHandle(file, &information) != 0;
}

}  // namespace

AppendFile::~AppendFile() {
  if (handleOf(handle_) != INVALID_HANDLE_VALUE) CloseHandle(handleOf(handle_));
}

Result<std::unique_ptr<AppendFile>> AppendFile::open(const std::string& path) {
  const HANDLE file = openByName(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return Failure{systemReason(GetLastError())};
  return std::unique_ptr<AppendFile>(new AppendFile(reinterpret_cast<std::intptr_t>(file)));
}

Status AppendFile::lock() {
  // One byte far past any end a session file reaches: the lock keeps out
  // a second saver and leaves the bytes themselves free to read.
  OVERLAPPED at = {};
  at.Offset = 0xFFFFFFFEu;
  at.OffsetHigh = 0x7FFFFFFFu;
  if (LockFileEx(handleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return {};
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Failure{"another program holds it"};
  return {};
}

Result<std::uint64_t> AppendFile::size() const {
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(handleOf(handle_), &size)) return Failure{systemReason(GetLastError())};
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool AppendFile::endsWithLineEnd() const {
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(handleOf(handle_), &size) || size.QuadPart == 0) return true;
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>((size.QuadPart - 1) & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
  char last = '\n';
  DWORD read = 0;
  if (!ReadFile(handleOf(handle_), &last, 1, &read, &at) || read != 1) return true;
  return last == '\n';
}

Result<std::string> AppendFile::contents() const {
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    // At an offset of its own: every write goes to the end all the same.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(bytes.size() & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(bytes.size()) >> 32);
    DWORD read = 0;
    if (!ReadFile(handleOf(handle_), buffer, sizeof buffer, &read, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) return bytes;
      return Failure{systemReason(error)};
    }
    if (read == 0) return bytes;
    bytes.append(buffer, read);
  }
}

Status AppendFile::write(std::string_view bytes) {
  LARGE_INTEGER end = {};
  if (!SetFilePointerEx(handleOf(handle_), end, nullptr, FILE_END)) return Failure{systemReason(GetLastError())};
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD part = static_cast<DWORD>(bytes.size() - done > 0x40000000 ? 0x40000000 : bytes.size() - done);
    if (!WriteFile(handleOf(handle_), bytes.data() + done, part, &written, nullptr)) {
      return Failure{systemReason(GetLastError())};
    }
    if (written == 0) return Failure{"the system took none of it"};
    done += written;
  }
  return {};
}

Status AppendFile::cutTo(std::uint64_t length) {
  LARGE_INTEGER at = {};
  at.QuadPart = static_cast<LONGLONG>(length);
  if (!SetFilePointerEx(handleOf(handle_), at, nullptr, FILE_BEGIN) || !SetEndOfFile(handleOf(handle_))) {
    return Failure{systemReason(GetLastError())};
  }
  return {};
}

bool AppendFile::stillNamedBy(const std::string& path) const {
  const HANDLE named = openByName(path, 0, OPEN_EXISTING);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a = {};
  BY_HANDLE_FILE_INFORMATION b = {};
  const bool same = identityOf(named, a) && identityOf(handleOf(handle_), b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                    a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

}  // namespace platform
