// The Windows printer jobs: a file or device written as the report comes, a
// command run by cmd.exe and fed the report on its standard input, a named
// printer sent the bytes as they are (RAW), and the default printer through
// Windows' own printing, the report drawn page by page.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>

#include "platform/printing/print_pages.h"
#include "platform/printing/printer_backend.h"
#include "platform/system/wide_text_windows.h"

namespace platform {

namespace {

// cmd.exe's status for a command it does not know.
constexpr DWORD kCommandNotFound = 9009;

std::wstring wide(const std::string& text) { return wideText(text); }
std::string utf8(const wchar_t* text, int length) { return utf8Text(text, length); }

// Windows' words for an error, on one line, without the final full stop.
std::string errorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = length > 0 ? utf8(text, static_cast<int>(length)) : std::string();
  if (text) ::LocalFree(text);
  for (char& c : words)
    if (c == '\r' || c == '\n') c = ' ';
  while (!words.empty() && (words.back() == ' ' || words.back() == '.')) words.pop_back();
  const std::string number = "error " + std::to_string(error);
  return words.empty() ? number : words + " (" + number + ")";
}

struct Written {
  std::string problem;  // empty when all of it went
  DWORD error = 0;      // the system's error, when it gave one
  bool stalled = false;
};

// Writes through a handle opened for overlapped writing, waiting for each
// piece at most the stall time.
Written writeWithin(HANDLE handle, std::string_view bytes, int stallSeconds, bool append, size_t* taken) {
  Written result;
  const HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (done == nullptr) {
    result.error = ::GetLastError();
    result.problem = errorText(result.error);
    return result;
  }
  std::string& problem = result.problem;
  while (!bytes.empty() && problem.empty()) {
    OVERLAPPED overlapped = {};
    overlapped.hEvent = done;
    if (append) overlapped.Offset = overlapped.OffsetHigh = 0xFFFFFFFF;  // at the end, whatever else writes there
    ::ResetEvent(done);
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 64 * 1024));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), piece, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING) {
      result.error = ::GetLastError();
      problem = errorText(result.error);
      break;
    }
    if (::WaitForSingleObject(done, static_cast<DWORD>(stallSeconds) * 1000) == WAIT_TIMEOUT) {
      ::CancelIoEx(handle, &overlapped);
      ::GetOverlappedResult(handle, &overlapped, &written, TRUE);
      problem = tookNothingFor(stallSeconds);
      result.stalled = true;
    } else if (!::GetOverlappedResult(handle, &overlapped, &written, TRUE)) {
      result.error = ::GetLastError();
      problem = errorText(result.error);
    }
    if (taken) *taken += written;
    bytes.remove_prefix(std::min<size_t>(written, bytes.size()));
    if (written == 0 && problem.empty()) problem = "it took nothing";
  }
  ::CloseHandle(done);
  return result;
}

// A file or device, the report appended as it comes, bytes exact.
class FileJob : public PrintJob {
 public:
  FileJob(const PrinterDestination& destination, int stallSeconds)
      : destination_(destination), stallSeconds_(stallSeconds) {
    file_ = ::CreateFileW(wide(destination.target).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) problem_ = errorText(::GetLastError());
  }
  ~FileJob() override {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
  }

  void write(std::string_view bytes) override {
    offered_ += bytes.size();
    if (problem_.empty()) problem_ = writeWithin(file_, bytes, stallSeconds_, true, &taken_).problem;
  }

  Status finish() override {
    if (file_ != INVALID_HANDLE_VALUE && !::CloseHandle(file_) && problem_.empty())
      problem_ = errorText(::GetLastError());
    file_ = INVALID_HANDLE_VALUE;
    if (!problem_.empty()) return jobFailure(destination_, problem_, taken_, offered_);
    return {};
  }

 private:
  PrinterDestination destination_;
  int stallSeconds_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  size_t offered_ = 0;
  size_t taken_ = 0;
  std::string problem_;
};

