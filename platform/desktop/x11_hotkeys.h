#pragma once

#include "platform/desktop/hotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QList>

struct xcb_connection_t;

namespace quorvel {

// System-wide hot keys on X11: a passive grab of the key on the root window,
// once for each combination of the lock keys (Caps Lock, Num Lock), so the
// key works whatever their state. A grab that the server refuses (another
// client holds the key) gives 0. Without an X11 connection every
// registration is refused.
class X11Hotkeys final : public Hotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Hotkeys(QObject* parent = nullptr);
    ~X11Hotkeys() override;

    int hotkeyRegister(Qt::KeyboardModifiers modifiers, Qt::Key key) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        int id;
        quint8 keycode;
        quint16 modifiers;
    };

    quint8 keycodeFor(Qt::Key key) const;

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    int m_nextId = kFirstId;
    QList<Grab> m_grabs;
};

} // namespace quorvel
