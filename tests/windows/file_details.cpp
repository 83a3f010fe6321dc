// What Windows itself reads from a program's file, for the tests under
// Wine: its version resource, through GetFileVersionInfoW, and the icons
// Explorer would show, through ExtractIconExW. Prints one line a value,
// UTF-8:
//
//   file_details FILE.exe
//   -> CompanyName=...  FileDescription=...  FileVersion=...
//      LegalCopyright=...  ProductName=...  ProductVersion=...
//      fixed=MAJOR.MINOR.PATCH.BUILD  icons=N
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: file_details FILE\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // line feeds as they are
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(argv[1], &ignored);
  if (size > 0) {
    std::vector<BYTE> data(size);
    if (::GetFileVersionInfoW(argv[1], 0, size, data.data())) {
      for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                                  L"ProductName", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (::VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value)
          std::printf("%s=%s\n", utf8(name).c_str(), utf8(value).c_str());
      }
      VS_FIXEDFILEINFO* fixed = nullptr;
      UINT length = 0;
      if (::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("fixed=%u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
    }
  }
  std::printf("icons=%u\n", ::ExtractIconExW(argv[1], -1, nullptr, nullptr, 0));
  return 0;
}
