#pragma once

#include <QString>

namespace quorvel {

// Opens a file in the program the desktop associates with its type, in a
// normal window. Whether that succeeds is the desktop's business: the console
// neither waits for it nor reports it.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void openFile(const QString& path) = 0;
};

} // namespace quorvel
