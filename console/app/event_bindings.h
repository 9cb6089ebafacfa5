#pragma once

namespace quorvel {

class Console;
class MainWindow;

// Binds every control event the console handles to its handler.
void bindEvents(MainWindow& window, Console& console);

// The events that come from no widget: the two timers and the hot keys.
// bindEvents binds them too; core tests, which have no window, bind only these.
void bindConsoleEvents(Console& console);

} // namespace quorvel
