// being written
#include "platform/console_session.h"
