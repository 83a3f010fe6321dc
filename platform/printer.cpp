// being written
#include "platform/printer.h"
