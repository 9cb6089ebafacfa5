#pragma once

#include <functional>

namespace quorvel {

class Clipboard;
class ConsoleView;
class Hotkeys;
class PhoneLink;
class SafetyInterval;

// The single dial: the clipboard's text to the last phone, under the safety
// interval; and the two system-wide hot keys, which it registers and
// dispatches.
class SingleDial {
public:
    // `pauseBatch` stops a running batch; the batch dialer, which owns the
    // batch state, is the one that writes it.
    SingleDial(ConsoleView& view, Clipboard& clipboard, PhoneLink& phoneLink, SafetyInterval& safety,
               Hotkeys& hotkeys, std::function<void()> pauseBatch);

    // Ctrl+F11, then Ctrl+F12. A key the system refuses keeps the id 0 and
    // does nothing.
    void registerHotkeys();
    int dialHotkeyId() const { return m_dialHotkeyId; }
    int pauseHotkeyId() const { return m_pauseHotkeyId; }

    void dialFromClipboard();
    // Ctrl+F11 dials, Ctrl+F12 stops a running batch, other ids do nothing.
    void onHotkeyFeedback(int id);

private:
    ConsoleView& m_view;
    Clipboard& m_clipboard;
    PhoneLink& m_phoneLink;
    SafetyInterval& m_safety;
    Hotkeys& m_hotkeys;
    std::function<void()> m_pauseBatch;
    int m_dialHotkeyId = 0;
    int m_pauseHotkeyId = 0;
};

} // namespace quorvel
