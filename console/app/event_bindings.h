#pragma once

namespace quorvel {

class Console;
class MainWindow;

// Binds every control event the console handles to its handler.
void bindEvents(MainWindow& window, Console& console);

} // namespace quorvel
