// A file held open as Excel holds a workbook's file: read, shared for
// reading only, so that no other program may replace or remove it while
// it is open. For the tests under Wine of a CSV file that cannot be put in
// place.
//
//   hold_open FILE SECONDS   says "held" on standard output once it holds
//                            FILE, and lets it go after SECONDS
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold_open FILE SECONDS\n");
    return 2;
  }
  const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_open: the file cannot be opened (error %lu)\n",
                 static_cast<unsigned long>(::GetLastError()));
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  ::Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000);
  ::CloseHandle(file);
  return 0;
}
