#pragma once

namespace platform {

// For a POSIX backend's long waits that are not waits for a key (a print
// command that takes its time): when the window was resized, or the
// program has come back from a stop, since the terminal was last looked
// after, the screen is drawn again at once, or a window too small gets its
// notice. Call it when such a wait is interrupted (EINTR); it does nothing
// otherwise, and nothing without a console session.
void lookAfterTerminalWhileBusy();

}  // namespace platform
