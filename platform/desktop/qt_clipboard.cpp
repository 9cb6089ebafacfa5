/*
 * Reads the system clipboard through Qt, not the X11 mouse selection.
 */
#include "platform/desktop/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quorvel {

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace quorvel
