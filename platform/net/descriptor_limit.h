#pragma once

namespace quorvel {

// Raises the soft limit on open descriptors to the hard one. A desktop
// session starts programs with a soft limit of 1,024, which a thousand idle
// peers fill; the hard limit is usually far higher. Returns the soft limit
// in force afterwards (0 if it cannot be read).
long raiseDescriptorLimit();

// The soft limit on open descriptors now in force; 0 if it cannot be read.
long descriptorLimit();

} // namespace quorvel
