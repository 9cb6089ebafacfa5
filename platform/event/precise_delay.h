#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

namespace quorvel {

// What `amount` counts in. Any other value n counts it in n milliseconds
// (DelayUnit(7): 7 ms), a zero or negative n included.
enum class DelayUnit : int { Milliseconds = 0, Seconds = 1, Minutes = 2, Hours = 3 };

// Waits `amount` units without freezing the window: the thread sleeps until
// the time is up or an event arrives, dispatches what arrived, and sleeps
// again. A product of 0 or less returns at once. Always true.
//
// A handler that runs inside the wait may wait itself; the outer wait goes
// on only once the inner one is over, and returns at once if its own time
// has passed meanwhile. So a wait lasts at least its own time and at least as
// long as whatever ran inside it. No event cuts it short, a quit request
// included: that stays for the main loop.
bool preciseDelay(int amount = 0, DelayUnit unit = DelayUnit::Milliseconds);

// The wait as a signed count of 100 ns intervals, negative meaning "from
// now": amount x milliseconds per unit x -10000, truncated toward zero.
// 0 or more means the wait is already over.
qint64 preciseDelayDueTime(int amount, DelayUnit unit);

// A wait in which the window goes on handling its events. The workbook
// import and export close with two of a second each; they take the wait as
// a function so that their tests can pass it without waiting real time.
using ResponsiveWait = std::function<void(std::chrono::milliseconds)>;

// The real wait: preciseDelay for that many milliseconds.
void waitResponsively(std::chrono::milliseconds time);

} // namespace quorvel
