// A gtest main with a QApplication (offscreen or the test's own Xvfb), for
// tests that need an event loop, sockets or widgets.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
