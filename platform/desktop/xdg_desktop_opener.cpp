#include "platform/desktop/xdg_desktop_opener.h"

#include <QFileInfo>
#include <QProcess>

namespace quorvel {

XdgDesktopOpener::XdgDesktopOpener(QString launcher) : m_launcher(std::move(launcher)) {}

void XdgDesktopOpener::openFile(const QString& path)
{
    // An absolute path starts with "/", so the launcher never mistakes a
    // file named "-x.xls" for an option.
    QProcess::startDetached(m_launcher, {QFileInfo(path).absoluteFilePath()});
}

} // namespace quorvel
