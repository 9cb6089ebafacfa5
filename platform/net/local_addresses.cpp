/*
 * Collects the machine's non-loopback IPv4 addresses as text, from the resolver first and from the
 * network interfaces only if that gives nothing. Both sources drop duplicates and keep the order
 * found; the cap is applied once, to the finished list.
 */
#include "platform/net/local_addresses.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace quorvel {
namespace {

constexpr int kMaxAddresses = 10;

bool isLoopback(const QHostAddress& a)
{
    return a.isLoopback();
}

QStringList hostNameAddresses()
{
    char name[256] = {};
    // The last byte stays zero, so the name is terminated even if it was cut.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo would list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0)
        return {};
    QStringList out;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        const auto* sin = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
        const QHostAddress a(ntohl(sin->sin_addr.s_addr));
        if (!isLoopback(a) && !out.contains(a.toString()))
            out << a.toString();
    }
    ::freeaddrinfo(found);
    return out;
}

QStringList interfaceAddresses()
{
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !isLoopback(a) && !out.contains(a.toString()))
            out << a.toString();
    return out;
}

} // namespace

QStringList netGetLocalIps()
{
    QStringList list = hostNameAddresses();
    // A failed look-up also arrives here as an empty list.
    if (list.isEmpty())
        list = interfaceAddresses();
    return list.mid(0, kMaxAddresses);
}

} // namespace quorvel
