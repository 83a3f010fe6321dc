// The Windows printer jobs (first step: every job fails with a notice).
#include "platform/printer_backend.h"

namespace platform {

namespace {
class FailedJob : public PrintJob {
 public:
  explicit FailedJob(const PrinterDestination& destination) : destination_(destination) {}
  void write(std::string_view) override {}
  PrintOutcome finish() override { return printFailure(destination_, "printing is not built yet on Windows"); }

 private:
  PrinterDestination destination_;
};
}  // namespace

std::unique_ptr<PrintJob> startSystemJob(const PrinterDestination& destination, int) {
  return std::make_unique<FailedJob>(destination);
}

}  // namespace platform