// A command run by cmd.exe, fed the report on its standard input (a pipe,
// bytes exact) while what it says on its error output is gathered. It runs
// in a job object, so on a stall the whole tree of what it started is ended.
class CommandJob : public PrintJob {
 public:
  CommandJob(const PrinterDestination& destination, int stallSeconds)
      : destination_(destination), stallSeconds_(stallSeconds) {
    if (destination.target.empty()) {
      problem_ = "no command is given after the \"|\"";
      return;
    }
    start();
  }
  ~CommandJob() override {
    // Dropped unfinished: the report is not to be printed in part.
    if (!finished_ && process_ != nullptr) endTree();
    closeInput();
    stopReader(1000);
    if (reader_ != nullptr) ::CloseHandle(reader_);
    if (process_ != nullptr) ::CloseHandle(process_);
    if (job_ != nullptr) ::CloseHandle(job_);
  }

  void write(std::string_view bytes) override {
    offered_ += bytes.size();
    if (input_ == INVALID_HANDLE_VALUE) return;
    const Written written = writeWithin(input_, bytes, stallSeconds_, false, &taken_);
    if (written.problem.empty()) return;
    closeInput();
    // A reader that has gone away: finish() says how it ended.
    if (written.error == ERROR_NO_DATA || written.error == ERROR_BROKEN_PIPE) return;
    if (problem_.empty())
      problem_ = written.stalled ? didNotTakeTheReportWithin(stallSeconds_) : written.problem;
    endTree();
  }

  Status finish() override {
    finished_ = true;
    if (process_ == nullptr) return printFailure(destination_, problem_);
    closeInput();
    if (::WaitForSingleObject(process_, static_cast<DWORD>(stallSeconds_) * 1000) == WAIT_TIMEOUT) {
      if (problem_.empty()) problem_ = didNotEndWithin(stallSeconds_);
      endTree();
      ::WaitForSingleObject(process_, 5000);
    }
    DWORD status = 0;
    ::GetExitCodeProcess(process_, &status);
    // What it said, once everything it started has closed its error output.
    if (::WaitForSingleObject(reader_, static_cast<DWORD>(stallSeconds_) * 1000) == WAIT_TIMEOUT) {
      endTree();
      stopReader(5000);
    }
    // Ended: what it had taken may have been printed.
    if (!problem_.empty()) return jobFailure(destination_, problem_, taken_, offered_);
    const std::string said = firstLine(complaints_->said());
    if (status != 0) return printFailure(destination_, endedWithStatus(status, status == kCommandNotFound, said));
    if (taken_ < offered_) return jobFailure(destination_, stoppedReadingAfter(taken_, offered_), taken_, offered_);
    return {};
  }

