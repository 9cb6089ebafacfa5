#pragma once

// The real window and console, started as the program starts them, with
// the desktop pieces faked.

#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/main_window.h"
#include "tests/support/fakes.h"

#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel::test {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setCustomerTable(console.table());
        bindEvents(window, console);
        console.start(0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The control whose object name is `name`; a failure when there is none.
    template <typename W = QWidget>
    W* control(const char* name) const
    {
        auto* w = window.findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    MainWindow window;
    FakeServices fakes;
    Console console{window, ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, fakes.boxes, fakes.chooser,
                                            fakes.opener}};
};

} // namespace quorvel::test
