#pragma once

#include <QObject>

namespace quorvel {

// System-wide hot keys. register...() gives a distinct non-zero id for each
// key taken, or 0 for a key the system refuses; ids are counted per run from
// 33001 and a refused call uses up its number too. A press of a registered
// key, in whichever application, emits pressed(id) on the UI thread.
class Hotkeys : public QObject {
    Q_OBJECT
public:
    // Modifier codes of the runtime: 1 Ctrl, 2 Shift, 3 Ctrl+Shift, 4 Alt,
    // 5 Ctrl+Alt, 6 Shift+Alt. Virtual-key codes as on Windows (0x7A is F11).
    static constexpr int kCtrl = 1;
    static constexpr int kVkF11 = 0x7A;
    static constexpr int kVkF12 = 0x7B;
    static constexpr int kFirstId = 33001;

    using QObject::QObject;
    virtual int hotkeyRegister(int modifier, int virtualKey) = 0;

signals:
    void pressed(int id);
};

} // namespace quorvel