 private:
  void start() {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    // The report's pipe: ours overlapped (so a stall can be timed), the
    // command's end inherited as its standard input. It holds nothing of
    // its own, so that what a write counts is what the command has read:
    // the notice for a command that stalls says how much it took.
    static long pipes = 0;
    const std::wstring name = L"\\\\.\\pipe\\tarvo-belko-report-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(::InterlockedIncrement(&pipes));
    input_ = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 0, 0, nullptr);
    if (input_ == INVALID_HANDLE_VALUE) {
      problem_ = errorText(::GetLastError());
      return;
    }
    HANDLE commandInput =
        ::CreateFileW(name.c_str(), GENERIC_READ, 0, &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE errorsWrite = INVALID_HANDLE_VALUE;
    if (commandInput == INVALID_HANDLE_VALUE || !::CreatePipe(&complaints_->pipe, &errorsWrite, &inherited, 0)) {
      problem_ = errorText(::GetLastError());
      if (commandInput != INVALID_HANDLE_VALUE) ::CloseHandle(commandInput);
      closeInput();
      return;
    }
    ::SetHandleInformation(complaints_->pipe, HANDLE_FLAG_INHERIT, 0);
    // The command's own output would spoil the screen: it goes nowhere.
    HANDLE nowhere = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    job_ = ::CreateJobObjectW(nullptr, nullptr);
    if (job_ != nullptr) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      ::SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = commandInput;
    startup.hStdOutput = nowhere;
    startup.hStdError = errorsWrite;
    // cmd /d: no AutoRun commands; /s /c "...": the rest as it is.
    std::wstring commandLine = L"cmd.exe /d /s /c \"" + wide(destination_.target) + L"\"";
    wchar_t system[MAX_PATH] = {};
    std::wstring shell = L"cmd.exe";
    if (const UINT n = ::GetSystemDirectoryW(system, MAX_PATH); n > 0 && n < MAX_PATH)
      shell = std::wstring(system) + L"\\cmd.exe";
    PROCESS_INFORMATION started = {};
    // A console of its own, without a window: a command that reads the
    // keyboard (a pager) cannot take the keys typed at the program's
    // console, not even after it has been ended.
    const BOOL ran = ::CreateProcessW(shell.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    const DWORD error = ::GetLastError();
    ::CloseHandle(commandInput);
    ::CloseHandle(errorsWrite);
    if (nowhere != INVALID_HANDLE_VALUE) ::CloseHandle(nowhere);
    if (!ran) {
      problem_ = couldNotBeRun(errorText(error));
      closeInput();
      return;
    }
    if (job_ != nullptr) ::AssignProcessToJobObject(job_, started.hProcess);
    ::ResumeThread(started.hThread);
    ::CloseHandle(started.hThread);
    process_ = started.hProcess;
    auto* shared = new std::shared_ptr<Complaints>(complaints_);
    reader_ = ::CreateThread(nullptr, 0, &CommandJob::gatherComplaints, shared, 0, nullptr);
    if (reader_ == nullptr) delete shared;
  }

  // On a thread of its own: the command's error output, kept up to 4 KiB,
  // until everything that has it closes it.
  // It shares what it gathers with the job, so a reader that cannot be
  // stopped (something outside the job keeps the pipe open) is left to end
  // by itself, safely.
  static DWORD WINAPI gatherComplaints(void* shared) {
    const std::shared_ptr<Complaints> complaints = *static_cast<std::shared_ptr<Complaints>*>(shared);
    delete static_cast<std::shared_ptr<Complaints>*>(shared);
    char said[512];
    DWORD n = 0;
    while (::ReadFile(complaints->pipe, said, sizeof said, &n, nullptr) && n > 0) complaints->add(said, n);
    return 0;
  }

  // Waits up to the time for the reader thread to end, then ends its read,
  // so that what it gathered is never read while it may still write.
  void stopReader(DWORD milliseconds) {
    if (reader_ == nullptr) return;
    if (::WaitForSingleObject(reader_, milliseconds) != WAIT_TIMEOUT) return;
    for (int attempt = 0; attempt < 20; ++attempt) {
      ::CancelSynchronousIo(reader_);
      if (::WaitForSingleObject(reader_, 50) != WAIT_TIMEOUT) return;
    }
  }

  // The command and everything it has started.
  void endTree() {
    if (job_ != nullptr) ::TerminateJobObject(job_, 1);
    if (process_ != nullptr) ::TerminateProcess(process_, 1);
    closeInput();
  }

  void closeInput() {
    if (input_ != INVALID_HANDLE_VALUE) ::CloseHandle(input_);
    input_ = INVALID_HANDLE_VALUE;
  }

  PrinterDestination destination_;
  int stallSeconds_;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE process_ = nullptr;
  HANDLE job_ = nullptr;
  HANDLE reader_ = nullptr;
  bool finished_ = false;
  size_t offered_ = 0;
  size_t taken_ = 0;
  // What it says on its error output, up to 4 KiB.
  struct Complaints {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    std::mutex lock;
    std::string text;
    void add(const char* bytes, DWORD n) {
      const std::lock_guard<std::mutex> hold(lock);
      if (text.size() < 4096) text.append(bytes, n);
    }
    std::string said() {
      const std::lock_guard<std::mutex> hold(lock);
      return text;
    }
    ~Complaints() {
      if (pipe != INVALID_HANDLE_VALUE) ::CloseHandle(pipe);
    }
  };
  std::shared_ptr<Complaints> complaints_ = std::make_shared<Complaints>();
  std::string problem_;
};

// The name of the default printer, or why there is none.
bool defaultPrinter(std::wstring& name, std::string& problem) {
  DWORD size = 0;
  ::GetDefaultPrinterW(nullptr, &size);
  if (size == 0) {
    problem = "there is no default printer";
    return false;
  }
  name.assign(size, L'\0');
  if (!::GetDefaultPrinterW(name.data(), &size)) {
    problem = "there is no default printer";
    return false;
  }
  name.resize(wcslen(name.c_str()));
  return true;
}

// A printer by its name (the default one when the name is empty), sent the
// bytes as they are (RAW): a printer that takes plain text prints them with
// its own set-up commands.
class RawPrinterJob : public PrintJob {
 public:
  explicit RawPrinterJob(const PrinterDestination& destination) : destination_(destination) {
    std::wstring name = wide(destination.target);
    if (name.empty() && !defaultPrinter(name, problem_)) return;
    if (!::OpenPrinterW(name.data(), &printer_, nullptr)) {
      printer_ = nullptr;
      problem_ = "the printer \"" + utf8(name.c_str(), static_cast<int>(name.size())) +
                 "\" could not be opened: " + errorText(::GetLastError());
      return;
    }
    wchar_t document[] = L"Report";
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W info = {document, nullptr, raw};
    if (::StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
      problem_ = errorText(::GetLastError());
      return;
    }
    started_ = true;
  }
  ~RawPrinterJob() override {
    if (started_) {
      ::AbortPrinter(printer_);  // dropped unfinished: nothing printed in part
      started_ = false;
    }
    if (printer_ != nullptr) ::ClosePrinter(printer_);
  }

