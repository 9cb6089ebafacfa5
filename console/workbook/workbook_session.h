#pragma once

#include "console/workbook/precise_delay.h"

namespace quorvel {

// The close of every import and export: two one-second pauses, the rhythm
// the operator knows, in which the window, the timers and the phone link
// carry on as usual.
inline void endWorkbookSession()
{
    constexpr int kPauseMs = 1000;
    preciseDelay(kPauseMs);
    preciseDelay(kPauseMs);
}

} // namespace quorvel
