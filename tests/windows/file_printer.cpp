// A printer for the tests under Wine whose output goes to a file: Wine's
// PostScript driver with a PPD file, on the port LPT1:, which Wine's
// spooler sends to a Unix file. Made the default printer, so that a
// program's report with no printer setting goes through Windows' own
// printing and lands in that file as PostScript.
//
//   file_printer add PPD-FILE UNIX-OUTPUT-FILE   (Windows paths for the PPD)
//   file_printer remove
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

wchar_t kPrinter[] = L"Tarvo Belko Test Printer";
wchar_t kDriver[] = L"Wine PostScript Driver";
wchar_t kPort[] = L"LPT1:";

int fail(const char* what) {
  std::fprintf(stderr, "file_printer: %s failed (error %lu)\n", what, static_cast<unsigned long>(::GetLastError()));
  return 1;
}

int add(const wchar_t* ppd, const wchar_t* output) {
  wchar_t folder[MAX_PATH] = {};
  DWORD size = sizeof folder;
  if (!::GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), size, &size))
    return fail("GetPrinterDriverDirectoryW");
  std::wstring data = std::wstring(folder) + L"\\tarvo-belko-test.ppd";
  if (!::CopyFileW(ppd, data.c_str(), FALSE)) return fail("copying the PPD file");
  DRIVER_INFO_3W driver = {};
  driver.cVersion = 3;
  driver.pName = kDriver;
  wchar_t environment[] = L"Windows x64", module[] = L"wineps.drv";
  driver.pEnvironment = environment;
  driver.pDriverPath = module;
  driver.pDataFile = data.data();
  driver.pConfigFile = module;
  if (!::AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES))
    return fail("AddPrinterDriverExW");
  HKEY spooler = nullptr;
  if (::RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Wine\\Printing\\Spooler", &spooler) != ERROR_SUCCESS)
    return fail("the spooler's registry key");
  ::RegSetValueExW(spooler, kPort, 0, REG_SZ, reinterpret_cast<const BYTE*>(output),
                   static_cast<DWORD>((std::wcslen(output) + 1) * sizeof(wchar_t)));
  ::RegCloseKey(spooler);
  PRINTER_INFO_2W printer = {};
  wchar_t processor[] = L"winprint", datatype[] = L"RAW";
  printer.pPrinterName = kPrinter;
  printer.pPortName = kPort;
  printer.pDriverName = kDriver;
  printer.pPrintProcessor = processor;
  printer.pDatatype = datatype;
  HANDLE added = ::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
  if (added == nullptr && ::GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) return fail("AddPrinterW");
  if (added != nullptr) ::ClosePrinter(added);
  if (!::SetDefaultPrinterW(kPrinter)) return fail("SetDefaultPrinterW");
  return 0;
}

int remove() {
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!::OpenPrinterW(kPrinter, &printer, &access)) return fail("OpenPrinterW");
  const BOOL deleted = ::DeletePrinter(printer);
  ::ClosePrinter(printer);
  return deleted ? 0 : fail("DeletePrinter");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wcscmp(argv[1], L"add") == 0) return add(argv[2], argv[3]);
  if (argc == 2 && std::wcscmp(argv[1], L"remove") == 0) return remove();
  std::fprintf(stderr, "usage: file_printer add PPD-FILE UNIX-OUTPUT-FILE | file_printer remove\n");
  return 2;
}
