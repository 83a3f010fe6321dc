#pragma once

#include "gas/study.h"
#include "platform/printing/printer.h"

// The printed report of a pass: the header, the table of the points, the
// projection rows and the abandonment figure, paged by a line counter.

namespace tarvo {

// Sends the pass's report to the printer as one job, written as it is made
// and never held whole; what became of the job.
platform::Status printReport(platform::Printer& printer, const GasWellStudy& study);

}  // namespace tarvo
