#pragma once

#include <QStringList>

namespace quorvel {

// The computer's IPv4 addresses in dotted decimal, as a look-up of its own
// host name gives them, at most ten, loopback addresses left out (a Debian
// host name resolves to 127.0.1.1, which no phone can reach). When the
// look-up yields nothing else, the network interfaces' addresses are used.
QStringList netGetLocalIps();

} // namespace quorvel
