#pragma once

#include "platform/event/precise_delay.h"

namespace quorvel {

// The close of every import and export: two one-second pauses, the rhythm
// the operator knows, in which the window, the timers and the phone link
// carry on as usual.
inline void endWorkbookSession(const ResponsiveWait& pause)
{
    constexpr std::chrono::milliseconds kPause{1000};
    pause(kPause);
    pause(kPause);
}

} // namespace quorvel
