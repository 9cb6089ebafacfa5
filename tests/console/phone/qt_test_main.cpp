#include <QCoreApplication>

#include <gtest/gtest.h>

// These tests run the real event loop: sockets, posted events.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
