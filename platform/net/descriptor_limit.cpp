/*
 * Reads the process's soft RLIMIT_NOFILE and raises it to the hard limit, which needs no
 * privilege.
 */
#include "platform/net/descriptor_limit.h"

#include <sys/resource.h>

namespace quorvel {
namespace {

long softLimitOf(const rlimit& limit)
{
    // An unlimited soft limit is reported as 2^30, a finite number that callers can compare and
    // subtract from.
    return limit.rlim_cur == RLIM_INFINITY ? 1L << 30 : long(limit.rlim_cur);
}

} // namespace

long raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // When the raise is refused, the old soft limit is still returned.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return softLimitOf(limit);
}

long descriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    return softLimitOf(limit);
}

} // namespace quorvel
