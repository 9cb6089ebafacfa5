#pragma once

#include <functional>

namespace quorvel {

// Lets pending events run. Long pieces of work on the one thread call it
// between their steps so the window, the timers and the phones go on being
// handled meanwhile; tests pass one that counts the calls.
using YieldToEvents = std::function<void()>;

// QCoreApplication::processEvents(); does nothing without an application.
void processPendingEvents();

} // namespace quorvel
