#pragma once

#include <QtGlobal>

namespace quorvel {

// Waits `amount` units without freezing the window: the thread sleeps until
// the time is up or an event arrives, dispatches what arrived, and sleeps
// again. Units: 0 milliseconds, 1 seconds, 2 minutes, 3 hours; any other
// value n makes the amount count in n milliseconds. A product of 0 or less
// returns at once. Always true.
//
// A handler that runs inside the wait may wait itself; the outer wait goes
// on only once the inner one is over, and returns at once if its own time
// has passed meanwhile. So a wait lasts at least its own time and at least as
// long as whatever ran inside it. No event cuts it short, a quit request
// included: that stays for the main loop.
bool preciseDelay(int amount = 0, int unit = 0);

// The wait as a signed count of 100 ns intervals, negative meaning "from
// now": amount x milliseconds per unit x -10000, truncated toward zero.
// 0 or more means the wait is already over.
qint64 preciseDelayDueTime(int amount, int unit);

} // namespace quorvel
