#include "console/app/console_entry.h"

#include "console/app/console.h"
#include "console/app/event_bindings.h"
#include "console/app/main_window.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/qt_chinese_translation.h"
#include "platform/desktop/qt_clipboard.h"
#include "platform/desktop/qt_file_chooser.h"
#include "platform/desktop/qt_message_boxes.h"
#include "platform/desktop/x11_hotkeys.h"
#include "platform/desktop/xdg_desktop_opener.h"
#include "platform/net/descriptor_limit.h"

#include <QApplication>

namespace quorvel {
namespace {

void emptyStartupHook() {}

int programStartup()
{
    emptyStartupHook();
    // Room for a thousand peers besides the window and its file dialog.
    raiseDescriptorLimit();
    return 0;
}

} // namespace

int consoleEntry(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // Closing the window ends the console at once: nothing asks, nothing is saved.
    QApplication::setQuitOnLastWindowClosed(true);
    installQtChineseTranslation(app);

    programStartup();

    // The window and its controls, still hidden.
    MainWindow window;
    SystemClock clock;
    X11Hotkeys hotkeys;
    QtClipboard clipboard;
    QtMessageBoxes boxes(&window);
    QtFileChooser fileChooser(&window);
    XdgDesktopOpener desktopOpener;
    Console console(window, ConsoleServices{clock, hotkeys, clipboard, boxes, fileChooser, desktopOpener});
    window.setCustomerTable(console.table());
    bindEvents(window, console);
    // The server and the safety timer start, then the creation handler runs.
    console.start();
    window.show();

    QApplication::exec();
    // The console object releases the phone list and the local address as it goes.
    return 0;
}

} // namespace quorvel
