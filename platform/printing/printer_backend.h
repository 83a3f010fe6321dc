#pragma once

// What each operating system's printer backend gives the portable printer
// (see printer_system.h), with the printer's types it works with.
#include "platform/printing/printer.h"
#include "platform/printing/printer_system.h"
