#pragma once

#include <memory>
#include <string>

#include "platform/printer.h"

// What each operating system's printer backend gives the portable printer.
namespace platform {

// A job to the destination (a file or device, a command, or the system's
// spooler), as SystemPrinter::startJob describes it.
std::unique_ptr<PrintJob> startSystemJob(const PrinterDestination& destination, int stallSeconds);

// "The report could not be printed to <destination>: <reason>".
PrintOutcome printFailure(const PrinterDestination& destination, const std::string& reason);

}  // namespace platform
