#include "platform/desktop/x11_hotkeys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace quorvel {
namespace {

constexpr quint16 kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 kIgnoredMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// Ctrl, Shift and Alt onto the X modifier masks; 0 for none of them or for
// any other modifier, which the console does not grab.
quint16 x11Modifiers(Qt::KeyboardModifiers modifiers)
{
    constexpr Qt::KeyboardModifiers kGrabbable = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    if (modifiers & ~kGrabbable)
        return 0;
    quint16 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    return mask;
}

// The function keys F1..F35 map onto the X keysyms XK_F1.. (0xFFBE..), digits
// and letters onto their lower-case keysyms; other keys are not grabbed.
quint32 keysymFor(Qt::Key key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xFFBE + quint32(key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return quint32(key | 0x20); // the lower-case keysym
    return 0;
}

// "Ctrl+F11" for Ctrl and F11.
QByteArray keyName(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    QByteArray name;
    if (modifiers & Qt::ControlModifier)
        name += "Ctrl+";
    if (modifiers & Qt::ShiftModifier)
        name += "Shift+";
    if (modifiers & Qt::AltModifier)
        name += "Alt+";
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        name += "F" + QByteArray::number(key - Qt::Key_F1 + 1);
    else
        name += QByteArray(1, char(key));
    return name;
}

// A refused key stays unregistered and nothing is shown in the window, but
// the operator who starts the console from a terminal learns why the key
// is dead (Xfce, for one, binds Ctrl+F11 and Ctrl+F12 to workspaces).
void reportRefused(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    std::fprintf(stderr, "quorvel: the hot key %s could not be registered: another program holds it\n",
                 keyName(modifiers, key).constData());
}

} // namespace

X11Hotkeys::X11Hotkeys(QObject* parent) : Hotkeys(parent)
{
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        m_connection = x11->connection();
        if (m_connection) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
            qGuiApp->installNativeEventFilter(this);
        }
    }
}

X11Hotkeys::~X11Hotkeys()
{
    if (!m_connection || !qGuiApp)
        return;
    qGuiApp->removeNativeEventFilter(this);
    for (const Grab& g : std::as_const(m_grabs))
        for (const quint16 locks : kLockMasks)
            xcb_ungrab_key(m_connection, g.keycode, m_root, g.modifiers | locks);
    xcb_flush(m_connection);
}

quint8 X11Hotkeys::keycodeFor(Qt::Key key) const
{
    const quint32 keysym = keysymFor(key);
    if (!keysym)
        return 0;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const quint8 first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, quint8(count)), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    quint8 found = 0;
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < perCode && !found; ++j)
            if (syms[i * perCode + j] == keysym)
                found = quint8(first + i);
    std::free(reply);
    return found;
}

int X11Hotkeys::hotkeyRegister(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    const int id = m_nextId++;
    if (!m_connection)
        return 0;
    const quint8 keycode = keycodeFor(key);
    const quint16 mask = x11Modifiers(modifiers);
    if (!keycode || !mask)
        return 0;
    bool refused = false;
    for (const quint16 locks : kLockMasks) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, mask | locks, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Let go of whatever part of the combination was granted.
        for (const quint16 locks : kLockMasks)
            xcb_ungrab_key(m_connection, keycode, m_root, mask | locks);
        xcb_flush(m_connection);
        reportRefused(modifiers, key);
        return 0;
    }
    m_grabs.append({id, keycode, mask});
    return id;
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const quint16 state = key->state & ~kIgnoredMasks & 0xFF;
    for (const Grab& g : std::as_const(m_grabs)) {
        if (g.keycode == key->detail && g.modifiers == state) {
            emit pressed(g.id);
            return true;
        }
    }
    return false;
}

} // namespace quorvel
