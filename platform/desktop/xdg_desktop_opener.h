#pragma once

#include "platform/desktop/desktop_opener.h"

namespace quorvel {

// Hands the file to the freedesktop launcher, started directly with the path
// as its one argument: no shell sees the name, so spaces, quotes or "$(...)"
// in it are just characters of the name.
class XdgDesktopOpener final : public DesktopOpener {
public:
    explicit XdgDesktopOpener(QString launcher = QStringLiteral("xdg-open"));
    void openFile(const QString& path) override;

private:
    QString m_launcher;
};

} // namespace quorvel
