#pragma once

namespace quorvel {

class Console;
class MainWindow;

// Binds every control event of the window to its handler. The events that
// come from no widget (the server, the timers, the hot keys) the console
// binds itself as it starts.
void bindEvents(MainWindow& window, Console& console);

} // namespace quorvel
