#pragma once

// The window's sizes and the console's intervals, in one place: the window
// is laid out for them, and the dialing and the timers are paced by them.

namespace quorvel {

// Outer sizes of the main window in pixels, frame and caption included.
// The window is built at the full size, which shows the grid and the outcome
// buttons; before it is first shown it shrinks to the compact size, which
// shows the upper band of controls only.
constexpr int kFullWindowWidth = 434;
constexpr int kFullWindowHeight = 636;
constexpr int kCompactWindowWidth = 250;
constexpr int kCompactWindowHeight = 179;
// Batch mode makes the window this high at its width, bringing the grid into view.
constexpr int kBatchWindowHeight = kFullWindowHeight;
// An import makes the window this size, so the table and the outcome buttons are in view.
constexpr int kImportWindowWidth = kFullWindowWidth;
constexpr int kImportWindowHeight = kFullWindowHeight;
// Where the window first appears on the screen.
constexpr int kWindowLeft = 50;
constexpr int kWindowTop = 50;

// The tick of both timers: the safety timer from start on, the batch timer
// while a batch runs.
constexpr int kBatchTickMs = 500;
// The fewest whole seconds between two dials, single or batch.
constexpr double kSafetyIntervalSec = 5.0;
// Real numbers are compared within this: a >= b is tested as a - b >= -1e-7.
constexpr double kCompareTolerance = 1e-7;

} // namespace quorvel
