// The command line, the environment and the standard streams on Windows,
// through the wide API: text outside the ANSI code page arrives whole, and
// a console shows it whatever its code page.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/base/system_text.h"
#include "platform/system/wide_text_windows.h"

namespace platform {

std::vector<std::string> takeCommandLine(int argc, char** argv) {
  // LF alone in what the programs write, as the Linux build writes it.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int k = 0; k < count; ++k) arguments.push_back(utf8Text(wide[k], static_cast<int>(wcslen(wide[k]))));
  ::LocalFree(wide);
  return arguments;
}

std::optional<std::string> environmentValue(const char* name) {
  const std::wstring wideName = wideText(name);
  ::SetLastError(ERROR_SUCCESS);
  DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  size = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  value.resize(size);
  return utf8Text(value);
}

namespace {

bool writeTo(DWORD which, std::FILE* stream, std::string_view text) {
  std::fflush(stream);
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
    const std::wstring wide = wideText(text);
    const wchar_t* rest = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle, rest, left, &written, nullptr) || written == 0) return false;
      rest += written;
      left -= written;
    }
    return true;
  }
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

bool writeStandardOutput(std::string_view text) { return writeTo(STD_OUTPUT_HANDLE, stdout, text); }
bool writeStandardError(std::string_view text) { return writeTo(STD_ERROR_HANDLE, stderr, text); }
bool standardErrorIsTerminal() {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace platform
