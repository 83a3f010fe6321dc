#pragma once

#include <memory>
#include <string>

#include "platform/base/result.h"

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
// The same for a destination that took some of the report first: `reached`
// (partlyTaken) goes on the notice's line of its own.
Status printedInPart(const PrinterDestination& destination, const std::string& reason, const std::string& reached);
// A job's problem after the destination took `taken` of the report's
// `offered` bytes: printedInPart, saying how much, when it took some;
// otherwise printFailure.
Status jobFailure(const PrinterDestination& destination, const std::string& reason, size_t taken, size_t offered);

// The reasons a job fails for, in the same words on every system.
std::string tookNothingFor(int stallSeconds);             // a file or device
std::string didNotTakeTheReportWithin(int stallSeconds);  // a command
std::string didNotEndWithin(int stallSeconds);
std::string couldNotBeRun(const std::string& why);
std::string stoppedReadingAfter(size_t taken, size_t offered);
// A command's status that is not 0, whether to say that the command was not
// found, and the first line it said (may be empty).
std::string endedWithStatus(unsigned long status, bool commandNotFound, const std::string& said);
std::string noCommandGiven();
// The first line of what a command said on its error output, without the
// blanks around it.
std::string firstLine(const std::string& text);

}  // namespace platform
