#pragma once

#include <memory>
#include <string>

#include "platform/result.h"

// What the portable printer asks of the system's printer backend. Only the
// types' names: this header includes none of the printer's own, so that the
// printer and its backend do not include each other.
namespace platform {

class PrintJob;
struct PrinterDestination;

// A job to the destination (a file or device, a command, or the system's
// spooler), as SystemPrinter::startJob describes it. The backend's.
std::unique_ptr<PrintJob> startSystemJob(const PrinterDestination& destination, int stallSeconds);

// "The report could not be printed to <destination>: <reason>". The
// portable printer's, for the backends.
Status printFailure(const PrinterDestination& destination, const std::string& reason);

}  // namespace platform
