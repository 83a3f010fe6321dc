// Files on Windows: the UTF-8 path as UTF-16 to the wide API, so that a
// name outside the code page is the name the user gave. Scratch files made
// with CREATE_NEW; one that no run has open is the only kind another run can
// open sharing nothing, and so remove.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/files.h"
#include "platform/files/scratch_file.h"
#include "platform/system/system_reason_windows.h"
#include "platform/system/wide_text_windows.h"

namespace platform {

namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool nameTakenBy(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// Whether another program has the file open in a way that keeps it from
// being replaced (Excel does, while a workbook is open): opening it to
// delete, sharing everything, is then a sharing violation.
bool heldOpenByAnother(const std::wstring& path) {
  const HANDLE probe = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool endsInFolderSeparator(std::string_view path) { return path.ends_with('/') || path.ends_with('\\'); }

std::FILE* openFile(const std::string& path, const char* mode) {
  return ::_wfopen(wideText(path).c_str(), wideText(mode).c_str());
}

Result<std::unique_ptr<ScratchFile>> ScratchFile::make(const std::string& path, bool& nameTaken) {
  nameTaken = false;
  // CREATE_NEW fails on any file or link of the name. Others may read it;
  // it may be removed while open (the way out of a Ctrl-C does), but no
  // other run can open it alone, which is how one tells it is held.
  const HANDLE file = ::CreateFileW(wideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    nameTaken = nameTakenBy(error);
    return Failure{systemReason(error)};
  }
  return std::unique_ptr<ScratchFile>(new ScratchFile(reinterpret_cast<std::intptr_t>(file), path));
}

ScratchFile::~ScratchFile() {
  close();
  if (!gone_) ::DeleteFileW(wideText(path_).c_str());
}

void ScratchFile::close() {
  if (handle_ == -1) return;
  ::CloseHandle(handleOf(handle_));
  handle_ = -1;
}

Status ScratchFile::write(std::string_view bytes) {
  if (handle_ == -1) return Failure{systemReason(ERROR_INVALID_HANDLE)};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handleOf(handle_), bytes.data() + done, piece, &written, nullptr)) {
      return Failure{systemReason(::GetLastError())};
    }
    if (written == 0) return Failure{systemReason(ERROR_DISK_FULL)};
    done += written;
  }
  return {};
}

Status ScratchFile::putInPlace(const std::string& target, bool& heldOpen) {
  heldOpen = false;
  if (handle_ == -1) return Failure{systemReason(ERROR_INVALID_HANDLE)};
  if (!::FlushFileBuffers(handleOf(handle_))) {
    const DWORD error = ::GetLastError();
    close();
    return Failure{systemReason(error)};
  }
  close();
  const std::wstring to = wideText(target);
  if (::MoveFileExW(wideText(path_).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    gone_ = true;
    return {};
  }
  const DWORD error = ::GetLastError();
  if ((error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) && heldOpenByAnother(to)) {
    heldOpen = true;
    return Failure{"it is held open by another program"};
  }
  return Failure{systemReason(error)};
}

Status ScratchFile::keepAs(const std::string& name, bool& nameTaken) {
  nameTaken = false;
  close();
  // Without MOVEFILE_REPLACE_EXISTING: a file of the name is never replaced.
  if (::MoveFileExW(wideText(path_).c_str(), wideText(name).c_str(), MOVEFILE_WRITE_THROUGH)) {
    gone_ = true;
    return {};
  }
  const DWORD error = ::GetLastError();
  nameTaken = nameTakenBy(error);
  return Failure{systemReason(error)};
}

bool removeLeftBehind(const std::string& path) {
  const std::wstring name = wideText(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  // Opened alone (sharing nothing) only when no run has it open, and
  // removed as this handle closes.
  const HANDLE file = ::CreateFileW(name.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

Status checkWritable(const std::string& path) {
  const HANDLE file = ::CreateFileW(wideText(path).c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return Failure{"it is held open by another program"};
    return Failure{systemReason(error)};
  }
  ::CloseHandle(file);
  return {};
}

void removeFileAtOnce(const std::filesystem::path::value_type* name) { ::DeleteFileW(name); }

bool isNullDevice(const std::string& path) {
  std::string name = path;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name == "NUL" || name == "NUL:" || name == "\\\\.\\NUL";
}

bool sameNameHere(const std::filesystem::path& first, const std::filesystem::path& second) {
  const std::wstring a = first.wstring();
  const std::wstring b = second.wstring();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const wchar_t x = a[i] >= L'A' && a[i] <= L'Z' ? a[i] - L'A' + L'a' : a[i];
    const wchar_t y = b[i] >= L'A' && b[i] <= L'Z' ? b[i] - L'A' + L'a' : b[i];
    if (x != y) return false;
  }
  return true;
}

// Windows has no file-size signal: a write past a quota fails as it is.
void failWritesPastSizeLimit() {}

}  // namespace platform
