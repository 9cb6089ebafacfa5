#pragma once

#include <QObject>

namespace quorvel {

// System-wide hot keys. hotkeyRegister() gives a distinct non-zero id for each
// key taken, or 0 for a key the system refuses; ids are counted per run from
// 33001 and a refused call uses up its number too. A press of a registered
// key, in whichever application, emits pressed(id) on the UI thread.
class Hotkeys : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstId = 33001;

    using QObject::QObject;
    // `modifiers` is a combination of Ctrl, Shift and Alt, at least one of
    // them; other modifiers are refused.
    virtual int hotkeyRegister(Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;

signals:
    void pressed(int id);
};

} // namespace quorvel
