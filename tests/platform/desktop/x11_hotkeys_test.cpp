/*
 * Registers hot keys on a real X server and presses them with xdotool, so key grabs, modifiers and
 * delivery are tested together. Presses collects the reported ids in order of arrival, and
 * OtherClient takes a key over a separate connection to provoke a refusal. A refused registration
 * returns 0 but still uses up a number, which is why later ids skip ahead.
 */
#include "platform/desktop/x11_hotkeys.h"

#include "tests/support/event_loop.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

using namespace quorvel;
using quorvel::test::waitUntil;

namespace {

void xdotool(const QStringList& args)
{
    // execute() gives a negative value if the tool cannot be started or crashes, so 0 means that
    // it ran and succeeded.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(QLatin1Char(' ')).toStdString();
}

// Another X client, holding a key before the console asks for it.
class OtherClient {
public:
    // The server drops a client's grabs when its connection closes, so this object must live as
    // long as the key is to stay taken.
    OtherClient() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_c); }
    void grab(quint8 keycode, quint16 modifiers)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // The checked request waits for the server's answer, so the grab is in force before the
        // test goes on. A null error means success.
        xcb_generic_error_t* e = xcb_request_check(
            m_c, xcb_grab_key_checked(m_c, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        ASSERT_EQ(e, nullptr);
    }
    quint8 keycodeOf(xcb_keysym_t sym)
    {
        const xcb_setup_t* s = xcb_get_setup(m_c);
        const int n = s->max_keycode - s->min_keycode + 1;
        auto* r =
            xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, s->min_keycode, quint8(n)), nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        quint8 code = 0;
        // The keysyms lie in one flat array, with the same number of entries for each keycode.
        // With min_keycode 8 and 7 entries each, a match at index 15 is keycode 8 + 15 / 7 = 10.
        // The loop stops at the first match; 0, which is no valid keycode, means none was found.
        for (int i = 0; i < n * r->keysyms_per_keycode && !code; ++i)
            if (syms[i] == sym)
                code = quint8(s->min_keycode + i / r->keysyms_per_keycode);
        std::free(r);
        return code;
    }

private:
    xcb_connection_t* m_c;
};

// The ids the hot keys report, as keys are pressed on the X server.
class Presses {
public:
    explicit Presses(Hotkeys& keys)
    {
        QObject::connect(&keys, &Hotkeys::pressed, &keys, [this](int id) { ids << id; });
    }
    // Presses the keys and waits until `count` presses have arrived in all.
    bool press(const char* keys, qsizetype count)
    {
        xdotool({QStringLiteral("key"), QString::fromLatin1(keys)});
        // The count is the total since construction, so a second press in the same test waits for
        // 2.
        return waitUntil([&] { return ids.size() >= count; });
    }

    QList<int> ids;
};

} // namespace

TEST(X11Hotkeys, IdsAreCountedFrom33001AndPressesArriveWithTheirId)
{
    X11Hotkeys keys;
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier, Qt::Key_F11), 33001);
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier, Qt::Key_F12), 33002);

    Presses pressed(keys);
    // The key registered second is pressed first, which shows that the id belongs to the key and
    // not to the order of presses.
    ASSERT_TRUE(pressed.press("ctrl+F12", 1));
    EXPECT_EQ(pressed.ids, QList<int>{33002});

    // With Num Lock on, the key still arrives.
    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
    // X counts Num Lock as a modifier, and a grab for Ctrl alone does not match Ctrl with Num
    // Lock. The lock is switched back afterwards, because its state belongs to the server and
    // would last into later tests.
    ASSERT_TRUE(pressed.press("ctrl+F11", 2));
    EXPECT_EQ(pressed.ids.last(), 33001);
    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});

    // F11 without Ctrl is not the hot key.
    xdotool({QStringLiteral("key"), QStringLiteral("F11")});
    // An absent press gives nothing to wait for, so allow a fixed time in which a wrong one could
    // arrive.
    test::pump(200);
    EXPECT_EQ(pressed.ids.size(), 2);
}

TEST(X11Hotkeys, AKeyHeldByAnotherClientIsRefusedAndUsesUpItsNumber)
{
    OtherClient other;
    // The same key and modifier as the console asks for next; the server does not grant one
    // combination to two clients.
    other.grab(other.keycodeOf(0xFFC8 /* F11 */), XCB_MOD_MASK_CONTROL);
    X11Hotkeys keys;
    testing::internal::CaptureStderr();
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier, Qt::Key_F11), 0);
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier, Qt::Key_F12), 33002);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Ctrl+F11"), std::string::npos) << "one line names the refused key: " << said;
    EXPECT_EQ(said.find("Ctrl+F12"), std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);

    Presses pressed(keys);
    ASSERT_TRUE(pressed.press("ctrl+F12", 1));
    EXPECT_EQ(pressed.ids, QList<int>{33002});
}

TEST(X11Hotkeys, ModifiersAndKeysAreMappedOntoTheServersAndOthersRefused)
{
    X11Hotkeys keys;
    testing::internal::CaptureStderr();
    // Without Ctrl, Shift or Alt, with the Meta key, or a key with no grab: refused, number used up.
    EXPECT_EQ(keys.hotkeyRegister(Qt::NoModifier, Qt::Key_F11), 0);
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_F11), 0);
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier, Qt::Key_Escape), 0);
    // The three refusals above used up 33001 to 33003, so the first accepted key gets 33004.
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Q), 33004);
    EXPECT_EQ(keys.hotkeyRegister(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_7), 33005);
    EXPECT_EQ(keys.hotkeyRegister(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F1), 33006);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "only a key another program holds is reported";

    Presses pressed(keys);
    ASSERT_TRUE(pressed.press("ctrl+alt+q", 1));
    ASSERT_TRUE(pressed.press("shift+alt+7", 2));
    ASSERT_TRUE(pressed.press("ctrl+shift+F1", 3));
    EXPECT_EQ(pressed.ids, QList<int>({33004, 33005, 33006}));

    // The same key with another modifier is not the hot key.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    test::pump(200);
    EXPECT_EQ(pressed.ids.size(), 3);
}
