#pragma once

#include <QMargins>

#include <optional>

class QWindow;

namespace quorvel {

// The frame the window manager has put round a mapped top-level window, as
// it reports it in _NET_FRAME_EXTENTS (left, right, top, bottom). Nothing
// when there is no X11 connection or the window manager reports none.
std::optional<QMargins> x11FrameExtents(const QWindow& window);

} // namespace quorvel