  void write(std::string_view bytes) override {
    offered_ += bytes.size();
    while (!bytes.empty() && problem_.empty()) {
      DWORD written = 0;
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 64 * 1024));
      if (!::WritePrinter(printer_, const_cast<char*>(bytes.data()), piece, &written) || written == 0) {
        problem_ = errorText(::GetLastError());
        break;
      }
      taken_ += written;
      bytes.remove_prefix(written);
    }
  }

  Status finish() override {
    if (started_ && problem_.empty()) {
      started_ = false;
      if (!::EndDocPrinter(printer_)) problem_ = errorText(::GetLastError());
    }
    if (!problem_.empty()) return jobFailure(destination_, problem_, taken_, offered_);
    return {};
  }

 private:
  PrinterDestination destination_;
  HANDLE printer_ = nullptr;
  bool started_ = false;
  size_t offered_ = 0;
  size_t taken_ = 0;
  std::string problem_;
};

// The default printer through Windows' own printing (GDI), so that any
// printer, one that takes only its driver's language and "Microsoft Print
// to PDF" among them, gets a readable report: the report's pages
// (reportPages) drawn in Courier New, sized so that the widest line (at
// least 80 columns) and 66 lines fit within half-inch margins; a page that
// is full goes on on the next sheet.
class DrawnJob : public PrintJob {
  static constexpr const char* kSomePagesMayHaveBeenPrinted = "Some of the report may have been printed.";

 public:
  explicit DrawnJob(const PrinterDestination& destination) : destination_(destination) {}
  ~DrawnJob() override {
    if (font_ != nullptr) ::DeleteObject(font_);
    if (dc_ != nullptr) ::DeleteDC(dc_);
  }

  void write(std::string_view bytes) override { report_ += bytes; }

