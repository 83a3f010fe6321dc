#pragma once

// What each operating system's printer backend gives the portable printer
// (see printer_system.h), with the printer's types it works with.
#include "platform/printer.h"
#include "platform/printer_system.h"
