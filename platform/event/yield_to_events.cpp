/*
 * Dispatches the calling thread's pending events and returns without waiting for more.
 */
#include "platform/event/yield_to_events.h"

#include <QCoreApplication>

namespace quorvel {

void processPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace quorvel