  Status finish() override {
    std::wstring name;
    std::string problem;
    if (!defaultPrinter(name, problem)) return printFailure(destination_, problem);
    dc_ = ::CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
    if (dc_ == nullptr)
      return printFailure(destination_, "the printer \"" + utf8(name.c_str(), static_cast<int>(name.size())) +
                                            "\" could not be opened: " + errorText(::GetLastError()));
    const int marginX = ::GetDeviceCaps(dc_, LOGPIXELSX) / 2;
    const int marginY = ::GetDeviceCaps(dc_, LOGPIXELSY) / 2;
    const int width = std::max(::GetDeviceCaps(dc_, HORZRES) - 2 * marginX, 1);
    const int height = std::max(::GetDeviceCaps(dc_, VERTRES) - 2 * marginY, 1);
    const int columns = std::max(kPageColumns, widestLine(reportPages(report_, kPageLines)));
    const int lineHeight = fitFont(width, height, columns);
    if (lineHeight <= 0) return printFailure(destination_, "no font could be set up for it");
    const std::vector<PrintedPage> pages = reportPages(report_, std::max(height / lineHeight, 1));

    if (pages.empty()) return {};  // nothing to put on paper

    DOCINFOW document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = L"Report";
    if (::StartDocW(dc_, &document) <= 0) return printFailure(destination_, errorText(::GetLastError()));
    int pagesDone = 0;
    for (const PrintedPage& page : pages) {
      bool drawn = ::StartPage(dc_) > 0;
      ::SelectObject(dc_, font_);  // StartPage may reset what is selected
      for (size_t k = 0; drawn && k < page.size(); ++k) {
        const std::wstring text = wide(page[k]);
        if (!text.empty())
          drawn = ::TextOutW(dc_, marginX, marginY + static_cast<int>(k) * lineHeight, text.c_str(),
                             static_cast<int>(text.size())) != FALSE;
      }
      if (!drawn || ::EndPage(dc_) <= 0) {
        const DWORD error = ::GetLastError();
        ::AbortDoc(dc_);
        if (pagesDone > 0) return printedInPart(destination_, errorText(error), kSomePagesMayHaveBeenPrinted);
        return printFailure(destination_, errorText(error));
      }
      ++pagesDone;
    }
    if (::EndDoc(dc_) <= 0) {
      return printedInPart(destination_, errorText(::GetLastError()), kSomePagesMayHaveBeenPrinted);
    }
    return {};
  }

 private:
  // Selects the largest Courier New whose lines fit the height kPageLines
  // times and whose characters fit the width `columns` times; its line
  // height in device units, 0 when none could be made.
  int fitFont(int width, int height, int columns) {
    int cell = std::max(height / kPageLines, 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (font_ != nullptr) ::DeleteObject(font_);
      font_ = ::CreateFontW(cell, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
      if (font_ == nullptr) return 0;
      ::SelectObject(dc_, font_);
      TEXTMETRICW metrics = {};
      if (!::GetTextMetricsW(dc_, &metrics)) return 0;
      const int characterWidth = std::max<int>(metrics.tmAveCharWidth, 1);
      if (characterWidth * columns <= width || cell == 1)
        return std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
      cell = std::max(1, static_cast<int>(static_cast<long long>(cell) * width / (characterWidth * columns)));
    }
    TEXTMETRICW metrics = {};
    return ::GetTextMetricsW(dc_, &metrics) ? std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1) : 0;
  }

  PrinterDestination destination_;
  std::string report_;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace

std::unique_ptr<PrintJob> startSystemJob(const PrinterDestination& destination, int stallSeconds) {
  switch (destination.kind) {
    case PrinterDestination::Kind::File: return std::make_unique<FileJob>(destination, stallSeconds);
    case PrinterDestination::Kind::Command: return std::make_unique<CommandJob>(destination, stallSeconds);
    case PrinterDestination::Kind::RawPrinter: return std::make_unique<RawPrinterJob>(destination);
    case PrinterDestination::Kind::Spooler: break;
  }
  return std::make_unique<DrawnJob>(destination);
}

}  // namespace platform
