#pragma once

namespace quorvel {

// The program: starts the application, builds the console and its window,
// runs the event loop until the window is closed. Always returns 0.
int consoleEntry(int argc, char** argv);

} // namespace quorvel
