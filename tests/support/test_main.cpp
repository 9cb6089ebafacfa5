// The one gtest main of the tests: a QApplication (offscreen, or the test's
// own Xvfb) around the run, so that a test may use the event loop, sockets,
// processes and widgets alike.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
