#pragma once

namespace platform {

// Milliseconds on a clock that never goes back (not the time of day), for
// timing waits and stalls; only differences between two readings mean anything.
long millisecondsNow();

}  // namespace platform
