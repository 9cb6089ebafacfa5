/*
 * Checks what netGetLocalIps returns on whatever machine runs the test: at most ten entries, each
 * a parsable IPv4 address outside loopback, none repeated. An empty list passes too.
 */
#include "platform/net/local_addresses.h"

#include <QHostAddress>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(LocalAddresses, AtMostTenIPv4AddressesNoLoopback)
{
    const QStringList list = netGetLocalIps();
    EXPECT_LE(list.size(), 10);
    for (const QString& text : list) {
        QHostAddress a;
        ASSERT_TRUE(a.setAddress(text)) << text.toStdString();
        EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol);
        EXPECT_FALSE(a.isLoopback()) << text.toStdString();
    }
    EXPECT_EQ(list.size(), QSet<QString>(list.begin(), list.end()).size()) << "no address twice";
}
