// The two buttons of the real window reach the workbook handlers.
#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/main_window.h"
#include "tests/support/fakes.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(WorkbookButtons, ImportAndExportOpenTheirDialogs)
{
    MainWindow window;
    FakeServices fakes;
    FakeFileChooser chooser;
    FakeDesktopOpener opener;
    Console console{window,
                    ConsoleServices{fakes.clock, fakes.hotkeys, fakes.clipboard, fakes.boxes, chooser, opener}};
    // The window gets the console's own table before the events are bound and the console starts,
    // so the clicks below run against a fully wired window.
    window.setCustomerTable(console.table());
    bindEvents(window, console);
    console.start(0);
    window.show();
    ASSERT_EQ(window.windowGetSize(), QSize(250, 179));

    // No answer was queued, and the fake chooser treats an empty queue as a cancel.
    window.button(ButtonId::Import)->click(); // cancelled
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].mode, FileChooser::Mode::Open);
    // Import enlarges the window even when its dialog is cancelled.
    EXPECT_EQ(window.windowGetSize(), QSize(434, 636));

    window.button(ButtonId::Export)->click(); // cancelled
    ASSERT_EQ(chooser.requests.size(), 2);
    EXPECT_EQ(chooser.requests[1].mode, FileChooser::Mode::Save);
    // Two cancelled dialogs must leave no message box.
    EXPECT_TRUE(fakes.boxes.boxes.isEmpty());
}

} // namespace
} // namespace quorvel::test
