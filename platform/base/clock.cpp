/*
 * Reads the steady clock as whole milliseconds in a long, cutting off any fraction.
 */
#include "platform/base/clock.h"

#include <chrono>

namespace platform {

long millisecondsNow() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  return static_cast<long>(duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform
