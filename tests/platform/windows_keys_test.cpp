#include "platform/windows_keys.h"
#include <gtest/gtest.h>
